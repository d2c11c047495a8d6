// Kept selections on SQLite and on PostgreSQL: a small selection asked again
// while they are kept is answered without a statement, and whatever this object
// writes to the table (an append, a change or a deletion of a row, a deletion by
// condition, a file's deletion, a rollback) is in the next answer.

#include "DatabaseFixture.h"

#include <platform/Variant.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dataaccess::testing {
namespace {

using platform::Variant;
using Names = std::vector<std::string>;

// Checks kept answers from two sides: the rows a selection returns and the number of statements
// sent, since right rows alone would not show that nothing was read. The set-up commits a small
// known table, the helpers walk a cursor to its end and return what it met, and a test asks once
// to fill the kept answer, writes or not, then asks again. Keeping has to be on before that first
// question. Where a test turns it off and repeats the question, the answer comes from the database
// and confirms the kept one.
class KeptSelectionTest : public DatabaseTest {
protected:
    void SetUp() override {
        addObject(3, 1000, "ABC");
        addObject(3, 2000, "XYZ");
        addObject(7, 1000, "ABC");
        db().QZENTRY_Append(3, 1000, 1001, 20550, "RUN", "ABC", "", 0, "");
        db().Commit(true, false);
        objects = db().GetTable("QZOBJECT");
        name = db().GetField(objects, "QZObjectName");
        file = db().GetField(objects, "QZFileID");
    }
    void addObject(std::int32_t fileID, std::int32_t object, const std::string& text) {
        db().QZOBJECT_Append(fileID, object, 20550, false, text, text, "", "PROGRAM", 3, "", "",
                             "", 1, 2, 3);
    }
    // The files of the objects of a selection, in the cursor's order.
    std::vector<std::int32_t> filesOfWhere(const std::string& where, std::int32_t table = 0) {
        // Zero stands for the QZOBJECT cursor. The field number in file was looked up there but
        // also serves QZOBJECT2, so both cursors must number their fields alike.
        const std::int32_t t = table != 0 ? table : objects;
        std::vector<std::int32_t> found;
        for (bool on = db().SelectBegin(t, where); on; on = db().SelectNext(t))
            found.push_back(db().GetFieldValue(t, file).toInt32());
        return found;
    }
    std::vector<std::int32_t> filesOf(const std::string& identifier, std::int32_t table = 0) {
        // No ORDER BY is given, so expected lists such as {3, 7} rest on the cursor's own
        // ordering.
        return filesOfWhere("QZObjectIdentifier = '" + identifier + "'", table);
    }
    std::int64_t statements() { return db().traffic().total.statements; }

    std::int32_t objects = 0, name = 0, file = 0;
};

TEST_P(KeptSelectionTest, ASelectionAskedAgainSendsNothingAndAnswersTheSameRows) {
    db().keepSelections(true);
    EXPECT_EQ(filesOf("ABC"), (std::vector<std::int32_t>{3, 7}));
    EXPECT_EQ(filesOf("NONE"), std::vector<std::int32_t>{});
    // Counted only after both questions were asked once, as those first readings do send
    // statements. The empty answer for NONE is included because finding no rows must be kept too.
    const std::int64_t before = statements();
    EXPECT_EQ(filesOf("ABC"), (std::vector<std::int32_t>{3, 7}));
    EXPECT_EQ(filesOf("NONE"), std::vector<std::int32_t>{});
    // The second cursor of the table shares what the first read.
    EXPECT_EQ(filesOf("ABC", db().GetTable("QZOBJECT2")), (std::vector<std::int32_t>{3, 7}));
    EXPECT_EQ(statements(), before);
    // A write to another table leaves them as they are.
    db().QZWORD_Append(3, 1000, 0, 1000, 1000, 20550, 1, 2, "ABC", 5, "", 1, 1);
    db().Commit(true, false);
    // A new starting count, because the append and its commit sent statements of their own.
    const std::int64_t afterWord = statements();
    EXPECT_EQ(filesOf("ABC"), (std::vector<std::int32_t>{3, 7}));
    EXPECT_EQ(statements(), afterWord);

    // Kept no more: read again, and what another program commits is seen.
    db().keepSelections(false);
    // A second connection does the writing, so this object has no write of its own that could tell
    // it about file 9.
    auto other = connect(connectionString());
    other->QZOBJECT_Append(9, 1000, 20550, false, "ABC", "ABC", "", "PROGRAM", 3, "", "", "", 1,
                           2, 3);
    other->Commit(true, false);
    EXPECT_EQ(filesOf("ABC"), (std::vector<std::int32_t>{3, 7, 9}));
    EXPECT_GT(statements(), afterWord);
}

TEST_P(KeptSelectionTest, WhatThisObjectWritesToTheTableIsInTheNextAnswer) {
    struct Case {
        const char* what;
        std::function<void()> write;
        std::vector<std::int32_t> files; // of the objects ABC afterwards
    };
    // Every case starts from the same three rows, so its files follow from {3, 7} and not from the
    // case before it.
    const Case cases[] = {
        {"an append", [&] { addObject(5, 1000, "ABC"); }, {3, 5, 7}},
        {"a row changed",
         [&] {
             // This is the XYZ row of file 3. Once it becomes ABC, file 3 has two matching rows
             // and is listed twice: 3, 3, 7.
             ASSERT_TRUE(db().SelectBegin(objects, "QZFileID = 3 AND QZObjectID = 2000"));
             db().SetFieldValue(objects, db().GetField(objects, "QZObjectIdentifier"),
                                Variant(std::string("ABC")));
         },
         {3, 3, 7}},
        {"a row deleted",
         [&] {
             // The deletion below has an empty condition and removes the row the cursor stands on,
             // so the cursor must first be placed on file 7's only row.
             ASSERT_TRUE(db().SelectBegin(objects, "QZFileID = 7"));
             db().Delete(objects, "", true);
         },
         {3}},
        {"rows deleted by condition", [&] { db().Delete(objects, "QZFileID = 3", false); }, {7}},
        {"a file deleted", [&] { db().QZDeleteForFileID(7); }, {3}},
        {"a rollback",
         [&] {
             addObject(5, 1000, "ABC");
             // Asking here makes an answer holding the uncommitted file 5. The rollback has to
             // discard that answer as well, or {3, 5, 7} would be returned afterwards.
             EXPECT_EQ(filesOf("ABC"), (std::vector<std::int32_t>{3, 5, 7}));
             db().rollback();
         },
         {3, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db().Delete(objects, "QZFileID > 0", false);
        addObject(3, 1000, "ABC");
        addObject(3, 2000, "XYZ");
        addObject(7, 1000, "ABC");
        db().Commit(true, false);
        db().keepSelections(true);
        // Without this question nothing would be kept when the write runs, and the next answer
        // would prove nothing.
        EXPECT_EQ(filesOf("ABC"), (std::vector<std::int32_t>{3, 7}));
        // A failed ASSERT_TRUE inside a write leaves only the lambda; the comparisons below still
        // run.
        c.write();
        EXPECT_EQ(filesOf("ABC"), c.files);
        db().Commit(true, false);
        EXPECT_EQ(filesOf("ABC"), c.files);
        db().keepSelections(false);
        EXPECT_EQ(filesOf("ABC"), c.files);
    }
}

TEST_P(KeptSelectionTest, AChangedRowIsChangedInTheSelectionsThatHoldIt) {
    const std::int32_t second = db().GetTable("QZOBJECT2");
    auto namesOf = [&](const std::string& where) {
        Names found;
        for (bool on = db().SelectBegin(objects, where); on; on = db().SelectNext(objects))
            found.push_back(db().GetFieldValue(objects, name).toString());
        return found;
    };
    db().keepSelections(true);
    EXPECT_EQ(namesOf("QZObjectIdentifier = 'ABC'"), (Names{"ABC", "ABC"}));
    EXPECT_EQ(namesOf("QZObjectName = 'ABC'"), (Names{"ABC", "ABC"}));
    ASSERT_TRUE(db().SelectBegin(second, "QZFileID = 7"));
    db().SetFieldValue(second, name, Variant(std::string("RENAMED")));
    // Taken after the change, so that whatever the change itself sent is not counted.
    const std::int64_t afterChange = statements();
    // Its identifier is as it was: the same rows, one of them with its new name.
    EXPECT_EQ(namesOf("QZObjectIdentifier = 'ABC'"), (Names{"ABC", "RENAMED"}));
    EXPECT_EQ(statements(), afterChange);
    // The name decides which rows the other holds: read again.
    EXPECT_EQ(namesOf("QZObjectName = 'ABC'"), Names{"ABC"});
    EXPECT_EQ(namesOf("QZObjectName = 'RENAMED'"), Names{"RENAMED"});
    // The row changed again, after its first change moved it on PostgreSQL.
    ASSERT_TRUE(db().SelectBegin(second, "QZFileID = 7"));
    db().SetFieldValue(second, name, Variant(std::string("AGAIN")));
    EXPECT_EQ(namesOf("QZObjectIdentifier = 'ABC'"), (Names{"ABC", "AGAIN"}));
    db().Commit(true, false);
    db().keepSelections(false);
    EXPECT_EQ(namesOf("QZObjectIdentifier = 'ABC'"), (Names{"ABC", "AGAIN"}));
}

TEST_P(KeptSelectionTest, ASelectionThatReadsAnotherTableSeesThatTablesWrites) {
    const std::string where =
        "QZFileID IN (SELECT QZFileID FROM QZWORD WHERE QZWord = 'USED') ORDER BY QZFileID";
    db().keepSelections(true);
    EXPECT_EQ(filesOfWhere(where), std::vector<std::int32_t>{});
    // Asked again without a commit: the selection runs on QZOBJECT, yet a write to QZWORD, named
    // only in its subquery, must end the kept empty answer.
    db().QZWORD_Append(7, 1000, 0, 1000, 1000, 20550, 1, 2, "USED", 5, "", 1, 1);
    EXPECT_EQ(filesOfWhere(where), std::vector<std::int32_t>{7});
}

TEST_P(KeptSelectionTest, AnEntryLookUpKeptSeesTheEntriesAppendedAfterIt) {
    const std::int32_t entries = db().GetTable("QZENTRY");
    const std::int32_t entryFile = db().GetField(entries, "QZFileID");
    auto filesOfRun = [&] {
        std::vector<std::int32_t> found;
        for (bool on = db().SelectBegin(entries, "QZEntryName = 'RUN' ORDER BY QZFileID"); on;
             on = db().SelectNext(entries))
            found.push_back(db().GetFieldValue(entries, entryFile).toInt32());
        return found;
    };
    db().keepSelections(true);
    EXPECT_EQ(filesOfRun(), std::vector<std::int32_t>{3});
    db().QZENTRY_Append(7, 1000, 1001, 20550, "RUN", "ABC", "", 0, "");
    EXPECT_EQ(filesOfRun(), (std::vector<std::int32_t>{3, 7}));
    db().Commit(true, false);
    EXPECT_EQ(filesOfRun(), (std::vector<std::int32_t>{3, 7}));
    // One entry from the set-up and one from this test: asking before the commit stored neither
    // twice.
    EXPECT_EQ(count("SELECT COUNT(*) FROM QZENTRY"), 2);
}

// The five tests run once on each backend, ten runs in all.
INSTANTIATE_TEST_SUITE_P(Backends, KeptSelectionTest,
                         ::testing::Values(Backend::SQLite, Backend::PostgreSQL), backendName);

} // namespace
} // namespace dataaccess::testing
