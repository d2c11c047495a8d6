-- The source database on PostgreSQL: the ten tables, columns in the order the cursors
-- hold them, and the indexes that the load, the dependency resolution and the
-- windows select by. A connection creates only the tables that are missing, each
-- with its indexes; a table that exists is never changed. Texts are of type text,
-- wider than any stated width, so a whole file name is stored as it is.

CREATE TABLE QZLOAD (
    QZLoadType text,
    QZLoadFrom text,
    QZSystemName text,
    QZComputerType text,
    QZComputerLocation text,
    QZApplicationName text
);

CREATE TABLE QZFILE (
    QZFileID integer,
    QZLanguageID integer,
    QZSystemID integer,
    QZComputerID integer,
    QZApplicationID integer,
    QZDirectory text,
    QZFileName text,
    QZFileTime integer,
    QZFileSize integer,
    QZLoadTime integer,
    QZDependencyChecked text
);
-- Every other table refers to a file by its number.
CREATE INDEX QZFILE_ID ON QZFILE (QZFileID);
-- The folder scan finds a file by its folder and name.
CREATE INDEX QZFILE_PATH ON QZFILE (QZDirectory, QZFileName);

CREATE TABLE QZATTRIBUTE (
    QZAttributeID integer,
    QZAttributeType integer,
    QZAttributeName text,
    QZIcon integer,
    QZDescriptionLink text
);

CREATE TABLE QZOBJECT (
    QZFileID integer,
    QZObjectID integer,
    QZLanguageID integer,
    QZInPackage smallint,
    QZObjectName text,
    QZObjectIdentifier text,
    QZObjectInherits text,
    QZObjectType text,
    QZIcon integer,
    QZSubObjectParentName text,
    QZInheritsParentName text,
    QZScopeOrNameSpace text,
    QZSystemID integer,
    QZComputerID integer,
    QZApplicationID integer
);
-- An object by its key, a file's objects in the cursor's order, and the deletion of a file.
CREATE INDEX QZOBJECT_KEY ON QZOBJECT (QZFileID, QZObjectID);
-- Dependency resolution looks objects up by the identifier other source uses.
CREATE INDEX QZOBJECT_IDENTIFIER ON QZOBJECT (QZObjectIdentifier);
-- Object names typed into the viewer's filters and the qualified-name look-up.
CREATE INDEX QZOBJECT_NAME ON QZOBJECT (QZObjectName);

CREATE TABLE QZENTRY (
    QZFileID integer,
    QZObjectID integer,
    QZEntryID integer,
    QZLanguageID integer,
    QZEntryName text,
    QZObjectIdentifier text,
    QZEntryResultType text,
    QZScope integer,
    QZParameterTypes text
);
CREATE INDEX QZENTRY_KEY ON QZENTRY (QZFileID, QZObjectID, QZEntryID);
-- Called names are matched against entry names.
CREATE INDEX QZENTRY_NAME ON QZENTRY (QZEntryName);

CREATE TABLE QZROW (
    QZFileID integer,
    QZObjectID integer,
    QZEntryID integer,
    QZStatementID integer,
    QZLanguageID integer,
    QZRow text,
    QZCall smallint,
    QZSequentialRowID integer
);
-- A statement's rows, the rows around one, and the batches that delete a file's rows.
CREATE INDEX QZROW_KEY ON QZROW (QZFileID, QZObjectID, QZEntryID, QZStatementID);

CREATE TABLE QZWORD (
    QZFileID integer,
    QZObjectID integer,
    QZEntryID integer,
    QZStatementID integer,
    QZWordID integer,
    QZLanguageID integer,
    QZSectionType integer,
    QZSectionLevel integer,
    QZWord text,
    QZWordType integer,
    QZObjectIdentifier text,
    QZSequentialRowID integer,
    QZSequentialPosID integer
);
-- A file's, object's or statement's words in the cursor's order.
CREATE INDEX QZWORD_KEY ON QZWORD (QZFileID, QZObjectID, QZEntryID, QZStatementID, QZWordID);
-- Declarations, labels and searches by word, mostly together with a word type,
-- in the whole database or in one file or object.
CREATE INDEX QZWORD_WORD ON QZWORD (QZWord, QZWordType, QZFileID, QZObjectID);
-- Uses of a type or object by the identifier a word refers to.
CREATE INDEX QZWORD_IDENTIFIER ON QZWORD (QZObjectIdentifier, QZWordType);
-- A file's words line by line: generating source, and the batches that delete a
-- file's words by line number, each of which would otherwise read all of them.
CREATE INDEX QZWORD_LINE ON QZWORD (QZFileID, QZSequentialRowID);
-- The words of one statement, or of a run of statements, of a file: what the
-- resolution reads around every reference word.
CREATE INDEX QZWORD_STATEMENT ON QZWORD (QZFileID, QZStatementID, QZWordID);
-- The declarations of a name at one level (an object's, entry 0) in the whole
-- database: the word index alone reads every local of that name as well.
CREATE INDEX QZWORD_DECLARATION ON QZWORD (QZWordType, QZEntryID, QZWord);

CREATE TABLE QZPACKAGE (
    QZFileID integer,
    QZPackageID integer,
    QZContentCounter integer,
    QZPackageName text,
    QZPackageType text,
    QZFileName text,
    QZObjectIdentifier text,
    QZObjectFileID integer,
    QZObjectID integer
);
-- A file's package rows, read by the package pass and deleted with the file.
CREATE INDEX QZPACKAGE_FILE ON QZPACKAGE (QZFileID);
-- The packages of an object, which the dependencies tree looks up by its member.
CREATE INDEX QZPACKAGE_OBJECT ON QZPACKAGE (QZObjectFileID, QZObjectID);

CREATE TABLE QZDEPENDENCIES (
    QZFileID integer,
    QZObjectID integer,
    QZEntryID integer,
    QZStatementID integer,
    QZWordID integer,
    QZInheritsFileID integer,
    QZInheritsObjectID integer,
    QZSystemID integer,
    QZComputerID integer,
    QZApplicationID integer,
    QZFromFileID integer,
    QZFromObjectID integer,
    QZFromEntryID integer,
    QZFromStatementID integer,
    QZFromWordID integer,
    QZFromSystemID integer,
    QZFromComputerID integer,
    QZFromApplicationID integer,
    QZDependencyType integer,
    QZFromOtherDatabaseID integer
);
-- What uses a target (incoming dependencies) and what a caller uses; both also
-- delete a file's dependencies.
CREATE INDEX QZDEPENDENCIES_TARGET ON QZDEPENDENCIES (QZFileID, QZObjectID, QZEntryID);
CREATE INDEX QZDEPENDENCIES_CALLER ON QZDEPENDENCIES (QZFromFileID, QZFromObjectID, QZFromEntryID);

CREATE TABLE QZDATAFLOW (
    QZFileID integer,
    QZStatementID integer,
    QZWordID integer,
    QZFromFileID integer,
    QZFromStatementID integer,
    QZFromWordID integer
);
-- The viewer follows the flow into a word; the deletion of a file uses the same prefix.
CREATE INDEX QZDATAFLOW_WORD ON QZDATAFLOW (QZFileID, QZStatementID, QZWordID);
-- Where the value of a word goes: the top-down step of the data flow.
CREATE INDEX QZDATAFLOW_FROM ON QZDATAFLOW (QZFromFileID, QZFromStatementID, QZFromWordID);
