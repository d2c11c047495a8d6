// The result record: its 17 fields in order with the grid's titles and the two
// side fields of an indent behind them, the unique
// key over file, object, entry, statement and order number, and integers that
// may be empty.

#include <query/QueryResult.h>

#include <platform/Exception.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fills the five key fields and the call index, and leaves all others empty. callTo is a Variant
// so that a caller can pass null as well as 0.
void addRow(query::QueryResult& result, int file, int statement, int order,
            const platform::Variant& callTo) {
    result.append();
    result.setFieldValue("QRFileID", file);
    result.setFieldValue("QRObjectID", 1000);
    result.setFieldValue("QREntryID", 0);
    result.setFieldValue("QRStatementID", statement);
    result.setFieldValue("QRExeOrder", order);
    result.setFieldValue("QRCallToIndex", callTo);
    result.post();
}

TEST(QueryResultTest, TextsAreCutToTheFieldWidth) {
    query::QueryResult result;
    // The width counts characters, not bytes. The name has 71 characters, and 64 remain: the Ä and
    // 63 N. As the Ä takes two bytes in UTF-8, a cut at 64 bytes would leave only 62 N.
    const std::string name = "Ä" + std::string(70, 'N');
    const std::string row = std::string(300, 'x');
    result.append();
    result.setFieldValue("QRFileID", 1);
    result.setFieldValue("QRObjectID", 1000);
    result.setFieldValue("QREntryID", 0);
    result.setFieldValue("QRStatementID", 1000);
    result.setFieldValue("QRExeOrder", 0);
    result.setText("QRObjectName", name);
    result.setText("QRRow", row);
    result.setText("QREntryName", "RUN");
    result.post();
    EXPECT_EQ(result.fieldValue("QRObjectName").toString(), "Ä" + std::string(63, 'N'));
    EXPECT_EQ(result.fieldValue("QRRow").toString(), std::string(255, 'x'));
    EXPECT_EQ(result.fieldValue("QREntryName").toString(), "RUN");
}

TEST(QueryResultTest, HoldsTheSeventeenFieldsInOrderAndTheSideFields) {
    query::QueryResult result;
    std::vector<std::string> names;
    for (const platform::FieldDef& f : result.fields())
        names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "QRSystemName", "QRComputerName", "QRApplicationName", "QRObjectName",
                         "QREntryName", "QRRow", "QRLanguageName", "QRFileID", "QRObjectID",
                         "QREntryID", "QRStatementID", "QRWordID", "QRLanguageID", "QRExeOrder",
                         "QRSectionLevel", "QRCallToIndex", "QRHide", "QRFoundRow",
                         "QRFoundLevel"}));
    // The record has 19 fields but only 17 columns: QRFoundRow and QRFoundLevel at the end belong
    // to the record alone.
    EXPECT_EQ(query::resultColumns().size(), 17u);
    EXPECT_EQ(result.name(), "CDS_QUERYRESULT");
    EXPECT_EQ(result.fields()[5].width, 255u);
    EXPECT_EQ(result.fields()[0].width, 64u);
    EXPECT_EQ(query::resultColumns()[5].label, std::string("Line of Code in Statement"));
    EXPECT_EQ(query::resultColumns()[6].label, std::string("Language"));
    // The index is optional, so it is asserted before it is dereferenced.
    ASSERT_TRUE(result.index());
    EXPECT_EQ(result.index()->name, "CDS_QUERYRESULTPrimaryIndex");
    EXPECT_EQ(result.index()->fields,
              (std::vector<std::string>{"QRFileID", "QRObjectID", "QREntryID", "QRStatementID",
                                        "QRExeOrder"}));
    // A new result is already open and empty, which is why the other tests append without opening
    // it.
    EXPECT_TRUE(result.isOpen());
    EXPECT_EQ(result.recordCount(), 0u);
}

TEST(QueryResultTest, OneRowPerStatementAndOrderNumber) {
    query::QueryResult result;
    addRow(result, 7, 2000, 0, platform::Variant::null());
    addRow(result, 7, 1000, 0, platform::Variant::null());
    // The same statement at another position of a track is a row of its own.
    addRow(result, 7, 1000, 10001, 2);
    // Only the five key fields decide. The call index differs here, 1 against null, and the row is
    // still refused.
    EXPECT_THROW(addRow(result, 7, 1000, 0, 1), platform::Exception);
    // The refused row is still being edited after the exception; cancel drops it, so the count
    // covers the three posted rows.
    result.cancel();
    EXPECT_EQ(result.recordCount(), 3u);
    result.first();
    // Statement 2000 was added first, yet first() lands on 1000 with order number 0: the rows
    // follow the key, not the order of adding.
    EXPECT_EQ(result.fieldValue("QRStatementID").toInt32(), 1000);
    EXPECT_EQ(result.fieldValue("QRExeOrder").toInt32(), 0);
}

TEST(QueryResultTest, AnEmptyIntegerIsNoZero) {
    query::QueryResult result;
    addRow(result, 1, 1000, 0, platform::Variant::null());
    addRow(result, 1, 2000, 0, 0);
    // Statement 1000 comes first in key order, so if null counted as 0, locate would stop there
    // instead of at 2000.
    EXPECT_TRUE(result.locate("QRCallToIndex", 0));
    EXPECT_EQ(result.fieldValue("QRStatementID").toInt32(), 2000);
    // The conditions take effect with setFiltered. recordCount then counts the rows that pass,
    // here the one with a real 0.
    result.setFilterConditions({{"QRCallToIndex", platform::Comparison::Equal, 0}});
    result.setFiltered(true);
    EXPECT_EQ(result.recordCount(), 1u);
    result.first();
    // addRow never sets QRHide, and an integer that was not set reads as empty, not as 0.
    EXPECT_TRUE(result.fieldValue("QRHide").isEmpty());
}

} // namespace
