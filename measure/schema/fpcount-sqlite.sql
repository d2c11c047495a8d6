-- The function-point database "VN_FPCount.db" (SQLite): one row per file type
-- and one per logical transaction of every count, columns in the order the
-- counter appends them. A count's date (QZCountDate) is local ISO text with
-- milliseconds, so the rows of two counts of one database never share a key.
-- A connection creates only the tables that are missing; a table that exists is
-- never changed.

CREATE TABLE QZFTR (
    QZDBName TEXT,
    QZSystemID INTEGER,
    QZComputerID INTEGER,
    QZApplicationID INTEGER,
    QZFileID INTEGER,
    QZObjectID INTEGER,
    QZCountDate TEXT,
    QZObjectName TEXT,
    QZDETs TEXT,
    QZDETCount INTEGER,
    QZRelatedFTRs TEXT,
    QZFTRType TEXT
);
-- The latest count of a database.
CREATE INDEX QZFTR_COUNT ON QZFTR (QZDBName, QZCountDate);

CREATE TABLE QZLogicalTransactions (
    QZDBName TEXT,
    QZSystemID INTEGER,
    QZComputerID INTEGER,
    QZApplicationID INTEGER,
    QZFileID INTEGER,
    QZObjectID INTEGER,
    QZEntryID INTEGER,
    QZObjectName TEXT,
    QZEntryName TEXT,
    QZCountDate TEXT,
    QZLTType TEXT,
    QZFTRCount INTEGER,
    QZDETsIn INTEGER,
    QZDETsOut INTEGER,
    QZMessageDETs INTEGER,
    QZFTRsChanged INTEGER
);
CREATE INDEX QZLogicalTransactions_COUNT ON QZLogicalTransactions (QZDBName, QZCountDate);
