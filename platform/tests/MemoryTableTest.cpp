// The memory table's main paths: definitions, the cursor, posting in index order, edit,
// cancel, delete, locate, filters and the save/load round trip. Corrupt and incompatible
// files are in MemoryTableCorruptTest.cpp.

#include <platform/MemoryTable.h>

#include "MemoryTableFixture.h"

#include <platform/Exception.h>
#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using platform::DateTime;
using platform::Exception;
using platform::FieldDef;
using platform::FieldType;
using platform::IndexDef;
using platform::MemoryTable;
using platform::Variant;

namespace {

using memorytablefixture::databaseFields;
using memorytablefixture::databaseIndex;

// Returns the shared store open and empty, in Browse state, so a test can add rows straight away.
MemoryTable databases(bool caseInsensitive = false) {
    MemoryTable table("CDS_DATABASES", databaseFields(), databaseIndex(caseInsensitive));
    table.open();
    return table;
}

// Leaves QZ_DBCONNSTRING and QZ_DBDEFAULT without a value. After a successful post the new row is
// current; if post throws, the row stays pending and the caller must cancel or correct it.
void addDatabase(MemoryTable& table, const std::string& name, const std::string& type = "OLEuc",
                 std::int32_t lastLoaded = 0) {
    table.append();
    table.setFieldValue("QZ_DBNAME", name);
    table.setFieldValue("QZ_DBTYPE", type);
    table.setFieldValue("QZ_DBLASTLOADED", lastLoaded);
    table.post();
}

// The values of one field, walking the visible rows from the first.
std::vector<std::string> column(MemoryTable& table, const std::string& field) {
    // Respects an active filter and leaves the cursor on the last visible row with eof set, so
    // checks on the current row belong before this call.
    std::vector<std::string> values;
    for (table.first(); !table.eof(); table.next())
        values.push_back(table.fieldValue(field).toString());
    return values;
}

// Names the row the cursor is on. While a row is being appended or edited, this reads the pending
// value and not a stored one.
std::string current(const MemoryTable& table) {
    return table.fieldValue("QZ_DBNAME").toString();
}

// Runs action and answers the text of the Exception it throws; fails the test if none.
std::string failureOf(const std::function<void()>& action) {
    // Only the platform's Exception is caught. Another type passes through and GoogleTest reports
    // it as a failure of the test. When nothing is thrown the answer is empty, so the caller's
    // search for a word in it fails too.
    try {
        action();
    } catch (const Exception& e) {
        return e.message();
    }
    ADD_FAILURE() << "no exception was thrown";
    return {};
}

} // namespace

// ---- definitions ----

TEST(MemoryTableTest, FieldNamesMatchWithoutRegardToCase) {
    // Positions count from 0, so QZ_DBTYPE is 1. An unknown name is an empty answer from findField
    // but an exception from fieldIndex, whose text names both the field and the table.
    MemoryTable table = databases();
    EXPECT_EQ(table.fieldIndex("qz_dbtype"), 1u);
    EXPECT_EQ(table.findField("Qz_DbLastLoaded"), 4u);
    EXPECT_FALSE(table.findField("QZ_DBNAMEX").has_value());
    std::string text = failureOf([&] { table.fieldIndex("QZ_NOSUCH"); });
    EXPECT_NE(text.find("QZ_NOSUCH"), std::string::npos) << text;
    EXPECT_NE(text.find("CDS_DATABASES"), std::string::npos) << text;
}

// Each case breaks one rule, and the message has to contain the words that tell which. A refused
// definition must leave the table without fields, not with the ones that came before the bad
// entry.
TEST(MemoryTableTest, BadDefinitionsAreRefused) {
    struct Case {
        const char* name;
        std::vector<FieldDef> fields;
        std::optional<IndexDef> index;
        const char* expected;
    };
    // A valid field, so that in the cases built on it the other entry or the index is what gets
    // refused.
    const FieldDef a{"A", FieldType::String, 10, false};
    const Case cases[] = {
        {"no-fields", {}, std::nullopt, "at least one field"},
        {"unnamed-field", {a, {"", FieldType::Int32, 0, false}}, std::nullopt, "no name"},
        {"same-name-other-case",
         {a, {"a", FieldType::Int32, 0, false}},
         std::nullopt,
         "defined twice"},
        {"string-without-width", {{"S", FieldType::String, 0, false}}, std::nullopt, "width"},
        {"width-on-integer", {{"N", FieldType::Int32, 4, false}}, std::nullopt, "width"},
        {"index-unknown-field", {a}, IndexDef{"I", {"B"}, false}, "unknown field 'B'"},
        {"index-field-twice", {a}, IndexDef{"I", {"A", "a"}, false}, "twice"},
        {"index-without-fields", {a}, IndexDef{"I", {}, false}, "no fields"},
        {"index-without-name", {a}, IndexDef{"", {"A"}, false}, "no name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryTable table("T");
        std::string text = failureOf([&] { table.define(c.fields, c.index); });
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        EXPECT_EQ(table.fieldCount(), 0u);
    }
}

TEST(MemoryTableTest, DefinitionsChangeOnlyWhileClosedAndDropTheRows) {
    MemoryTable table = databases();
    addDatabase(table, "Main");
    // The refused call passes no index. That the table still has one afterwards shows that nothing
    // of the new definition was taken over.
    std::string text = failureOf([&] { table.define(databaseFields()); });
    EXPECT_NE(text.find("close"), std::string::npos) << text;
    EXPECT_TRUE(table.index().has_value());

    table.close();
    // Definitions are replaced as a whole: naming no index removes the old one, and the stored row
    // is gone although it was there when the table closed.
    table.define({{"ONLY", FieldType::Int64, 0, false}});
    table.open();
    EXPECT_EQ(table.fieldCount(), 1u);
    EXPECT_FALSE(table.index().has_value());
    EXPECT_EQ(table.recordCount(), 0u);
}

// Without fields there is nothing a row could hold, so opening fails and the table stays closed.
TEST(MemoryTableTest, OpeningNeedsFieldDefinitions) {
    MemoryTable table("T");
    EXPECT_THROW(table.open(), Exception);
    EXPECT_FALSE(table.isOpen());
}

TEST(MemoryTableTest, CloseKeepsStoredRowsAndDropsThePendingOne) {
    MemoryTable table = databases();
    addDatabase(table, "Main");
    table.append();
    table.setFieldValue("QZ_DBNAME", "Unposted");
    // Closing with a row pending is allowed and raises no error; that row is simply lost, while
    // "Main" is there again after reopening.
    table.close();
    EXPECT_EQ(table.state(), MemoryTable::State::Closed);
    table.open();
    EXPECT_EQ(column(table, "QZ_DBNAME"), (std::vector<std::string>{"Main"}));
}

// ---- posting and order ----

TEST(MemoryTableTest, PostedRowsKeepIndexOrderAndThePostedRowIsCurrent) {
    MemoryTable table = databases();
    for (const char* name : {"Zeta", "alpha", "Main", "Beta"}) {
        addDatabase(table, name);
        EXPECT_EQ(current(table), name);
        // Posting leaves both end flags off, even when the row lands in the first or last place,
        // as "Zeta" does while it is the only one.
        EXPECT_FALSE(table.bof() || table.eof());
    }
    // Case-sensitive: upper-case letters sort before lower-case ones.
    EXPECT_EQ(column(table, "QZ_DBNAME"),
              (std::vector<std::string>{"Beta", "Main", "Zeta", "alpha"}));
    EXPECT_EQ(table.recordCount(), 4u);
}

// The flag on the index governs both things at once: "beta" sorts between "Alpha" and "gamma", and
// "ALPHA" is refused because "Alpha" already holds that key.
TEST(MemoryTableTest, CaseInsensitiveIndexOrdersAndRefusesCaseVariants) {
    MemoryTable table = databases(true);
    for (const char* name : {"beta", "Alpha", "gamma"})
        addDatabase(table, name);
    EXPECT_EQ(column(table, "QZ_DBNAME"), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    std::string text = failureOf([&] { addDatabase(table, "ALPHA"); });
    EXPECT_NE(text.find("Key violation"), std::string::npos) << text;
    // The refused row is still being appended, so it has to be dropped to bring the table back to
    // its three rows.
    table.cancel();
    EXPECT_EQ(table.recordCount(), 3u);
}

// The index names its fields in another order than the columns have, and its order counts: ORD
// first, then LANG. Two rows may share an ORD or a LANG, but the pair (2, "b") must not come
// twice.
TEST(MemoryTableTest, MultiFieldIndexOrdersByEachFieldInTurn) {
    MemoryTable table("LANG",
                      {{"LANG", FieldType::String, 10, true}, {"ORD", FieldType::Int32, 0, true}},
                      IndexDef{"LANGIndex", {"ORD", "LANG"}, false});
    table.open();
    struct Row {
        const char* lang;
        int ord;
    };
    for (Row r : {Row{"b", 2}, Row{"a", 10}, Row{"a", 2}, Row{"c", 1}}) {
        table.append();
        table.setFieldValue("LANG", r.lang);
        table.setFieldValue("ORD", r.ord);
        table.post();
    }
    std::vector<std::string> keys;
    for (table.first(); !table.eof(); table.next())
        keys.push_back(table.fieldValue("ORD").toString() + table.fieldValue("LANG").toString());
    // Numbers compare as numbers: 10 after 2.
    EXPECT_EQ(keys, (std::vector<std::string>{"1c", "2a", "2b", "10a"}));
    table.append();
    table.setFieldValue("LANG", "b");
    table.setFieldValue("ORD", 2);
    EXPECT_THROW(table.post(), Exception);
}

// With no index there is no order to keep and no key to violate, so "alpha" is accepted twice and
// new rows go to the end.
TEST(MemoryTableTest, WithoutIndexRowsStayInInsertionOrder) {
    MemoryTable table("RULES", {{"RULE", FieldType::String, 40, false}});
    table.open();
    for (const char* rule : {"zulu", "alpha", "mike", "alpha"}) {
        table.append();
        table.setFieldValue("RULE", rule);
        table.post();
        EXPECT_EQ(table.fieldValue("RULE").toString(), rule);
    }
    EXPECT_EQ(column(table, "RULE"), (std::vector<std::string>{"zulu", "alpha", "mike", "alpha"}));
}

TEST(MemoryTableTest, AppendedRowIsNotStoredBeforePost) {
    MemoryTable table = databases();
    addDatabase(table, "Main");
    table.append();
    EXPECT_EQ(table.state(), MemoryTable::State::Append);
    // While a row is appended, reads come from that row and no longer from "Main". A field not set
    // yet is unassigned, and the row does not count until it is posted.
    EXPECT_TRUE(table.fieldValue("QZ_DBNAME").isUnassigned());
    table.setFieldValue("QZ_DBNAME", "Second");
    EXPECT_EQ(table.fieldValue("QZ_DBNAME").toString(), "Second");
    EXPECT_EQ(table.recordCount(), 1u);
}

// ---- navigation ----

TEST(MemoryTableTest, NavigationSetsBofAndEofAtTheEnds) {
    // On an empty table both flags hold at once and moving is harmless; there is no current row,
    // so a field reads as unassigned.
    MemoryTable table = databases();
    EXPECT_TRUE(table.bof() && table.eof());
    table.next();
    table.prior();
    EXPECT_TRUE(table.bof() && table.eof());
    EXPECT_TRUE(table.fieldValue("QZ_DBNAME").isUnassigned());

    for (const char* name : {"A", "B", "C"})
        addDatabase(table, name);
    table.first();
    EXPECT_TRUE(table.bof());
    EXPECT_FALSE(table.eof());
    EXPECT_EQ(current(table), "A");
    // Trying to move before the first row keeps that row current and bof set.
    table.prior();
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(current(table), "A");
    table.next();
    EXPECT_FALSE(table.bof());
    EXPECT_EQ(current(table), "B");
    // Reaching the last row does not set eof; only the attempt to go beyond it does. A loop that
    // runs until eof depends on this, or it would leave out "C".
    table.next();
    EXPECT_FALSE(table.eof());
    table.next();
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(current(table), "C");
    // Jumping to the end sets eof at once, unlike arriving there with next().
    table.last();
    EXPECT_TRUE(table.eof());
    EXPECT_FALSE(table.bof());
    // Steps from "C" to "B": although eof was set, the cursor stood on the last row and not behind
    // it.
    table.prior();
    EXPECT_EQ(current(table), "B");
    EXPECT_FALSE(table.eof() || table.bof());
}

// A pending row would be lost or left without a place if the cursor moved, so these calls are
// refused until it is posted or cancelled. The table stays in Edit throughout, so one edit serves
// all the cases.
TEST(MemoryTableTest, NavigationAndLocateWaitForThePendingRow) {
    MemoryTable table = databases();
    addDatabase(table, "A");
    addDatabase(table, "B");
    table.edit();
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"first", [&] { table.first(); }},
        {"next", [&] { table.next(); }},
        {"locate", [&] { table.locate("QZ_DBNAME", "A"); }},
        {"append", [&] { table.append(); }},
        {"remove", [&] { table.remove(); }},
        {"setFiltered", [&] { table.setFiltered(true); }},
    };
    for (const auto& [name, action] : actions) {
        SCOPED_TRACE(name);
        std::string text = failureOf(action);
        EXPECT_NE(text.find("post or cancel"), std::string::npos) << text;
        EXPECT_EQ(table.state(), MemoryTable::State::Edit);
    }
}

// ---- edit, cancel, delete ----

TEST(MemoryTableTest, EditMovesTheRowToItsNewKeyPlace) {
    MemoryTable table = databases();
    for (const char* name : {"A", "B", "C"})
        addDatabase(table, name);
    ASSERT_TRUE(table.locate("QZ_DBNAME", "A"));
    table.edit();
    EXPECT_EQ(table.state(), MemoryTable::State::Edit);
    table.setFieldValue("QZ_DBNAME", "D");
    table.post();
    EXPECT_EQ(current(table), "D");
    EXPECT_EQ(column(table, "QZ_DBNAME"), (std::vector<std::string>{"B", "C", "D"}));
}

// The check for a duplicate key has to leave out the row being edited. Otherwise any edit that
// keeps its key would clash with itself.
TEST(MemoryTableTest, EditKeepingTheKeyIsNoKeyViolation) {
    MemoryTable table = databases();
    for (const char* name : {"A", "B", "C"})
        addDatabase(table, name);
    ASSERT_TRUE(table.locate("QZ_DBNAME", "B"));
    table.edit();
    table.setFieldValue("QZ_DBTYPE", "PostgreSQL");
    table.post();
    EXPECT_EQ(current(table), "B");
    EXPECT_EQ(column(table, "QZ_DBTYPE"),
              (std::vector<std::string>{"OLEuc", "PostgreSQL", "OLEuc"}));
}

TEST(MemoryTableTest, EditToAnotherRowsKeyIsRefusedAndStaysPending) {
    MemoryTable table = databases();
    for (const char* name : {"A", "B"})
        addDatabase(table, name);
    ASSERT_TRUE(table.locate("QZ_DBNAME", "A"));
    table.edit();
    table.setFieldValue("QZ_DBNAME", "B");
    std::string text = failureOf([&] { table.post(); });
    EXPECT_NE(text.find("Key violation"), std::string::npos) << text;
    EXPECT_NE(text.find("CDS_DATABASESIndex1"), std::string::npos) << text;
    // A refused post loses nothing. The table is still in Edit with the entered values, so
    // correcting the name to "C" and posting again is enough.
    EXPECT_EQ(table.state(), MemoryTable::State::Edit);
    table.setFieldValue("QZ_DBNAME", "C");
    table.post();
    EXPECT_EQ(column(table, "QZ_DBNAME"), (std::vector<std::string>{"B", "C"}));
}

TEST(MemoryTableTest, CancelDropsPendingChanges) {
    MemoryTable table = databases();
    for (const char* name : {"A", "B"})
        addDatabase(table, name);
    ASSERT_TRUE(table.locate("QZ_DBNAME", "A"));

    table.append();
    table.setFieldValue("QZ_DBNAME", "New");
    // Dropping an appended row returns to the row that was current before append, here "A".
    table.cancel();
    EXPECT_EQ(table.state(), MemoryTable::State::Browse);
    EXPECT_EQ(current(table), "A");
    EXPECT_EQ(table.recordCount(), 2u);

    table.edit();
    table.setFieldValue("QZ_DBTYPE", "Changed");
    // The stored row was not touched by the edit, so its old type is readable again right after
    // the cancel.
    table.cancel();
    EXPECT_EQ(table.fieldValue("QZ_DBTYPE").toString(), "OLEuc");
    EXPECT_EQ(column(table, "QZ_DBNAME"), (std::vector<std::string>{"A", "B"}));
}

TEST(MemoryTableTest, RemoveMakesTheNextRowCurrent) {
    MemoryTable table = databases();
    for (const char* name : {"A", "B", "C"})
        addDatabase(table, name);
    ASSERT_TRUE(table.locate("QZ_DBNAME", "B"));
    // No step is needed after a removal: the cursor already stands on the row that followed, "C".
    table.remove();
    EXPECT_EQ(current(table), "C");
    EXPECT_FALSE(table.eof());

    // "C" is the last row, so there is none to move on to. The cursor falls back to "A", and eof
    // is set to tell a walking loop that it is done.
    table.remove();
    EXPECT_EQ(current(table), "A");
    EXPECT_TRUE(table.eof());

    table.remove();
    EXPECT_EQ(table.recordCount(), 0u);
    EXPECT_TRUE(table.bof() && table.eof());
    // With no current row there is nothing to remove, which is an error and not a silent success.
    EXPECT_THROW(table.remove(), Exception);
}

// A removal already brings up the next row, so the loop calls next() only for rows it keeps. From
// "B" the removals lead to "C" and then "D"; next() leads to "E", whose removal sets eof.
TEST(MemoryTableTest, RemovingWhileWalkingVisitsEveryRowOnce) {
    MemoryTable table = databases();
    for (const char* name : {"A", "B", "C", "D", "E"})
        addDatabase(table, name);
    // The last row goes too, so the walk must end on the remove, not revisit "D".
    const std::string doomed = "BCE";
    std::string visited;
    table.first();
    while (!table.eof()) {
        visited += current(table);
        if (doomed.find(current(table)) != std::string::npos)
            table.remove();
        else
            table.next();
    }
    EXPECT_EQ(visited, "ABCDE");
    EXPECT_EQ(column(table, "QZ_DBNAME"), (std::vector<std::string>{"A", "D"}));
}

TEST(MemoryTableTest, EmptyTableDropsEveryRow) {
    MemoryTable table = databases();
    addDatabase(table, "A");
    addDatabase(table, "B");
    table.append();
    // Unlike moving or removing, emptying is allowed while a row is pending and drops that row as
    // well. The key "A" is free again afterwards.
    table.emptyTable();
    EXPECT_EQ(table.state(), MemoryTable::State::Browse);
    EXPECT_EQ(table.recordCount(), 0u);
    EXPECT_TRUE(table.bof() && table.eof());
    addDatabase(table, "A");
    EXPECT_EQ(table.recordCount(), 1u);
}

// ---- values ----

TEST(MemoryTableTest, SetValuesAreConvertedToTheFieldKind) {
    struct Case {
        const char* name;
        const char* field;
        Variant value;
        Variant expected;
    };
    const Case cases[] = {
        {"text-to-int32", "I32", " 42", Variant(std::int32_t{42})},
        {"whole-double-to-int32", "I32", 3.0, Variant(std::int32_t{3})},
        {"int32-to-int64", "I64", std::int32_t{-7}, Variant(std::int64_t{-7})},
        {"text-to-double", "DBL", "2.5", Variant(2.5)},
        {"int-to-double", "DBL", std::int32_t{2}, Variant(2.0)},
        {"text-to-boolean", "BOOL", "true", Variant(true)},
        {"number-to-boolean", "BOOL", std::int32_t{0}, Variant(false)},
        {"number-to-string", "STR", std::int32_t{17}, Variant("17")},
        {"boolean-to-string", "STR", true, Variant("True")},
        {"double-to-datetime", "WHEN", 45000.25, Variant(DateTime{45000.25})},
        {"empty-text-is-no-value", "STR", "", Variant::null()},
        {"unassigned-is-no-value", "I32", Variant(), Variant::null()},
        {"null-stays-null", "DBL", Variant::null(), Variant::null()},
    };
    MemoryTable table("T", {{"STR", FieldType::String, 8, false},
                            {"I32", FieldType::Int32, 0, false},
                            {"I64", FieldType::Int64, 0, false},
                            {"DBL", FieldType::Double, 0, false},
                            {"BOOL", FieldType::Boolean, 0, false},
                            {"WHEN", FieldType::DateTime, 0, false}});
    table.open();
    // One pending row takes all the cases in turn, each overwriting what an earlier one left in
    // the same field. It is not posted, so no key or required field gets in the way.
    table.append();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.setFieldValue(c.field, c.value);
        EXPECT_EQ(table.fieldValue(c.field), c.expected) << table.fieldValue(c.field).toString();
    }
}

TEST(MemoryTableTest, ValuesThatDoNotConvertAreRefusedNamingTheField) {
    struct Case {
        const char* name;
        const char* field;
        Variant value;
    };
    // Each value fits the field's kind in no lossless way: 1.5 would lose its fraction, and 1
    // shifted by 40 is 1099511627776, far above the Int32 limit of 2147483647.
    const Case cases[] = {
        {"text-in-integer", "QZ_DBLASTLOADED", "abc"},
        {"fraction-in-integer", "QZ_DBLASTLOADED", 1.5},
        {"too-large-for-int32", "QZ_DBLASTLOADED", std::int64_t{1} << 40},
        {"word-in-boolean", "QZ_DBDEFAULT", "maybe"},
        {"array-in-string", "QZ_DBNAME", std::vector<Variant>{Variant("a")}},
    };
    MemoryTable table = databases();
    table.append();
    // Valid values go in first, so the checks at the end can show that a refused value left the
    // previous one in place.
    table.setFieldValue("QZ_DBLASTLOADED", 5);
    table.setFieldValue("QZ_DBDEFAULT", true);
    table.setFieldValue("QZ_DBNAME", "Kept");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = failureOf([&] { table.setFieldValue(c.field, c.value); });
        EXPECT_NE(text.find(c.field), std::string::npos) << text;
    }
    EXPECT_EQ(table.fieldValue("QZ_DBLASTLOADED"), Variant(std::int32_t{5}));
    EXPECT_EQ(table.fieldValue("QZ_DBDEFAULT"), Variant(true));
    EXPECT_EQ(table.fieldValue("QZ_DBNAME"), Variant("Kept"));
}

TEST(MemoryTableTest, FieldsAreReachedByPositionAsByName) {
    MemoryTable table = databases();
    table.append();
    // The explicit type selects the overload that takes a position. With five columns the valid
    // positions are 0 to 4, so 5 is the first one refused.
    table.setFieldValue(std::size_t{0}, "ByIndex");
    table.setFieldValue(std::size_t{1}, "OLEuc");
    table.post();
    EXPECT_EQ(table.fieldValue(std::size_t{0}), table.fieldValue("QZ_DBNAME"));
    EXPECT_EQ(table.fieldValue(std::size_t{0}).toString(), "ByIndex");
    EXPECT_THROW(table.fieldValue(std::size_t{5}), Exception);
}

// ---- refusals ----

TEST(MemoryTableTest, DuplicateKeyIsRefusedNamingTheIndex) {
    MemoryTable table = databases();
    addDatabase(table, "Main", "OLEuc", 1);
    table.append();
    table.setFieldValue("QZ_DBNAME", "Main");
    table.setFieldValue("QZ_DBTYPE", "Other");
    std::string text = failureOf([&] { table.post(); });
    EXPECT_NE(text.find("Key violation"), std::string::npos) << text;
    EXPECT_NE(text.find("CDS_DATABASESIndex1"), std::string::npos) << text;
    // The table stays in Append after the refusal, so the row could be corrected. Cancelling it
    // makes the stored "Main" current again, with its own type and not "Other".
    EXPECT_EQ(table.state(), MemoryTable::State::Append);
    table.cancel();
    EXPECT_EQ(table.recordCount(), 1u);
    EXPECT_EQ(table.fieldValue("QZ_DBTYPE").toString(), "OLEuc");
}

// The rule is applied on post: setting null or empty text in a required field is accepted and only
// storing the row fails. Otherwise a row could not be filled in field by field.
TEST(MemoryTableTest, RequiredFieldWithoutValueIsRefusedNamingTheField) {
    struct Case {
        const char* name;
        Variant type;
    };
    const Case cases[] = {{"never-set", Variant()},
                          {"set-to-null", Variant::null()},
                          {"set-to-empty-text", Variant("")}};
    MemoryTable table = databases();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.append();
        table.setFieldValue("QZ_DBNAME", "Main");
        // An unassigned type stands for the case in which the field is not set at all, so the call
        // is skipped.
        if (!c.type.isUnassigned())
            table.setFieldValue("QZ_DBTYPE", c.type);
        std::string text = failureOf([&] { table.post(); });
        EXPECT_NE(text.find("QZ_DBTYPE"), std::string::npos) << text;
        EXPECT_EQ(table.state(), MemoryTable::State::Append);
        // Needed before the next round, since append is refused while a row is pending.
        table.cancel();
        EXPECT_EQ(table.recordCount(), 0u);
    }
}

TEST(MemoryTableTest, WidthCountsCharactersAndTooLongTextIsRefused) {
    struct Case {
        const char* name;
        std::string text;
        bool fits;
    };
    std::string e20;
    // Gives 40 bytes for 20 characters. A width counted in bytes would refuse this text for a
    // field of 20, and one more character must be refused although 20 fit.
    for (int i = 0; i < 20; ++i)
        e20 += "\xC3\xA9"; // é: two bytes, one character
    const Case cases[] = {
        {"twenty-ascii", std::string(20, 'x'), true},
        {"twenty-one-ascii", std::string(21, 'x'), false},
        {"twenty-two-byte-characters", e20, true},
        {"twenty-one-two-byte-characters", e20 + "\xC3\xA9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryTable table = databases();
        table.append();
        // Text of any length is accepted here; the width is applied when the row is posted.
        table.setFieldValue("QZ_DBNAME", c.text);
        table.setFieldValue("QZ_DBTYPE", "OLEuc");
        if (c.fits) {
            table.post();
            EXPECT_EQ(current(table), c.text);
        } else {
            std::string text = failureOf([&] { table.post(); });
            EXPECT_NE(text.find("QZ_DBNAME"), std::string::npos) << text;
            EXPECT_NE(text.find("width of 20"), std::string::npos) << text;
            // The text is not cut: it is still there to be corrected.
            EXPECT_EQ(table.fieldValue("QZ_DBNAME").toString(), c.text);
            EXPECT_EQ(table.recordCount(), 0u);
        }
    }
}

// Every call that needs rows is tried, and the message must say that the table is closed rather
// than, say, that a row is missing. Reopening at the end shows that none of the attempts harmed
// the stored row.
TEST(MemoryTableTest, ClosedTableRefusesRowOperations) {
    MemoryTable table = databases();
    addDatabase(table, "Main");
    table.close();
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"first", [&] { table.first(); }},
        {"next", [&] { table.next(); }},
        {"prior", [&] { table.prior(); }},
        {"last", [&] { table.last(); }},
        {"recordCount", [&] { (void)table.recordCount(); }},
        {"append", [&] { table.append(); }},
        {"edit", [&] { table.edit(); }},
        {"post", [&] { table.post(); }},
        {"cancel", [&] { table.cancel(); }},
        {"remove", [&] { table.remove(); }},
        {"emptyTable", [&] { table.emptyTable(); }},
        {"fieldValue", [&] { (void)table.fieldValue("QZ_DBNAME"); }},
        {"setFieldValue", [&] { table.setFieldValue("QZ_DBNAME", "X"); }},
        {"locate", [&] { (void)table.locate("QZ_DBNAME", "Main"); }},
    };
    for (const auto& [name, action] : actions) {
        SCOPED_TRACE(name);
        std::string text = failureOf(action);
        EXPECT_NE(text.find("closed"), std::string::npos) << text;
    }
    table.open();
    EXPECT_EQ(column(table, "QZ_DBNAME"), (std::vector<std::string>{"Main"}));
}

// In Browse state there is no pending row to receive a value or to be stored. Writing to a field
// does not start an edit by itself, so edit() or append() has to come first.
TEST(MemoryTableTest, PostAndSetNeedAppendOrEdit) {
    MemoryTable table = databases();
    addDatabase(table, "Main");
    std::string text = failureOf([&] { table.post(); });
    EXPECT_NE(text.find("appended or edited"), std::string::npos) << text;
    EXPECT_THROW(table.setFieldValue("QZ_DBTYPE", "X"), Exception);
    EXPECT_EQ(table.fieldValue("QZ_DBTYPE").toString(), "OLEuc");
}

// An empty table has no current row to edit. The failed call must not leave the table in Edit,
// where navigation would be refused.
TEST(MemoryTableTest, EditNeedsACurrentRow) {
    MemoryTable table = databases();
    EXPECT_THROW(table.edit(), Exception);
    EXPECT_EQ(table.state(), MemoryTable::State::Browse);
}

// ---- locate ----

TEST(MemoryTableTest, LocateFindsTheFirstMatchingRow) {
    MemoryTable table = databases();
    addDatabase(table, "Main", "OLEuc", 7);
    addDatabase(table, "Other", "PostgreSQL", 7);
    addDatabase(table, "Third", "OLEuc", 9);
    table.last();

    // The search begins at the first row although the cursor is on the last. The text "7" is
    // compared as an integer, and of the two rows with 7, "Main" comes first in key order.
    EXPECT_TRUE(table.locate("QZ_DBLASTLOADED", "7"));
    EXPECT_EQ(current(table), "Main");
    EXPECT_FALSE(table.bof() || table.eof());
    // Fields and values pair up by position and all have to match: "Main" has the right type but 7
    // instead of 9.
    EXPECT_TRUE(table.locate({"QZ_DBTYPE", "QZ_DBLASTLOADED"}, {"OLEuc", 9}));
    EXPECT_EQ(current(table), "Third");
    // The option applies to this one search; the index itself still tells "other" from "Other".
    EXPECT_TRUE(table.locate("qz_dbname", "other", {.caseInsensitive = true}));
    EXPECT_EQ(current(table), "Other");
}

TEST(MemoryTableTest, LocateWithoutMatchStaysOnTheSameRow) {
    MemoryTable table = databases();
    addDatabase(table, "Main");
    addDatabase(table, "Other");
    ASSERT_TRUE(table.locate("QZ_DBNAME", "Other"));
    // "Other" is the last row, so this step keeps it current and sets eof. A failed search has to
    // preserve that flag as well as the row.
    table.next();
    ASSERT_TRUE(table.eof());

    EXPECT_FALSE(table.locate("QZ_DBNAME", "other"));
    // "Main" exists, but with another type; matching only the first of two fields is not enough.
    EXPECT_FALSE(table.locate({"QZ_DBNAME", "QZ_DBTYPE"}, {"Main", "PostgreSQL"}));
    EXPECT_EQ(current(table), "Other");
    EXPECT_TRUE(table.eof());
    // One field and no value: lists of different length are an error of the caller and raise an
    // exception instead of answering false.
    EXPECT_THROW(table.locate(std::vector<std::string>{"QZ_DBNAME"}, {}), Exception);
}

TEST(MemoryTableTest, LocateForNoValueFindsAnEmptyField) {
    MemoryTable table = databases();
    addDatabase(table, "Main");
    table.edit();
    table.setFieldValue("QZ_DBCONNSTRING", "Provider=SQLite");
    table.post();
    addDatabase(table, "Other");
    table.first();
    // Empty text stands for "no value" here as it does when a field is set, so it matches a field
    // that was never filled. "Main" has a connection string and is passed over.
    EXPECT_TRUE(table.locate("QZ_DBCONNSTRING", ""));
    EXPECT_EQ(current(table), "Other");
}

// ---- filters ----

TEST(MemoryTableTest, FilterLimitsNavigationAndCountWhileOn) {
    MemoryTable table = databases();
    for (const char* name : {"A", "B", "C", "D"})
        addDatabase(table, name,
                    std::string(name) == "B" || std::string(name) == "D" ? "PostgreSQL" : "OLEuc");
    // The filter gets a view of each row and answers whether it shows. Field names in the view
    // ignore case, as they do in the table.
    table.setFilter([](const MemoryTable::RowView& row) {
        return row.value("qz_dbtype").toString() == "PostgreSQL";
    });
    // Set but not switched on: nothing is hidden yet.
    EXPECT_EQ(table.recordCount(), 4u);

    table.setFiltered(true);
    EXPECT_TRUE(table.filtered());
    EXPECT_EQ(table.recordCount(), 2u);
    // The row added last, "D", was current and passes the filter too, yet switching on brings the
    // cursor to the first visible row.
    EXPECT_EQ(current(table), "B");
    EXPECT_EQ(column(table, "QZ_DBNAME"), (std::vector<std::string>{"B", "D"}));
    table.last();
    table.prior();
    EXPECT_EQ(current(table), "B");
    // Hidden rows cannot be located, and the failed search leaves the cursor where it was.
    EXPECT_FALSE(table.locate("QZ_DBNAME", "C"));
    EXPECT_EQ(current(table), "B");

    table.setFiltered(false);
    EXPECT_EQ(table.recordCount(), 4u);
    // Switching off keeps the current row; it does not jump to "A", which is visible again.
    EXPECT_EQ(current(table), "B");
    EXPECT_EQ(column(table, "QZ_DBNAME"), (std::vector<std::string>{"A", "B", "C", "D"}));

    table.setFiltered(true);
    // Removes the filter and switches filtering off in one step, so the count includes all rows
    // without a call to setFiltered(false).
    table.clearFilter();
    EXPECT_FALSE(table.filtered());
    EXPECT_EQ(table.recordCount(), 4u);
}

TEST(MemoryTableTest, FilterEqualsComparesInTheFieldKind) {
    MemoryTable table = databases();
    addDatabase(table, "A", "OLEuc", 3);
    addDatabase(table, "B", "oleuc", 30);
    addDatabase(table, "C", "OLEuc", 3);
    // The text is converted to the field's kind first, so "3" matches the number 3 and not 30.
    table.setFilterEquals("QZ_DBLASTLOADED", "3");
    table.setFiltered(true);
    EXPECT_EQ(column(table, "QZ_DBNAME"), (std::vector<std::string>{"A", "C"}));

    // Replaces the previous filter while filtering is on and takes effect at once. The option
    // belongs to this one filter: the next call, without it, leaves "oleuc" out again.
    table.setFilterEquals("QZ_DBTYPE", "OLEUC", {.caseInsensitive = true});
    EXPECT_EQ(column(table, "QZ_DBNAME"), (std::vector<std::string>{"A", "B", "C"}));
    table.setFilterEquals("QZ_DBTYPE", "OLEuc");
    EXPECT_EQ(column(table, "QZ_DBNAME"), (std::vector<std::string>{"A", "C"}));

    // Both mistakes are reported when the filter is set: an unknown field, and text that cannot
    // become an integer.
    EXPECT_THROW(table.setFilterEquals("QZ_NOSUCH", "x"), Exception);
    EXPECT_THROW(table.setFilterEquals("QZ_DBLASTLOADED", "many"), Exception);
}

TEST(MemoryTableTest, RowLeavingTheFilterHandsTheCursorToTheNextVisibleRow) {
    MemoryTable table = databases();
    for (const char* name : {"A", "B", "C"})
        addDatabase(table, name);
    table.setFilterEquals("QZ_DBTYPE", "OLEuc");
    table.setFiltered(true);
    ASSERT_TRUE(table.locate("QZ_DBNAME", "B"));
    table.edit();
    table.setFieldValue("QZ_DBTYPE", "PostgreSQL");
    // The edited row no longer passes the filter once it is posted, so it cannot stay current. It
    // is still stored and merely hidden, and the next visible row takes its place.
    table.post();
    EXPECT_EQ(current(table), "C");
    EXPECT_EQ(table.recordCount(), 2u);
}

TEST(MemoryTableTest, FilterThatHidesEveryRowLeavesNoCurrentRow) {
    MemoryTable table = databases();
    addDatabase(table, "A");
    table.setFilterEquals("QZ_DBNAME", "Nothing");
    table.setFiltered(true);
    EXPECT_EQ(table.recordCount(), 0u);
    // To a caller the table looks empty: both end flags are set, fields read as unassigned and
    // editing is refused. Switching the filter off brings a current row back.
    EXPECT_TRUE(table.bof() && table.eof());
    EXPECT_TRUE(table.fieldValue("QZ_DBNAME").isUnassigned());
    EXPECT_THROW(table.edit(), Exception);
    table.setFiltered(false);
    EXPECT_EQ(current(table), "A");
}

// ---- files ----

namespace {

// One column of each kind used in these tests. Only WHEN is required, so the round trip covers
// both values of that flag.
std::vector<FieldDef> everyKind() {
    return {{"TEXT", FieldType::String, 12, false}, {"I32", FieldType::Int32, 0, false},
            {"I64", FieldType::Int64, 0, false},    {"DBL", FieldType::Double, 0, false},
            {"BOOL", FieldType::Boolean, 0, false}, {"WHEN", FieldType::DateTime, 0, true}};
}

const std::vector<std::vector<Variant>>& everyKindRows() {
    // Values that a careless format would damage: the integer limits, text of several bytes per
    // character, a negative date, and nulls beside a date of 0.0, which is a value. The explicit
    // length of 5 keeps the zero byte inside the second text.
    static const std::vector<std::vector<Variant>> rows = {
        {"Zürich ✓", std::numeric_limits<std::int32_t>::min(),
         std::numeric_limits<std::int64_t>::max(), 0.1, true, DateTime{45123.5}},
        {std::string("a\nb\0c", 5), std::int32_t{-1}, std::int64_t{-1}, -1e-300, false,
         DateTime{-2.25}},
        {Variant::null(), Variant::null(), Variant::null(), Variant::null(), Variant::null(),
         DateTime{0.0}},
    };
    return rows;
}

// The table has no index, so the rows stay in the order of everyKindRows and can be compared with
// it directly.
MemoryTable everyKindTable() {
    MemoryTable table("KINDS", everyKind());
    table.open();
    for (const auto& row : everyKindRows()) {
        table.append();
        for (std::size_t i = 0; i < row.size(); ++i)
            table.setFieldValue(i, row[i]);
        table.post();
    }
    return table;
}

// Collects the values themselves and not their text, so that a null stays distinguishable from an
// empty text.
std::vector<std::vector<Variant>> allRows(MemoryTable& table) {
    std::vector<std::vector<Variant>> rows;
    for (table.first(); !table.eof(); table.next()) {
        rows.emplace_back();
        for (std::size_t i = 0; i < table.fieldCount(); ++i)
            rows.back().push_back(table.fieldValue(i));
    }
    return rows;
}

} // namespace

TEST(MemoryTableTest, SaveAndLoadKeepEveryKindAndEmptyValues) {
    testsupport::TempFolder folder;
    MemoryTable saved = everyKindTable();
    std::string path = folder.file("kinds.vnt");
    saved.saveToFile(path);

    // Two ways to load: this table brings its own definitions for the file to match, while the
    // blank one below takes them from the file. Neither is opened first; the load does that and
    // puts the cursor on the first row.
    MemoryTable designed("KINDS", everyKind());
    designed.loadFromFile(path);
    MemoryTable blank;
    blank.loadFromFile(path);

    for (MemoryTable* loaded : {&designed, &blank}) {
        SCOPED_TRACE(loaded == &blank ? "without definitions" : "with definitions");
        EXPECT_TRUE(loaded->isOpen());
        EXPECT_TRUE(loaded->bof());
        EXPECT_EQ(allRows(*loaded), everyKindRows());
        ASSERT_EQ(loaded->fieldCount(), everyKind().size());
        for (std::size_t i = 0; i < everyKind().size(); ++i) {
            EXPECT_EQ(loaded->fields()[i].name, everyKind()[i].name);
            EXPECT_EQ(loaded->fields()[i].type, everyKind()[i].type);
            EXPECT_EQ(loaded->fields()[i].width, everyKind()[i].width);
            EXPECT_EQ(loaded->fields()[i].required, everyKind()[i].required);
        }
    }
    // Row 2, column 3 is the empty Double. It has to come back as null and not as 0.0.
    EXPECT_TRUE(allRows(designed)[2][3].isNull());
}

// The index travels with the file, including its case flag. A table without definitions adopts it
// and enforces it from then on, so "B" clashes with the loaded "b".
TEST(MemoryTableTest, LoadingTakesTheFilesIndexWhenTheTableHasNone) {
    testsupport::TempFolder folder;
    MemoryTable saved = databases(true);
    for (const char* name : {"b", "A", "c"})
        addDatabase(saved, name);
    saved.saveToFile(folder.file("db.vnt"));

    MemoryTable loaded;
    loaded.loadFromFile(folder.file("db.vnt"));
    ASSERT_TRUE(loaded.index().has_value());
    EXPECT_EQ(loaded.index()->name, "CDS_DATABASESIndex1");
    EXPECT_TRUE(loaded.index()->caseInsensitive);
    EXPECT_EQ(column(loaded, "QZ_DBNAME"), (std::vector<std::string>{"A", "b", "c"}));
    loaded.append();
    loaded.setFieldValue("QZ_DBNAME", "B");
    loaded.setFieldValue("QZ_DBTYPE", "OLEuc");
    std::string text = failureOf([&] { loaded.post(); });
    EXPECT_NE(text.find("Key violation"), std::string::npos) << text;
}

TEST(MemoryTableTest, DefaultCopyWithoutRowsLoads) {
    testsupport::TempFolder folder;
    MemoryTable defaults("CDS_DATABASES", databaseFields(),
                         IndexDef{"CDS_DATABASESIndex1", {"QZ_DBNAME"}, false});
    // Saved closed, as the engine writes it at start before anything opens the store.
    defaults.saveToFile(folder.file("default.vnt"));

    MemoryTable store = databases();
    addDatabase(store, "Old");
    // The load replaces the rows instead of adding to them: "Old" is gone, and the empty store
    // takes new rows as usual.
    store.loadFromFile(folder.file("default.vnt"));
    EXPECT_EQ(store.recordCount(), 0u);
    EXPECT_TRUE(store.bof() && store.eof());
    addDatabase(store, "New");
    EXPECT_EQ(store.recordCount(), 1u);
}

TEST(MemoryTableTest, LoadMatchesFieldsByNameInAnyOrderAndCase) {
    testsupport::TempFolder folder;
    // The columns differ from the store's in order, in letter case, and in the width and required
    // flag of the name. None of this prevents a load, as long as the names match and the values
    // obey the store's own rules.
    MemoryTable other("OTHER", {{"qz_dblastloaded", FieldType::Int32, 0, false},
                                {"qz_dbname", FieldType::String, 40, false},
                                {"QZ_DBDEFAULT", FieldType::Boolean, 0, false},
                                {"QZ_DBTYPE", FieldType::String, 16, false},
                                {"QZ_DBCONNSTRING", FieldType::String, 255, false}});
    other.open();
    for (auto [name, loaded] : {std::pair{"Zed", 2}, std::pair{"Abe", 1}}) {
        other.append();
        other.setFieldValue("QZ_DBNAME", name);
        other.setFieldValue("QZ_DBTYPE", "OLEuc");
        other.setFieldValue("QZ_DBLASTLOADED", loaded);
        other.post();
    }
    other.saveToFile(folder.file("other.vnt"));

    MemoryTable store = databases();
    store.loadFromFile(folder.file("other.vnt"));
    // The table's own design holds: its order, its index, its names.
    EXPECT_EQ(store.fields()[0].name, "QZ_DBNAME");
    EXPECT_EQ(store.fields()[0].width, 20u);
    // The file has "Zed" first; the store sorts the rows by its own index. The numbers have moved
    // with their names, so values were matched by column name and not by position.
    EXPECT_EQ(column(store, "QZ_DBNAME"), (std::vector<std::string>{"Abe", "Zed"}));
    EXPECT_EQ(column(store, "QZ_DBLASTLOADED"), (std::vector<std::string>{"1", "2"}));
}

TEST(MemoryTableTest, SaveWritesOwnerOnlyWhenAsked) {
    testsupport::TempFolder folder;
    MemoryTable table = databases();
    addDatabase(table, "Main");
    struct Case {
        const char* name;
        bool ownerOnly;
        unsigned mode;
    };
    for (Case c : {Case{"shared", false, 0644u}, Case{"owner-only", true, 0600u}}) {
        SCOPED_TRACE(c.name);
        std::string path = folder.file(std::string(c.name) + ".vnt");
        table.saveToFile(path, {.ownerOnly = c.ownerOnly});
        // The word struct is needed because the POSIX function stat has the same name as the type.
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // The mask keeps the permission bits and drops those for the file type: 0644 lets everyone
        // read the file, 0600 only its owner.
        EXPECT_EQ(info.st_mode & 0777u, c.mode);
    }
}

TEST(MemoryTableTest, SaveRefusesAPendingRowOrMissingDefinitions) {
    testsupport::TempFolder folder;
    MemoryTable table = databases();
    table.append();
    table.setFieldValue("QZ_DBNAME", "Pending");
    // A pending row is neither stored nor dropped, so the table refuses to save until that is
    // decided. The refusals leave the row pending, and the checks at the end show that no file was
    // created.
    EXPECT_THROW(table.saveToFile(folder.file("a.vnt")), Exception);
    EXPECT_THROW(table.loadFromFile(folder.file("a.vnt")), Exception);
    EXPECT_EQ(table.state(), MemoryTable::State::Append);
    MemoryTable blank("BLANK");
    // A table without fields has nothing that describes its rows, so it cannot be saved.
    EXPECT_THROW(blank.saveToFile(folder.file("b.vnt")), Exception);
    EXPECT_FALSE(std::filesystem::exists(folder.file("a.vnt")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("b.vnt")));
}

// A filter only affects what is shown. Saving writes the stored rows, so "B" is in the file
// although it is hidden, and the loading table, which has no filter, lists both.
TEST(MemoryTableTest, SavedFileKeepsFilteredOutRows) {
    testsupport::TempFolder folder;
    MemoryTable table = databases();
    addDatabase(table, "A");
    addDatabase(table, "B");
    table.setFilterEquals("QZ_DBNAME", "A");
    table.setFiltered(true);
    table.saveToFile(folder.file("f.vnt"));
    MemoryTable loaded = databases();
    loaded.loadFromFile(folder.file("f.vnt"));
    EXPECT_EQ(column(loaded, "QZ_DBNAME"), (std::vector<std::string>{"A", "B"}));
}

namespace {

TEST(MemoryTableTest, ForEachRowSeesEveryRowAndLeavesCursorAndFilterAlone) {
    MemoryTable table = databases();
    addDatabase(table, "Alpha");
    addDatabase(table, "Beta");
    addDatabase(table, "Gamma");
    // Only "Gamma" is visible and current from here on, so a walk that used the cursor or
    // respected the filter would give itself away.
    table.setFilterEquals("QZ_DBNAME", std::string("Gamma"));
    table.setFiltered(true);
    ASSERT_EQ(table.fieldValue("QZ_DBNAME").toString(), "Gamma");

    std::vector<std::string> seen;
    // Goes through the stored rows in key order, hidden ones included. The callback's answer
    // decides whether the walk continues, so true visits them all.
    table.forEachRow([&](const MemoryTable::RowView& row) {
        seen.push_back(row.value("QZ_DBNAME").toString());
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_TRUE(table.filtered());
    EXPECT_EQ(table.fieldValue("QZ_DBNAME").toString(), "Gamma");

    seen.clear();
    table.forEachRow([&](const MemoryTable::RowView& row) {
        seen.push_back(row.value("QZ_DBNAME").toString());
        // Answers true after "Alpha" and false after "Beta", when two names are collected. The
        // walk has to end there, so "Gamma" is not added.
        return seen.size() < 2;
    });
    EXPECT_EQ(seen.size(), 2u);
}

} // namespace
