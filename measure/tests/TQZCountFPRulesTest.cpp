// The analysis rules of the function-point counter on lists of their own: the
// action and data elements of a statement, file types referenced, data
// elements written and read, the types of transactions and file types, the
// related file types and the start points kept.

#include "FPCountFixture.h"

#include <measure/TQZCountFP.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fptest::statementWords;

// One row pairs a statement with the result expected from it. The words are separated by blanks,
// and a suffix such as :C sets the kind of a word, here a comment. An expected list ends each name
// with a semicolon, while a lone "*" stands for all data elements of the file type.
struct StatementCase {
    const char* name;
    const char* words;
    const char* action;
    const char* dets;
};

// The position of a word decides whether it is taken. In the INSERT row the columns before VALUES
// count and the values do not, and in the UPDATE row ID stays out because it follows WHERE. The
// word directly after INTO is skipped but one after the next comma is not, so HV2 appears without
// HV1. SET by itself is enough to give UPDATE, as the row whose action words are all comments
// shows.
constexpr StatementCase kStatements[] = {
    {"insert-names-its-columns", "INSERT INTO T:T ( NAME , CITY ) VALUES ( 'A' , 'B' )", "INSERT",
     "NAME;CITY;"},
    {"update-names-what-it-sets", "UPDATE T SET NAME = 'A' , CITY = 'B' WHERE ID = 1", "UPDATE",
     "NAME;CITY;"},
    {"select-distinct-names-its-columns", "SELECT DISTINCT NAME , CITY FROM T:T WHERE ID = 1",
     "SELECT", "NAME;CITY;"},
    {"select-into-host-variables-adds-the-second", "SELECT NAME , CITY INTO HV1 , HV2 FROM T:T",
     "SELECT", "NAME;CITY;HV2;"},
    {"delete-takes-all", "DELETE FROM T:T WHERE ID = 1", "DELETE", "*"},
    {"select-star-takes-all", "SELECT * FROM T:T", "SELECT", "*"},
    {"no-action-word", "FETCH NEXT FROM T:T", "", ""},
    {"comment-words-are-never-taken", "SELECT NAME:C CITY , ZIP:C , ZIP FROM T:T", "SELECT",
     "CITY;ZIP;"},
    {"a-comment-action-word-starts-nothing", "SELECT:C DELETE:C INTO:C XX SET YY", "UPDATE", "YY;"},
    {"word-after-a-dot-is-never-taken", "SELECT TT . NAME , UU . CITY FROM T:T", "SELECT",
     "TT;UU;"},
    {"one-character-words-are-passed-over", "SELECT A , BB FROM T:T", "SELECT", "BB;"},
    {"order-ends-the-walk", "SELECT NAME ORDER BY CITY", "SELECT", "NAME;"},
    {"star-after-names-gives-all", "SELECT NAME , * FROM T:T", "SELECT", "*"},
    {"keywords-any-case-names-as-stored", "select Name , city from T:T", "SELECT", "Name;city;"},
};

// Both fields start as OLD so that leftovers would show. The FETCH row expects them emptied, which
// means the method must reset them even when it finds no action word.
TEST(TQZCountFPRulesTest, RefineGivesActionAndDataElementsOfAStatement) {
    for (const StatementCase& row : kStatements) {
        SCOPED_TRACE(row.name);
        TFTR use;
        use.DETs = "OLD;";
        use.Action = "OLD";
        TQZCountFP::RefineCallChainFTR(use, statementWords(row.words));
        EXPECT_EQ(use.Action, row.action);
        EXPECT_EQ(use.DETs, row.dets);
    }
}

// The object name is built from both numbers, so 1 and 2 give T1_2. The rules under test tell file
// types apart by the pair of IDs, written as "1.2;" in related lists.
TFTR fileType(std::int32_t file, std::int32_t object, const std::string& dets = "",
              const std::string& related = "") {
    TFTR ftr;
    ftr.FileID = file;
    ftr.ObjectID = object;
    ftr.ObjectName = "T" + std::to_string(file) + "_" + std::to_string(object);
    ftr.DETs = dets;
    ftr.RelatedFTRs = related;
    return ftr;
}

// A use has the same type as a file type but carries an action. Its related list stays empty,
// because the counter looks relations up in the list of file types and not in the use.
TFTR use(std::int32_t file, std::int32_t object, const std::string& action,
         const std::string& dets = "") {
    TFTR u = fileType(file, object, dets);
    u.Action = action;
    return u;
}

// The uses are given in the order they are met, which matters once related file types hide one
// another.
struct ReferenceCase {
    const char* name;
    std::vector<TFTR> uses;
    std::vector<TFTR> fileTypes;
    std::int32_t count;
};

// The count goes through the uses in order. A file type met for the first time adds one and hides
// the ones in its related list: 9.9 lists 1.2 and 3.4, so three uses give 1. A use counts even
// when the list of file types is empty or its action is blank.
TEST(TQZCountFPRulesTest, CheckFTRCountsEachFileTypeOnceAndRelatedOnesNoMore) {
    // The rows with 1 and 11 guard the comparison of keys. "1.2;" is also the tail of "11.2;", so
    // a plain text search would take one for the other and give 1 where 2 is right.
    const std::vector<ReferenceCase> cases = {
        {"none", {}, {}, 0},
        {"three-uses-of-one", {use(1, 2, "SELECT"), use(1, 2, "INSERT"), use(1, 2, "")}, {}, 1},
        {"use-without-action-counts", {use(5, 1, "")}, {}, 1},
        {"ids-1-and-11-are-apart", {use(1, 2, "SELECT"), use(11, 2, "SELECT")}, {}, 2},
        {"related-listed-by-the-first-met",
         {use(1, 2, "SELECT"), use(3, 4, "SELECT")},
         {fileType(1, 2, "A;", "3.4;"), fileType(3, 4, "A;", "1.2;")},
         1},
        {"both-related-suppressed",
         {use(9, 9, "SELECT"), use(1, 2, "SELECT"), use(3, 4, "SELECT")},
         {fileType(9, 9, "A;", "1.2;3.4;")},
         1},
        {"related-11-does-not-hide-1",
         {use(5, 5, "SELECT"), use(1, 2, "SELECT")},
         {fileType(5, 5, "A;", "11.2;")},
         2},
    };
    for (const ReferenceCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TQZCountFP::CheckFTR(row.uses, row.fileTypes), row.count);
    }
}

// The written side takes INSERT and UPDATE names and merges "city" with "CITY"; the "*" of the
// DELETE adds nothing. The read side takes SELECT names as they are, even for 3.1 which is not in
// the list, and replaces "*" by the data elements of the file type with the same IDs. NAME is
// therefore met twice on the read side and counted once.
TEST(TQZCountFPRulesTest, DataElementsWrittenAndReadAreDistinctNamesWithoutRegardToCase) {
    const std::vector<TFTR> fileTypes = {fileType(1, 1, "NAME;CITY;ZIP;")};
    const std::vector<TFTR> uses = {
        use(1, 1, "INSERT", "NAME;CITY;"), use(2, 1, "UPDATE", "city;STREET;"),
        use(2, 1, "DELETE", "*"),          use(3, 1, "SELECT", "NAME;"),
        use(1, 1, "SELECT", "*"),          use(4, 1, "SELECT", "*")};
    EXPECT_EQ(TQZCountFP::CheckFTRIn(uses), 3);             // NAME, CITY, STREET
    EXPECT_EQ(TQZCountFP::CheckFTROut(uses, fileTypes), 3); // NAME, CITY, ZIP; 4.1 has none
    EXPECT_EQ(TQZCountFP::CheckFTROut({}, fileTypes), 0);
}

struct TypeCase {
    const char* name;
    std::vector<TFTR> uses;
    const char* type;
};

// EI needs two different actions out of INSERT, UPDATE and DELETE on the same file type, in either
// order. Failing that, an UPDATE gives EO, and the rest, a list without uses included, is EQ. The
// pair 1.1 and 11.1 checks that the IDs are compared whole.
TEST(TQZCountFPRulesTest, DecideLTTypeGivesEIEOOrEQ) {
    const std::vector<TypeCase> cases = {
        {"no-uses", {}, "EQ"},
        {"insert-one-delete-other", {use(1, 1, "INSERT"), use(2, 1, "DELETE")}, "EQ"},
        {"insert-and-delete-same", {use(1, 1, "INSERT"), use(1, 1, "DELETE")}, "EI"},
        {"insert-and-update-same", {use(1, 1, "UPDATE"), use(1, 1, "INSERT")}, "EI"},
        {"update-and-delete-same",
         {use(2, 1, "SELECT"), use(1, 1, "DELETE"), use(1, 1, "UPDATE")},
         "EI"},
        {"only-update", {use(1, 1, "UPDATE")}, "EO"},
        {"update-and-insert-apart", {use(1, 1, "UPDATE"), use(11, 1, "INSERT")}, "EO"},
        {"only-insert", {use(1, 1, "INSERT")}, "EQ"},
        {"select-and-delete-same", {use(1, 1, "SELECT"), use(1, 1, "DELETE")}, "EQ"},
    };
    for (const TypeCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TQZCountFP::DecideLTType(row.uses), row.type);
    }
}

// The letters are the initials of the actions. DELETE, SELECT, DELETE on 1.1 leave "DS", a blank
// action adds nothing, and 11.1 stays empty although its number begins with the same digit.
TEST(TQZCountFPRulesTest, SetFTRActionAddsEachLetterOnceAsFirstMet) {
    std::vector<TFTR> fileTypes = {fileType(1, 1), fileType(2, 1), fileType(11, 1)};
    TQZCountFP::SetFTRAction(std::vector<TFTR>{use(1, 1, "DELETE"), use(1, 1, "SELECT"),
                                               use(1, 1, "DELETE"), use(1, 1, ""),
                                               use(2, 1, "UPDATE")},
                             fileTypes);
    TQZCountFP::SetFTRAction(std::vector<TFTR>{use(1, 1, "INSERT")}, fileTypes);
    EXPECT_EQ(fileTypes[0].Action, "DSI");
    EXPECT_EQ(fileTypes[1].Action, "U");
    EXPECT_EQ(fileTypes[2].Action, "");
}

TEST(TQZCountFPRulesTest, DecideFTRTypesGivesILFOrEIF) {
    const struct {
        const char* letters;
        const char* type;
    } cases[] = {
        {"", "ILF"},  {"S", "EIF"},  {"SD", "EIF"},   {"DS", "EIF"}, {"IS", "ILF"},
        {"I", "EIF"}, {"ID", "EIF"}, {"IU", "EIF"},   {"SU", "ILF"}, {"U", "ILF"},
        {"D", "ILF"}, {"UD", "ILF"}, {"SIUD", "ILF"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.letters);
        std::vector<TFTR> fileTypes = {fileType(1, 1)};
        fileTypes[0].Action = row.letters;
        TQZCountFP::DecideFTRTypes(fileTypes);
        EXPECT_EQ(fileTypes[0].FTRType, row.type);
    }
}

TEST(TQZCountFPRulesTest, FileTypesRelateByTheirFirstDataElement) {
    std::vector<TFTR> fileTypes = {fileType(1, 1, "NAME;CITY;"), fileType(2, 1, "NAME;ZIP;"),
                                   fileType(3, 1, "CITY;NAME;"), fileType(4, 1, ""),
                                   fileType(5, 1, "NAMES;"),     fileType(6, 1, "NAME;")};
    TQZCountFP::RelateFTRs(fileTypes);
    EXPECT_EQ(fileTypes[0].RelatedFTRs, "2.1;6.1;");
    EXPECT_EQ(fileTypes[1].RelatedFTRs, "1.1;6.1;");
    EXPECT_EQ(fileTypes[2].RelatedFTRs, ""); // shares later elements only
    EXPECT_EQ(fileTypes[3].RelatedFTRs, ""); // no data elements
    EXPECT_EQ(fileTypes[4].RelatedFTRs, ""); // "NAMES" is not "NAME"
    EXPECT_EQ(fileTypes[5].RelatedFTRs, "1.1;2.1;");
}

// The limit counts characters and not bytes: "ÄBCDEF" has six characters but takes seven bytes in
// UTF-8, and it is kept. The seven-letter name is dropped under 20550 and kept under the other two
// languages, and an empty name passes.
TEST(TQZCountFPRulesTest, NaturalStartPointsLongerThanSixCharactersAreDropped) {
    const struct {
        std::int32_t language;
        const char* name;
        bool kept;
    } cases[] = {
        {20550, "ABCDEF", true},  {20550, "ABCDEFG", false}, {20550, "ÄBCDEF", true},
        {30360, "ABCDEFG", true}, {20500, "ABCDEFG", true},  {20550, "", true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TLogicalTransactions t;
        t.LanguageID = row.language;
        t.EntryName = row.name;
        EXPECT_EQ(TQZCountFP::StartPointInUse(t), row.kept);
    }
}

// The other languages, 0 included, get an empty word and do not fall back to one of the two.
TEST(TQZCountFPRulesTest, MessageWordsOfNaturalAndCSharpOnly) {
    EXPECT_EQ(TQZCountFP::MessageWord(20550), "MESSAGE");
    EXPECT_EQ(TQZCountFP::MessageWord(30360), "MSGBOX");
    for (std::int32_t other : {20500, 30350, 30370, 0})
        EXPECT_EQ(TQZCountFP::MessageWord(other), "") << other;
}

} // namespace
