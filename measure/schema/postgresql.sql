-- The measure database on PostgreSQL: the five tables, columns in the order the
-- run appends them, and the indexes its look-ups use. A connection creates only
-- the tables that are missing, each with its indexes; a table that exists is
-- never changed.

CREATE TABLE QZMEASUREATTRIBUTE (
    QZCountDate date,
    QZDBID integer,
    QZAttributeID integer,
    QZAttributeType integer,
    QZAttributeName text
);
-- One registration row per measured database, by number and by name, so two
-- runs that register at once cannot share a number.
CREATE UNIQUE INDEX QZMEASUREATTRIBUTE_DBID ON QZMEASUREATTRIBUTE (QZAttributeID)
    WHERE QZDBID = 0 AND QZAttributeType = 90;
CREATE UNIQUE INDEX QZMEASUREATTRIBUTE_DBNAME ON QZMEASUREATTRIBUTE (QZAttributeName)
    WHERE QZDBID = 0 AND QZAttributeType = 90;
-- The attribute names of a count.
CREATE INDEX QZMEASUREATTRIBUTE_COUNT ON QZMEASUREATTRIBUTE (QZDBID, QZCountDate, QZAttributeType, QZAttributeID);

CREATE TABLE QZSOURCEMEASURE (
    QZCountDate date,
    QZDBID integer,
    QZSystemID integer,
    QZComputerID integer,
    QZApplicationID integer,
    QZFileID integer,
    QZObjectID integer,
    QZEntryID integer,
    QZLanguageID integer,
    QZIsPackage integer,
    QZCountedSLOC integer,
    QZCountedCLOC integer,
    QZCountedBLOC integer,
    QZCountedESLOC integer,
    QZCountedStatements integer,
    QZCountedMcCabe integer,
    QZCountedFPBackFired double precision,
    QZDDiffCountedSLOC integer,
    QZDDiffCountedCLOC integer,
    QZDDiffCountedBLOC integer,
    QZDDiffCountedESLOC integer,
    QZDDiffCountedStatements integer,
    QZDDiffCountedMcCabe integer,
    QZDDiffCountedFPBackFired double precision,
    QZCRUDFlags text,
    QZFunctionMeasured integer
);
-- The rows of a count by item: previous values, function uses, deleted files.
CREATE INDEX QZSOURCEMEASURE_ITEM ON QZSOURCEMEASURE (QZDBID, QZCountDate, QZFileID, QZObjectID, QZEntryID);

CREATE TABLE QZSOURCEMEASURETOTALS (
    QZCountDate date,
    QZDBID integer,
    QZSystemName text,
    QZApplicationName text,
    QZTotalSLOC integer,
    QZTotalCLOC integer,
    QZTotalBLOC integer,
    QZTotalESLOC integer,
    QZTotalStatements integer,
    QZTotalMcCabe integer,
    QZTotalFPBackFired double precision,
    QZTotalDiffSLOC integer,
    QZTotalDiffCLOC integer,
    QZTotalDiffBLOC integer,
    QZTotalDiffESLOC integer,
    QZTotalDiffStatements integer,
    QZTotalDiffMcCabe integer,
    QZTotalDiffFPBackFired double precision,
    QZTotalDDiffSLOC integer,
    QZTotalDDiffCLOC integer,
    QZTotalDDiffBLOC integer,
    QZTotalDDiffESLOC integer,
    QZTotalDDiffStatements integer,
    QZTotalDDiffMcCabe integer,
    QZTotalDDiffFPBackFired double precision
);
-- The previous totals by their names.
CREATE INDEX QZSOURCEMEASURETOTALS_NAME ON QZSOURCEMEASURETOTALS (QZDBID, QZCountDate, QZSystemName, QZApplicationName);

CREATE TABLE QZFUNCTIONMEASURE (
    QZCountDate date,
    QZDBID integer,
    QZSystemID integer,
    QZComputerID integer,
    QZApplicationID integer,
    QZFileID integer,
    QZObjectID integer,
    QZObjectName text,
    QZCRUDFlags text,
    QZCountedSLOC integer,
    QZCountedCLOC integer,
    QZCountedBLOC integer,
    QZCountedESLOC integer,
    QZCountedStatements integer,
    QZCountedMcCabe integer,
    QZCountedFPBackFired double precision,
    QZSubObjectCount integer,
    QZSpareSLOC integer,
    QZSpareCLOC integer,
    QZSpareBLOC integer,
    QZSpareESLOC integer,
    QZSpareStatements integer,
    QZSpareMcCabe integer,
    QZSpareFPBackFired double precision,
    QZSpareCount1 integer,
    QZDDiffCountedSLOC integer,
    QZDDiffCountedCLOC integer,
    QZDDiffCountedBLOC integer,
    QZDDiffCountedESLOC integer,
    QZDDiffCountedStatements integer,
    QZDDiffCountedMcCabe integer,
    QZDDiffCountedFPBackFired double precision,
    QZSpareCount2 integer
);

CREATE TABLE QZFUNCTIONMEASURETOTALS (
    QZCountDate date,
    QZDBID integer,
    QZSystemName text,
    QZApplicationName text,
    QZTotalSLOC integer,
    QZTotalCLOC integer,
    QZTotalBLOC integer,
    QZTotalESLOC integer,
    QZTotalStatements integer,
    QZTotalMcCabe integer,
    QZTotalFPBackFired double precision,
    QZTotalSpare1 integer,
    QZTotalDiffSLOC integer,
    QZTotalDiffCLOC integer,
    QZTotalDiffBLOC integer,
    QZTotalDiffESLOC integer,
    QZTotalDiffStatements integer,
    QZTotalDiffMcCabe integer,
    QZTotalDiffFPBackFired double precision,
    QZTotalSpare2 integer,
    QZTotalDDiffSLOC integer,
    QZTotalDDiffCLOC integer,
    QZTotalDDiffBLOC integer,
    QZTotalDDiffESLOC integer,
    QZTotalDDiffStatements integer,
    QZTotalDDiffMcCabe integer,
    QZTotalDDiffFPBackFired double precision,
    QZTotalSpare3 integer
);
-- The previous totals by their names.
CREATE INDEX QZFUNCTIONMEASURETOTALS_NAME ON QZFUNCTIONMEASURETOTALS (QZDBID, QZCountDate, QZSystemName, QZApplicationName);
