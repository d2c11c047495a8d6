-- The measure database on SQLite: the five tables, columns in the order the run
-- appends them, and the indexes its look-ups use. A count date is ISO text
-- (YYYY-MM-DD), which sorts as the dates do. A connection creates only the tables
-- that are missing, each with its indexes; a table that exists is never changed.

CREATE TABLE QZMEASUREATTRIBUTE (
    QZCountDate TEXT,
    QZDBID INTEGER,
    QZAttributeID INTEGER,
    QZAttributeType INTEGER,
    QZAttributeName TEXT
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
    QZCountDate TEXT,
    QZDBID INTEGER,
    QZSystemID INTEGER,
    QZComputerID INTEGER,
    QZApplicationID INTEGER,
    QZFileID INTEGER,
    QZObjectID INTEGER,
    QZEntryID INTEGER,
    QZLanguageID INTEGER,
    QZIsPackage INTEGER,
    QZCountedSLOC INTEGER,
    QZCountedCLOC INTEGER,
    QZCountedBLOC INTEGER,
    QZCountedESLOC INTEGER,
    QZCountedStatements INTEGER,
    QZCountedMcCabe INTEGER,
    QZCountedFPBackFired REAL,
    QZDDiffCountedSLOC INTEGER,
    QZDDiffCountedCLOC INTEGER,
    QZDDiffCountedBLOC INTEGER,
    QZDDiffCountedESLOC INTEGER,
    QZDDiffCountedStatements INTEGER,
    QZDDiffCountedMcCabe INTEGER,
    QZDDiffCountedFPBackFired REAL,
    QZCRUDFlags TEXT,
    QZFunctionMeasured INTEGER
);
-- The rows of a count by item: previous values, function uses, deleted files.
CREATE INDEX QZSOURCEMEASURE_ITEM ON QZSOURCEMEASURE (QZDBID, QZCountDate, QZFileID, QZObjectID, QZEntryID);

CREATE TABLE QZSOURCEMEASURETOTALS (
    QZCountDate TEXT,
    QZDBID INTEGER,
    QZSystemName TEXT,
    QZApplicationName TEXT,
    QZTotalSLOC INTEGER,
    QZTotalCLOC INTEGER,
    QZTotalBLOC INTEGER,
    QZTotalESLOC INTEGER,
    QZTotalStatements INTEGER,
    QZTotalMcCabe INTEGER,
    QZTotalFPBackFired REAL,
    QZTotalDiffSLOC INTEGER,
    QZTotalDiffCLOC INTEGER,
    QZTotalDiffBLOC INTEGER,
    QZTotalDiffESLOC INTEGER,
    QZTotalDiffStatements INTEGER,
    QZTotalDiffMcCabe INTEGER,
    QZTotalDiffFPBackFired REAL,
    QZTotalDDiffSLOC INTEGER,
    QZTotalDDiffCLOC INTEGER,
    QZTotalDDiffBLOC INTEGER,
    QZTotalDDiffESLOC INTEGER,
    QZTotalDDiffStatements INTEGER,
    QZTotalDDiffMcCabe INTEGER,
    QZTotalDDiffFPBackFired REAL
);
-- The previous totals by their names.
CREATE INDEX QZSOURCEMEASURETOTALS_NAME ON QZSOURCEMEASURETOTALS (QZDBID, QZCountDate, QZSystemName, QZApplicationName);

CREATE TABLE QZFUNCTIONMEASURE (
    QZCountDate TEXT,
    QZDBID INTEGER,
    QZSystemID INTEGER,
    QZComputerID INTEGER,
    QZApplicationID INTEGER,
    QZFileID INTEGER,
    QZObjectID INTEGER,
    QZObjectName TEXT,
    QZCRUDFlags TEXT,
    QZCountedSLOC INTEGER,
    QZCountedCLOC INTEGER,
    QZCountedBLOC INTEGER,
    QZCountedESLOC INTEGER,
    QZCountedStatements INTEGER,
    QZCountedMcCabe INTEGER,
    QZCountedFPBackFired REAL,
    QZSubObjectCount INTEGER,
    QZSpareSLOC INTEGER,
    QZSpareCLOC INTEGER,
    QZSpareBLOC INTEGER,
    QZSpareESLOC INTEGER,
    QZSpareStatements INTEGER,
    QZSpareMcCabe INTEGER,
    QZSpareFPBackFired REAL,
    QZSpareCount1 INTEGER,
    QZDDiffCountedSLOC INTEGER,
    QZDDiffCountedCLOC INTEGER,
    QZDDiffCountedBLOC INTEGER,
    QZDDiffCountedESLOC INTEGER,
    QZDDiffCountedStatements INTEGER,
    QZDDiffCountedMcCabe INTEGER,
    QZDDiffCountedFPBackFired REAL,
    QZSpareCount2 INTEGER
);

CREATE TABLE QZFUNCTIONMEASURETOTALS (
    QZCountDate TEXT,
    QZDBID INTEGER,
    QZSystemName TEXT,
    QZApplicationName TEXT,
    QZTotalSLOC INTEGER,
    QZTotalCLOC INTEGER,
    QZTotalBLOC INTEGER,
    QZTotalESLOC INTEGER,
    QZTotalStatements INTEGER,
    QZTotalMcCabe INTEGER,
    QZTotalFPBackFired REAL,
    QZTotalSpare1 INTEGER,
    QZTotalDiffSLOC INTEGER,
    QZTotalDiffCLOC INTEGER,
    QZTotalDiffBLOC INTEGER,
    QZTotalDiffESLOC INTEGER,
    QZTotalDiffStatements INTEGER,
    QZTotalDiffMcCabe INTEGER,
    QZTotalDiffFPBackFired REAL,
    QZTotalSpare2 INTEGER,
    QZTotalDDiffSLOC INTEGER,
    QZTotalDDiffCLOC INTEGER,
    QZTotalDDiffBLOC INTEGER,
    QZTotalDDiffESLOC INTEGER,
    QZTotalDDiffStatements INTEGER,
    QZTotalDDiffMcCabe INTEGER,
    QZTotalDDiffFPBackFired REAL,
    QZTotalSpare3 INTEGER
);
-- The previous totals by their names.
CREATE INDEX QZFUNCTIONMEASURETOTALS_NAME ON QZFUNCTIONMEASURETOTALS (QZDBID, QZCountDate, QZSystemName, QZApplicationName);
