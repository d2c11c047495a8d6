// A function-point count over a source database written row by row: file types
// and their related ones, start points, call chains (a cycle included), uses,
// message data elements, the rows of VN_FPCount.db of two counts, and the log
// CountFP.txt of a small system against its golden file.

#include "FPCountFixture.h"

#include <measure/TQZCountFP.h>

#include <engine/TQZBaseFunctions.h>

#include <platform/Clock.h>

#include <tests/support/SourceLoad.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using fptest::FPSite;
using fptest::kCSharp;
using fptest::kFileTypeIcon;
using fptest::kJava;
using fptest::kNatural;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test starts with a fresh site, since the test framework builds a new fixture object per
// test. A test first adds files, objects, entries, calls and statements row by row, then runs
// count, which is expected to give an empty result. After that it reads the outcome from the
// members of the counter, from the stored rows through fpRows, or from the log through countLog.
// Rows added after count would not be part of the result.
class TQZCountFPTest : public ::testing::Test, public FPSite {};

// The names keep the order of the transactions in the counter, so a comparison with ElementsAre
// also fixes that order.
std::vector<std::string> entryNames(const TQZCountFP& counter) {
    std::vector<std::string> names;
    for (const TLogicalTransactions& t : counter.LTs)
        names.push_back(t.EntryName);
    return names;
}

// The reference points into the counter and lasts as long as its list is unchanged. A missing
// entry throws, which fails the test with the name instead of reading past the end.
const TLogicalTransactions& transaction(const TQZCountFP& counter, const std::string& entry) {
    for (const TLogicalTransactions& t : counter.LTs) {
        if (t.EntryName == entry)
            return t;
    }
    throw std::runtime_error("no transaction " + entry);
}

// The two programs differ in one word. PGMA has neither a file type nor a message and stays out of
// the log, while PGMB is logged for its single message. The database gets both, so the log is a
// selection and the table is complete.
TEST_F(TQZCountFPTest, WithoutFileTypesNoFTRsAndOnlyMessageTransactionsAreLogged) {
    const std::int32_t file = addFile("PGMS");
    object(file, 1000, "PGMA");
    entry(file, 1000, 1000, "PGMA");
    statement(file, 1000, 1000, 1000, "WRITE 'X'");
    object(file, 2000, "PGMB");
    entry(file, 2000, 2000, "PGMB");
    statement(file, 2000, 2000, 1000, "MESSAGE 'HELLO'");
    TQZCountFP counter(&engine());
    EXPECT_THAT(count(counter), IsEmpty());
    EXPECT_THAT(counter.FTRs, IsEmpty());
    EXPECT_THAT(fpRows("SELECT * FROM QZFTR"), IsEmpty());
    EXPECT_THAT(entryNames(counter), ElementsAre("PGMA", "PGMB"));
    for (const TLogicalTransactions& t : counter.LTs)
        EXPECT_EQ(t.FTRCount, 0) << t.EntryName;
    // The 1 in the row of PGMB is its message data element; the counts that depend on file types
    // are 0. Both section headings appear even when nothing follows them.
    EXPECT_EQ(countLog(), "\n*** CountLT ***\n\nEQ PGMB PGMB 0 0 0 1 0\n\n\n*** CountFTR ***\n\n");
    EXPECT_EQ(fpRows("SELECT Count(*) FROM QZLogicalTransactions")[0], "2");
}

// CUSTOMER and CUSTHIST both begin with NAME. ADDRESS has the same two elements as CUSTOMER in the
// other order and stays unrelated.
TEST_F(TQZCountFPTest, FileTypesAreRelatedByTheirFirstDataElement) {
    const std::int32_t a = addFile("CUSTOMER");
    const std::int32_t b = addFile("CUSTHIST");
    const std::int32_t c = addFile("ADDRESS");
    fileType(a, "CUSTOMER", "NAME CITY");
    fileType(b, "CUSTHIST", "NAME DATE");
    fileType(c, "ADDRESS", "CITY NAME");
    object(a, 2000, "NOTATABLE"); // icon 1: no file type
    TQZCountFP counter(&engine());
    EXPECT_THAT(count(counter), IsEmpty());
    ASSERT_EQ(counter.FTRs.size(), 3u);
    EXPECT_EQ(counter.FTRs[0].DETs, "NAME;CITY;");
    EXPECT_EQ(counter.FTRs[0].DETCount, 2);
    // The expected key is put together from the ID that addFile gave, because file IDs are handed
    // out at run time, and the object ID 1000.
    EXPECT_EQ(counter.FTRs[0].RelatedFTRs, std::to_string(b) + ".1000;");
    EXPECT_EQ(counter.FTRs[1].RelatedFTRs, std::to_string(a) + ".1000;");
    EXPECT_EQ(counter.FTRs[2].RelatedFTRs, "");
    // No program uses these tables, so no action letters were gathered and all three get ILF.
    EXPECT_THAT(fpRows("SELECT QZObjectName, QZDETs, QZDETCount, QZFTRType FROM QZFTR "
                       "ORDER BY QZFileID"),
                ElementsAre("CUSTOMER|NAME;CITY;|2|ILF", "CUSTHIST|NAME;DATE;|2|ILF",
                            "ADDRESS|CITY;NAME;|2|ILF"));
}

// START calls A, A calls B, and B calls A again. Without a check for entries already in the chain
// the walk would never end. A and B are called by others, so START is the one start point.
TEST_F(TQZCountFPTest, ACallCycleEndsWithEachEntryInTheChainOnce) {
    const std::int32_t file = addFile("PGMS");
    const std::int32_t table = addFile("T");
    fileType(table, "T", "NAME");
    object(file, 1000, "START");
    entry(file, 1000, 1000, "START");
    entry(file, 1000, 2000, "A");
    entry(file, 1000, 3000, "B");
    call(file, 1000, 1000, 1000, file, 1000, 2000);
    call(file, 1000, 2000, 2000, file, 1000, 3000);
    // This call closes the cycle by leading from 3000 back to 2000, which is already in the chain.
    call(file, 1000, 3000, 3000, file, 1000, 2000);
    // A call whose target entry is 0 and whose target object is a file type is a use of that
    // table. Its statement ID, 4000, leads to the words of the SELECT below.
    call(file, 1000, 3000, 4000, table, 1000, 0);
    statement(file, 1000, 3000, 4000, "SELECT NAME FROM T:T");
    TQZCountFP again(&engine());
    EXPECT_THAT(count(again), IsEmpty());
    ASSERT_THAT(entryNames(again), ElementsAre("START"));
    std::vector<std::int32_t> chain;
    for (const TCallChainEntry& e : again.CallChain)
        chain.push_back(e.EntryID);
    EXPECT_THAT(chain, ElementsAre(1000, 2000, 3000));
    ASSERT_EQ(again.ChainFTRs.size(), 1u);
    // The table is used by B, two calls below START, yet it counts for START because the uses of
    // the whole chain are gathered.
    EXPECT_EQ(again.LTs[0].FTRCount, 1);
    EXPECT_EQ(again.LTs[0].DETsOut, 1);
}

// A statement may be stored in several rows, so a use selects a range of statement IDs: from the
// ID of the call up to 499 above it. For 2000 that is 2000 to 2499, which takes in row 2001 and
// stops before 3000.
TEST_F(TQZCountFPTest, ThreeUsesOfOneTableGiveThreeStatementWheres) {
    const std::int32_t file = addFile("PGM");
    const std::int32_t table = addFile("T");
    fileType(table, "T", "NAME CITY");
    object(file, 1000, "PGM");
    entry(file, 1000, 1000, "PGM");
    for (std::int32_t statementID : {1000, 2000, 3000})
        call(file, 1000, 1000, statementID, table, 1000, 0);
    statement(file, 1000, 1000, 1000, "SELECT NAME FROM T:T");
    statement(file, 1000, 1000, 2000, "SELECT NAME");
    statement(file, 1000, 1000, 2001, "FROM T:T"); // a statement's second row
    statement(file, 1000, 1000, 3000, "INSERT INTO T:T (");
    // The column is in the second row of the INSERT. Reading row 3000 alone would find the action
    // but no data element.
    statement(file, 1000, 1000, 3001, "CITY ) VALUES ( 1 )");
    TQZCountFP counter(&engine());
    EXPECT_THAT(count(counter), IsEmpty());
    std::vector<std::string> wheres;
    for (const TFTR& use : counter.ChainFTRs)
        wheres.push_back(use.StatementWhere);
    const std::string f = "QZFileID = " + std::to_string(file);
    EXPECT_THAT(wheres, ElementsAre(f + " AND QZStatementID >= 1000 AND QZStatementID <= 1499",
                                    f + " AND QZStatementID >= 2000 AND QZStatementID <= 2499",
                                    f + " AND QZStatementID >= 3000 AND QZStatementID <= 3499"));
    EXPECT_EQ(counter.ChainFTRs[1].Action, "SELECT");
    EXPECT_EQ(counter.ChainFTRs[1].DETs, "NAME;");
    EXPECT_EQ(counter.ChainFTRs[2].Action, "INSERT");
    EXPECT_EQ(counter.ChainFTRs[2].DETs, "CITY;");
    const TLogicalTransactions& t = counter.LTs.at(0);
    // Three uses of one table count as one file type. CITY is the one element written, and NAME is
    // read twice but counted once. An INSERT without UPDATE or DELETE on the same table leaves the
    // transaction at EQ.
    EXPECT_EQ(t.FTRCount, 1);
    EXPECT_EQ(t.DETsIn, 1);
    EXPECT_EQ(t.DETsOut, 1);
    EXPECT_EQ(t.LTType, "EQ");
    // Two SELECTs add a single S, then the INSERT adds I. The letters "SI" hold S together with I,
    // which gives ILF.
    EXPECT_EQ(counter.FTRs.at(0).Action, "SI");
    EXPECT_EQ(counter.FTRs.at(0).FTRType, "ILF");
}

// The three entries share one object, so the length and the language of the entry alone decide.
// ABCDEFGH is the longest of them and is kept because the limit is for NATURAL.
TEST_F(TQZCountFPTest, ANaturalStartPointOfSevenCharactersIsDroppedOneOfSixKept) {
    const std::int32_t file = addFile("PGMS");
    object(file, 1000, "LIB");
    entry(file, 1000, 1000, "ABCDEFG");
    entry(file, 1000, 2000, "ABCDEF");
    entry(file, 1000, 3000, "ABCDEFGH", kCSharp);
    const std::int32_t orphan = addFile("ORPHAN");
    entry(orphan, 1000, 1000, "NOOBJ"); // its object is missing: no transaction
    TQZCountFP counter(&engine());
    EXPECT_THAT(count(counter), IsEmpty());
    EXPECT_THAT(entryNames(counter), ElementsAre("ABCDEF", "ABCDEFGH"));
}

// The word looked for is set by the language of the start point and is then used for the whole
// chain. NATPGM gets 3: one from the lower-case word in its own statement, where the comment and
// MSGBOX do not count, and two from SUBR.
TEST_F(TQZCountFPTest, MessageWordsCountForNaturalAndCSharpButNeverInAComment) {
    const std::int32_t file = addFile("PGMS");
    object(file, 1000, "NATPGM");
    entry(file, 1000, 1000, "NATPGM");
    statement(file, 1000, 1000, 1000, "MESSAGE:C MSGBOX message");
    entry(file, 1000, 2000, "SUBR"); // in the chain, of any language
    call(file, 1000, 1000, 1000, file, 1000, 2000);
    // This row is marked as C#, yet both MESSAGE words count, because the chain was started by a
    // NATURAL entry.
    statement(file, 1000, 2000, 1000, "MESSAGE X MESSAGE", kCSharp);
    object(file, 3000, "FORM", 1, kCSharp);
    entry(file, 3000, 3000, "CLICK", kCSharp);
    // The comment is passed over, MsgBox matches in spite of its case, and MESSAGE is not the word
    // of C#, so the result is 1.
    statement(file, 3000, 3000, 1000, "MSGBOX:C MsgBox ( MESSAGE )", kCSharp);
    object(file, 4000, "JAVA", 1, kJava);
    entry(file, 4000, 4000, "MAIN", kJava);
    statement(file, 4000, 4000, 1000, "MSGBOX MESSAGE", kJava);
    TQZCountFP counter(&engine());
    EXPECT_THAT(count(counter), IsEmpty());
    EXPECT_THAT(entryNames(counter), ElementsAre("NATPGM", "CLICK", "MAIN"));
    EXPECT_EQ(transaction(counter, "NATPGM").MessageDETs, 3);
    EXPECT_EQ(transaction(counter, "CLICK").MessageDETs, 1);
    EXPECT_EQ(transaction(counter, "MAIN").MessageDETs, 0);
}

// T1, T2 and T3 begin with KEY and are related, while T4 begins with VALUE and stands alone. The
// program meets T1 first, which hides T2 and T3, and T4 then adds the second file type.
TEST_F(TQZCountFPTest, RelatedFileTypesOfTheFirstMetAreSuppressed) {
    const std::int32_t pgm = addFile("PGM");
    std::vector<std::int32_t> tables;
    for (const char* name : {"T1", "T2", "T3"}) {
        tables.push_back(addFile(name));
        fileType(tables.back(), name, "KEY VALUE");
    }
    const std::int32_t other = addFile("T4");
    fileType(other, "T4", "VALUE KEY");
    object(pgm, 1000, "PGM");
    entry(pgm, 1000, 1000, "PGM");
    std::int32_t statementID = 1000;
    for (std::int32_t table : {tables[0], tables[1], tables[2], other}) {
        call(pgm, 1000, 1000, statementID, table, 1000, 0);
        // The statement names X, which is no file type here. The table comes from the target of
        // the call, and "*" is replaced by the data elements of that target.
        statement(pgm, 1000, 1000, statementID, "SELECT * FROM X:T");
        // Steps of 1000 keep the statements apart, since the range read for one use spans 500 IDs.
        statementID += 1000;
    }
    TQZCountFP counter(&engine());
    EXPECT_THAT(count(counter), IsEmpty());
    EXPECT_EQ(counter.FTRs.at(0).RelatedFTRs,
              std::to_string(tables[1]) + ".1000;" + std::to_string(tables[2]) + ".1000;");
    EXPECT_EQ(counter.LTs.at(0).FTRCount, 2); // T1 with T2 and T3, and T4
    // KEY and VALUE occur in all four tables but are counted as distinct names, so the sum is 2
    // and not 8.
    EXPECT_EQ(counter.LTs.at(0).DETsOut, 2);
    // Hiding affects the count of the transaction and not the letters: T2 and T3 were read too, so
    // they carry S and become EIF like the others.
    for (const TFTR& ftr : counter.FTRs)
        EXPECT_EQ(ftr.FTRType, "EIF") << ftr.ObjectName;
}

TEST_F(TQZCountFPTest, TwoCountsAppendTwoRowSetsToldApartByTheirCountDate) {
    const std::int32_t table = addFile("T");
    fileType(table, "T", "NAME");
    const std::int32_t file = addFile("PGM");
    object(file, 1000, "PGM");
    entry(file, 1000, 1000, "PGM");
    // Both counts at the same moment of the clock.
    platform::FixedClock clock(std::chrono::system_clock::now());
    // With the clock held still, the second count cannot get a later date from the time alone. It
    // must still get one of its own, or the rows of the two counts could not be told apart.
    EXPECT_THAT(count(), IsEmpty());
    EXPECT_THAT(count(), IsEmpty());
    const std::vector<std::string> dates =
        fpRows("SELECT DISTINCT QZCountDate FROM QZFTR ORDER BY 1");
    ASSERT_EQ(dates.size(), 2u);
    // The dates are compared as text. That gives the order in time because all parts have a fixed
    // width with leading zeros, down to the milliseconds.
    EXPECT_LT(dates[0], dates[1]);
    EXPECT_THAT(dates[0], ::testing::MatchesRegex(
                              "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}"));
    // Both tables carry the same two dates, so a date selects the file types and the transactions
    // of one count together.
    EXPECT_EQ(fpRows("SELECT DISTINCT QZCountDate FROM QZLogicalTransactions ORDER BY 1"), dates);
    // Two rows for PGM show that the second count adds its rows and leaves those of the first in
    // place.
    EXPECT_THAT(fpRows("SELECT QZDBName, QZObjectName, Count(*) FROM QZLogicalTransactions "
                       "GROUP BY QZDBName, QZObjectName"),
                ElementsAre("Main|PGM|2"));
}

// A small system of three file types, two NATURAL programs and a C# form.
TEST_F(TQZCountFPTest, TheLogOfASmallSystemMatchesItsGoldenFile) {
    // The file types are added first and so come first when rows are ordered by file ID. CUSTOMER
    // and CUSTHIST both begin with NAME and are related; ORDERS is not.
    const std::int32_t customer = addFile("CUSTOMER");
    const std::int32_t history = addFile("CUSTHIST");
    const std::int32_t orders = addFile("ORDERS");
    fileType(customer, "CUSTOMER", "NAME CITY ZIP");
    fileType(history, "CUSTHIST", "NAME DATE");
    fileType(orders, "ORDERS", "ORDERNO AMOUNT");

    const std::int32_t natural = addFile("ORDERPGM");
    object(natural, 1000, "ORDERPGM");
    entry(natural, 1000, 1000, "ORDPGM");
    entry(natural, 1000, 2000, "ADDCUST");
    entry(natural, 1000, 3000, "LISTORDERS"); // seven characters and more: no start
    statement(natural, 1000, 1000, 1000, "SELECT ORDERNO , AMOUNT FROM ORDERS:T WHERE X = 1");
    call(natural, 1000, 1000, 1000, orders, 1000, 0);
    statement(natural, 1000, 1000, 2000, "MESSAGE 'DONE' /* MESSAGE:C");
    // ORDPGM calls ADDCUST, so what ADDCUST does to CUSTOMER counts for ORDPGM. ADDCUST is no
    // transaction of its own.
    call(natural, 1000, 1000, 3000, natural, 1000, 2000);
    statement(natural, 1000, 2000, 4000, "INSERT INTO CUSTOMER:T ( NAME , CITY ) VALUES ( 1 , 2 )");
    call(natural, 1000, 2000, 4000, customer, 1000, 0);
    statement(natural, 1000, 2000, 5000, "DELETE FROM CUSTOMER:T WHERE NAME = 1");
    call(natural, 1000, 2000, 5000, customer, 1000, 0);

    const std::int32_t form = addFile("CUSTFORM");
    object(form, 1000, "CUSTFORM", 1, kCSharp);
    entry(form, 1000, 1000, "SAVE_CLICK", kCSharp);
    statement(form, 1000, 1000, 1000, "UPDATE CUSTHIST:T SET DATE = 1 WHERE NAME = 2", kCSharp);
    call(form, 1000, 1000, 1000, history, 1000, 0);
    statement(form, 1000, 1000, 2000, "MsgBox ( 'SAVED' )", kCSharp);
    // Two entries in the same object give two transactions, each with its own uses: SAVE_CLICK
    // changes CUSTHIST and LOAD reads it.
    entry(form, 1000, 2000, "LOAD", kCSharp);
    statement(form, 1000, 2000, 3000, "SELECT * FROM CUSTHIST:T", kCSharp);
    call(form, 1000, 2000, 3000, history, 1000, 0);

    EXPECT_THAT(count(), IsEmpty());
    EXPECT_TRUE(testsupport::matchesGolden(countLog(), std::string(VN_SOURCE_DIR) +
                                                           "/measure/tests/cases/countfp/"
                                                           "expected.txt"));
    // ORDPGM uses ORDERS and CUSTOMER, writes NAME and CITY, reads ORDERNO and AMOUNT, and shows
    // one message, since the second MESSAGE is a comment. INSERT and DELETE on CUSTOMER make it
    // EI. SAVE_CLICK is EO through its single UPDATE. LOAD reads "*", which stands for the two
    // elements of CUSTHIST.
    EXPECT_THAT(fpRows("SELECT QZEntryName, QZLTType, QZFTRCount, QZDETsIn, QZDETsOut, "
                       "QZMessageDETs, QZFTRsChanged FROM QZLogicalTransactions ORDER BY "
                       "QZFileID, QZEntryID"),
                ElementsAre("ORDPGM|EI|2|2|2|1|0", "SAVE_CLICK|EO|1|1|0|1|0", "LOAD|EQ|1|0|2|0|0"));
    // ORDERS is only read and becomes EIF. CUSTHIST gets U from SAVE_CLICK and S from LOAD, so its
    // type rests on the letters of two transactions.
    EXPECT_THAT(fpRows("SELECT QZObjectName, QZRelatedFTRs, QZFTRType FROM QZFTR ORDER BY "
                       "QZFileID"),
                ElementsAre("CUSTOMER|" + std::to_string(history) + ".1000;|EIF",
                            "CUSTHIST|" + std::to_string(customer) + ".1000;|ILF", "ORDERS||EIF"));
}

} // namespace
