// The function-point database: a new file gets its two tables with their
// columns in the order the counter appends them; rows stay only when committed.

#include <measure/FPCountDatabase.h>

#include <tests/support/TempFolder.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using measure::FPCountDatabase;
using ::testing::ElementsAre;

std::vector<std::string> columns(FPCountDatabase& db, const std::string& table) {
    const dataaccess::RowSet rows =
        db.select("SELECT name FROM pragma_table_info(?) ORDER BY cid", {table});
    std::vector<std::string> names;
    for (std::size_t i = 0; i < rows.rowCount(); ++i)
        names.push_back(rows.values(i)[0].toString());
    return names;
}

TEST(FPCountDatabaseTest, ANewFileGetsBothTablesInColumnOrder) {
    testsupport::TempFolder folder;
    // The folder name contains a semicolon and an equals sign, the separators of a connection
    // string, so the path has to come through whole for the file to open.
    FPCountDatabase db(folder.file("a;b=c/VN_FPCount.db"));
    // ElementsAre compares the order too. It matters because append is handed bare values without
    // column names, so a moved column would receive its neighbour's value.
    EXPECT_THAT(columns(db, "QZFTR"),
                ElementsAre("QZDBName", "QZSystemID", "QZComputerID", "QZApplicationID", "QZFileID",
                            "QZObjectID", "QZCountDate", "QZObjectName", "QZDETs", "QZDETCount",
                            "QZRelatedFTRs", "QZFTRType"));
    EXPECT_THAT(columns(db, "QZLogicalTransactions"),
                ElementsAre("QZDBName", "QZSystemID", "QZComputerID", "QZApplicationID", "QZFileID",
                            "QZObjectID", "QZEntryID", "QZObjectName", "QZEntryName", "QZCountDate",
                            "QZLTType", "QZFTRCount", "QZDETsIn", "QZDETsOut", "QZMessageDETs",
                            "QZFTRsChanged"));
}

TEST(FPCountDatabaseTest, RowsStayOnlyWhenCommitted) {
    testsupport::TempFolder folder;
    const std::string path = folder.file("VN_FPCount.db");
    // Twelve values in the column order of QZFTR; the eighth, with the quote in it, is
    // QZObjectName.
    const std::vector<platform::Variant> row = {std::string("Main"),
                                                1,
                                                2,
                                                3,
                                                4,
                                                5,
                                                std::string("2026-01-05 10:00:00.000"),
                                                std::string("T'1"),
                                                std::string("A;"),
                                                1,
                                                std::string(),
                                                std::string("ILF")};
    {
        // This connection closes at the end of the block without a commit, so its row must be gone
        // when the file is opened again.
        FPCountDatabase db(path);
        db.append("QZFTR", row);
    }
    {
        FPCountDatabase db(path);
        // A count gives one row even over an empty table, so reading values(0) is valid here.
        EXPECT_EQ(db.select("SELECT Count(*) FROM QZFTR", {}).values(0)[0].toInt32(), 0);
        db.append("QZFTR", row);
        db.commit();
    }
    FPCountDatabase db(path);
    // A third connection proves that the committed row is in the file, and the quote shows that
    // append does not break on one inside a value.
    EXPECT_EQ(db.select("SELECT QZObjectName FROM QZFTR", {}).values(0)[0].toString(), "T'1");
}

} // namespace
