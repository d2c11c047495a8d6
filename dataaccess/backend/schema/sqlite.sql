-- The source database on SQLite: the ten tables, columns in the order the cursors
-- hold them, and the indexes that the load, the dependency resolution and the
-- windows select by. A connection creates only the tables that are missing, each
-- with its indexes; a table that exists is never changed.

CREATE TABLE QZLOAD (
    QZLoadType TEXT,
    QZLoadFrom TEXT,
    QZSystemName TEXT,
    QZComputerType TEXT,
    QZComputerLocation TEXT,
    QZApplicationName TEXT
);

CREATE TABLE QZFILE (
    QZFileID INTEGER,
    QZLanguageID INTEGER,
    QZSystemID INTEGER,
    QZComputerID INTEGER,
    QZApplicationID INTEGER,
    QZDirectory TEXT,
    QZFileName TEXT,
    QZFileTime INTEGER,
    QZFileSize INTEGER,
    QZLoadTime INTEGER,
    QZDependencyChecked TEXT
);
-- Every other table refers to a file by its number.
CREATE INDEX QZFILE_ID ON QZFILE (QZFileID);
-- The folder scan finds a file by its folder and name.
CREATE INDEX QZFILE_PATH ON QZFILE (QZDirectory, QZFileName);

CREATE TABLE QZATTRIBUTE (
    QZAttributeID INTEGER,
    QZAttributeType INTEGER,
    QZAttributeName TEXT,
    QZIcon INTEGER,
    QZDescriptionLink TEXT
);

CREATE TABLE QZOBJECT (
    QZFileID INTEGER,
    QZObjectID INTEGER,
    QZLanguageID INTEGER,
    QZInPackage SMALLINT,
    QZObjectName TEXT,
    QZObjectIdentifier TEXT,
    QZObjectInherits TEXT,
    QZObjectType TEXT,
    QZIcon INTEGER,
    QZSubObjectParentName TEXT,
    QZInheritsParentName TEXT,
    QZScopeOrNameSpace TEXT,
    QZSystemID INTEGER,
    QZComputerID INTEGER,
    QZApplicationID INTEGER
);
-- An object by its key, a file's objects in the cursor's order, and the deletion of a file.
CREATE INDEX QZOBJECT_KEY ON QZOBJECT (QZFileID, QZObjectID);
-- Dependency resolution looks objects up by the identifier other source uses.
CREATE INDEX QZOBJECT_IDENTIFIER ON QZOBJECT (QZObjectIdentifier);
-- Object names typed into the viewer's filters and the qualified-name look-up.
CREATE INDEX QZOBJECT_NAME ON QZOBJECT (QZObjectName);

CREATE TABLE QZENTRY (
    QZFileID INTEGER,
    QZObjectID INTEGER,
    QZEntryID INTEGER,
    QZLanguageID INTEGER,
    QZEntryName TEXT,
    QZObjectIdentifier TEXT,
    QZEntryResultType TEXT,
    QZScope INTEGER,
    QZParameterTypes TEXT
);
CREATE INDEX QZENTRY_KEY ON QZENTRY (QZFileID, QZObjectID, QZEntryID);
-- Called names are matched against entry names.
CREATE INDEX QZENTRY_NAME ON QZENTRY (QZEntryName);

CREATE TABLE QZROW (
    QZFileID INTEGER,
    QZObjectID INTEGER,
    QZEntryID INTEGER,
    QZStatementID INTEGER,
    QZLanguageID INTEGER,
    QZRow TEXT,
    QZCall SMALLINT,
    QZSequentialRowID INTEGER
);
-- A statement's rows, the rows around one, and the batches that delete a file's rows.
CREATE INDEX QZROW_KEY ON QZROW (QZFileID, QZObjectID, QZEntryID, QZStatementID);

CREATE TABLE QZWORD (
    QZFileID INTEGER,
    QZObjectID INTEGER,
    QZEntryID INTEGER,
    QZStatementID INTEGER,
    QZWordID INTEGER,
    QZLanguageID INTEGER,
    QZSectionType INTEGER,
    QZSectionLevel INTEGER,
    QZWord TEXT,
    QZWordType INTEGER,
    QZObjectIdentifier TEXT,
    QZSequentialRowID INTEGER,
    QZSequentialPosID INTEGER
);
-- A file's, object's or statement's words in the cursor's order.
CREATE INDEX QZWORD_KEY ON QZWORD (QZFileID, QZObjectID, QZEntryID, QZStatementID, QZWordID);
-- Declarations, labels and searches by word, mostly together with a word type,
-- in the whole database or in one file or object. The entry, last, lets the
-- declarations of a name at one level (an object's, entry 0) in the whole
-- database be told from its locals in the index, without reading their rows;
-- before the file it would make every search in one file read all the
-- declarations of that name.
CREATE INDEX QZWORD_WORD ON QZWORD (QZWord, QZWordType, QZFileID, QZObjectID, QZEntryID);
-- Uses of a type or object by the identifier a word refers to.
CREATE INDEX QZWORD_IDENTIFIER ON QZWORD (QZObjectIdentifier, QZWordType);
-- A file's words line by line: generating source, and the batches that delete a
-- file's words by line number, each of which would otherwise read all of them.
CREATE INDEX QZWORD_LINE ON QZWORD (QZFileID, QZSequentialRowID);
-- The words of one statement, or of a run of statements, of a file: what the
-- resolution reads around every reference word.
CREATE INDEX QZWORD_STATEMENT ON QZWORD (QZFileID, QZStatementID, QZWordID);

CREATE TABLE QZPACKAGE (
    QZFileID INTEGER,
    QZPackageID INTEGER,
    QZContentCounter INTEGER,
    QZPackageName TEXT,
    QZPackageType TEXT,
    QZFileName TEXT,
    QZObjectIdentifier TEXT,
    QZObjectFileID INTEGER,
    QZObjectID INTEGER
);
-- A file's package rows, read by the package pass and deleted with the file.
CREATE INDEX QZPACKAGE_FILE ON QZPACKAGE (QZFileID);
-- The packages of an object, which the dependencies tree looks up by its member.
CREATE INDEX QZPACKAGE_OBJECT ON QZPACKAGE (QZObjectFileID, QZObjectID);

CREATE TABLE QZDEPENDENCIES (
    QZFileID INTEGER,
    QZObjectID INTEGER,
    QZEntryID INTEGER,
    QZStatementID INTEGER,
    QZWordID INTEGER,
    QZInheritsFileID INTEGER,
    QZInheritsObjectID INTEGER,
    QZSystemID INTEGER,
    QZComputerID INTEGER,
    QZApplicationID INTEGER,
    QZFromFileID INTEGER,
    QZFromObjectID INTEGER,
    QZFromEntryID INTEGER,
    QZFromStatementID INTEGER,
    QZFromWordID INTEGER,
    QZFromSystemID INTEGER,
    QZFromComputerID INTEGER,
    QZFromApplicationID INTEGER,
    QZDependencyType INTEGER,
    QZFromOtherDatabaseID INTEGER
);
-- What uses a target (incoming dependencies) and what a caller uses; both also
-- delete a file's dependencies.
CREATE INDEX QZDEPENDENCIES_TARGET ON QZDEPENDENCIES (QZFileID, QZObjectID, QZEntryID);
CREATE INDEX QZDEPENDENCIES_CALLER ON QZDEPENDENCIES (QZFromFileID, QZFromObjectID, QZFromEntryID);

CREATE TABLE QZDATAFLOW (
    QZFileID INTEGER,
    QZStatementID INTEGER,
    QZWordID INTEGER,
    QZFromFileID INTEGER,
    QZFromStatementID INTEGER,
    QZFromWordID INTEGER
);
-- The viewer follows the flow into a word; the deletion of a file uses the same prefix.
CREATE INDEX QZDATAFLOW_WORD ON QZDATAFLOW (QZFileID, QZStatementID, QZWordID);
-- Where the value of a word goes: the top-down step of the data flow.
CREATE INDEX QZDATAFLOW_FROM ON QZDATAFLOW (QZFromFileID, QZFromStatementID, QZFromWordID);
