// Saving a scanned file into a real SQLite source database and reading the rows
// back, and the dump written when a save fails.

#include "SavingLanguage.h"
#include "ScanDriver.h"

#include <core/TQZDataAccessInterface.h>

#include <platform/ClassRegistry.h>
#include <platform/Exception.h>
#include <platform/Package.h>

#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>

namespace {

using coretests::SavingLanguage;
using coretests::ScanDriver;
using Row = std::map<std::string, std::string>;

// Each test gets its own SQLite file in its own temporary folder, with one committed QZFILE row
// whose number is in fileID. The tests scan source through a ScanDriver into lang, let SaveToDB
// write lang's tables under that number, and read the rows back with select().
class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = platform::ClassRegistry::instance().create<TQZDataAccessInterface, QObject*>(
            "TQZOLEucDB", &owner);
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on with a
        // null db.
        ASSERT_NE(db, nullptr);
        db->Connect("Provider=SQLite;Data Source=" + folder.file("source.db"));
        db->QZFILE_Append(lang.LanguageID, 1, 2, 3, "/src/app", "Main.tst", 1, 2);
        db->Commit(true, false);
        fileID = db->LastFileID;
    }

    // Scans the source and saves as the loader does: after a flush request or an
    // object end, and with both flags at the end of the file.
    void scanAndSave(const std::string& source) {
        ScanDriver driver(lang);
        // The first flag says whether the file is complete, the second whether an object has just
        // ended. While rows are still being scanned the file is not complete, so only the second
        // one varies.
        driver.onSave = [this](bool objectEnded) { lang.SaveToDB(false, objectEnded); };
        driver.start("/src/app/Main.tst", db.get(), fileID);
        driver.rows(source);
        includes = driver.includes;
        lang.SaveToDB(true, true);
    }

    // Reads the named fields as text, so numbers are compared as strings such as "1000". No order
    // is asked for; callers that need one sort the rows or key a map with them. When nothing
    // matches, SelectBegin returns false and the result is empty.
    std::vector<Row> select(const std::string& tableName, const std::vector<std::string>& fields,
                            const std::string& where = "") {
        std::vector<Row> rows;
        const std::int32_t table = db->GetTable(tableName);
        if (db->SelectBegin(table, where)) {
            // SelectBegin already stands on the first row, so a row is read before SelectNext
            // moves on; a plain while loop over SelectNext would lose the first one.
            do {
                Row row;
                for (const std::string& field : fields)
                    row[field] = db->GetFieldValue(table, db->GetField(table, field)).toString();
                rows.push_back(row);
            } while (db->SelectNext(table));
        }
        return rows;
    }

    // Members are destroyed in reverse order: lang and db go first, then the owner and the opened
    // package, and the folder with the database file last. Moving db further up would let it
    // outlive what it uses.
    testsupport::TempFolder folder;
    platform::Package package =
        platform::Package::open(std::string(VN_BIN_DIR) + "/QZLIB0220uc.so");
    QObject owner;
    std::unique_ptr<TQZDataAccessInterface> db;
    SavingLanguage lang;
    std::int32_t fileID = 0;
    std::vector<std::string> includes;
};

// Ten rows, as the last has no line break behind it. The checks refer to them by number: row 1
// holds the include, row 3 a comment in front of the entry of row 4, row 5 the only assignment and
// row 6 the only call. A row added or moved shifts these numbers.
const char* const kFixture = "include util;\n"
                             "class Alpha\n"
                             "// adds two numbers\n"
                             "function add[int a, string b]\n"
                             "x = 5;\n"
                             "log(a);\n"
                             "endfunction\n"
                             "endclass\n"
                             "class Beta\n"
                             "endclass";

TEST_F(SaveTest, TheFixtureReachesEveryTable) {
    lang.LoadIncludedFiles = true;
    scanAndSave(kFixture);
    EXPECT_EQ(includes, std::vector<std::string>{"util"});

    const std::string ofFile = "QZFileID = " + std::to_string(fileID);
    std::vector<Row> objects = select("QZOBJECT", {"QZObjectID", "QZObjectName",
                                                   "QZObjectIdentifier", "QZLanguageID"}, ofFile);
    ASSERT_EQ(objects.size(), 2u);
    std::map<std::string, std::string> names;
    for (const Row& o : objects) {
        names[o.at("QZObjectID")] = o.at("QZObjectName");
        EXPECT_EQ(o.at("QZObjectName"), o.at("QZObjectIdentifier"));
        EXPECT_EQ(o.at("QZLanguageID"), "39999");
    }
    // Object numbers go up by 1000 in the order of declaration, and the names are stored in upper
    // case.
    EXPECT_EQ(names, (std::map<std::string, std::string>{{"1000", "ALPHA"}, {"2000", "BETA"}}));

    std::vector<Row> entries = select("QZENTRY", {"QZObjectID", "QZEntryID", "QZEntryName",
                                                  "QZObjectIdentifier", "QZParameterTypes"},
                                      ofFile);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].at("QZObjectID"), "1000");
    EXPECT_EQ(entries[0].at("QZEntryID"), "1000");
    EXPECT_EQ(platform::upperCase(entries[0].at("QZEntryName")), "ADD");
    EXPECT_EQ(platform::upperCase(entries[0].at("QZObjectIdentifier")), "ALPHA");
    EXPECT_EQ(entries[0].at("QZParameterTypes"), "INT,STRING");

    std::vector<Row> rows =
        select("QZROW", {"QZSequentialRowID", "QZCall", "QZRow", "QZObjectID"}, ofFile);
    ASSERT_EQ(rows.size(), 10u);
    std::map<int, Row> byLine;
    for (const Row& r : rows)
        byLine[std::stoi(r.at("QZSequentialRowID"))] = r;
    // QZCall is "0" for a row without a call. Of the ten rows only log(a); in row 6 has another
    // value, and which one it is stays open.
    for (int line = 1; line <= 10; ++line) {
        SCOPED_TRACE(line);
        // operator[] would add an empty row for a missing number, so its presence is asserted
        // before the fields are read.
        ASSERT_TRUE(byLine.count(line));
        EXPECT_EQ(byLine[line].at("QZCall") != "0", line == 6) << byLine[line].at("QZCall");
    }
    EXPECT_EQ(byLine[6].at("QZRow"), "log(a);");
    EXPECT_EQ(byLine[6].at("QZObjectID"), "1000");

    std::vector<Row> words = select("QZWORD", {"QZWord", "QZWordType", "QZStatementID",
                                               "QZWordID", "QZSequentialRowID", "QZObjectID"},
                                    ofFile);
    // Statement number first and word number second restore the order of the source. Both become
    // integers, because as text 10000 would come before 2000.
    std::map<std::pair<int, int>, Row> ordered;
    for (const Row& w : words)
        ordered[{std::stoi(w.at("QZStatementID")), std::stoi(w.at("QZWordID"))}] = w;
    std::string tokens;
    for (const auto& [key, w] : ordered)
        tokens += w.at("QZWord") + "|";
    EXPECT_EQ(platform::upperCase(tokens),
              "INCLUDE|UTIL|;|CLASS|ALPHA|//|ADDS|TWO|NUMBERS|FUNCTION|ADD|[|INT|A|,|STRING|B|]|"
              "X|=|5|;|LOG|(|A|)|;|ENDFUNCTION|ENDCLASS|CLASS|BETA|ENDCLASS|");
    // Finds a word by text and row, as the text alone is not unique: A stands in rows 4 and 6.
    // Without a match it records a failure and returns an empty Row, on which the caller's at()
    // then throws.
    auto wordRow = [&](const std::string& text, int line) {
        for (const auto& [key, w] : ordered)
            if (platform::upperCase(w.at("QZWord")) == text &&
                w.at("QZSequentialRowID") == std::to_string(line))
                return w;
        ADD_FAILURE() << "no word " << text << " in row " << line;
        return Row{};
    };
    EXPECT_EQ(wordRow("UTIL", 1).at("QZWordType"), std::to_string(wtIncludeName));
    EXPECT_EQ(wordRow("X", 5).at("QZWordType"), std::to_string(wtVariableUse));
    EXPECT_EQ(wordRow("5", 5).at("QZWordType"), std::to_string(wtHardcodedValue));
    EXPECT_EQ(wordRow("LOG", 6).at("QZWordType"), std::to_string(kCallTarget));
    EXPECT_EQ(wordRow("A", 6).at("QZWordType"), std::to_string(wtVariableUse));
    // The comment above the entry belongs to it.
    EXPECT_EQ(wordRow("ADDS", 3).at("QZObjectID"), "1000");

    // The assignment in row 5 gives the only link. The word x holds it, and the From fields point
    // at the 5 that x takes its value from. The expected numbers come from the saved words, so
    // they do not depend on how statements are numbered.
    std::vector<Row> flows = select("QZDATAFLOW", {"QZStatementID", "QZWordID", "QZFromFileID",
                                                   "QZFromStatementID", "QZFromWordID"},
                                    ofFile);
    ASSERT_EQ(flows.size(), 1u);
    const Row x = wordRow("X", 5);
    const Row five = wordRow("5", 5);
    EXPECT_EQ(flows[0].at("QZStatementID"), x.at("QZStatementID"));
    EXPECT_EQ(flows[0].at("QZWordID"), x.at("QZWordID"));
    EXPECT_EQ(flows[0].at("QZFromFileID"), std::to_string(fileID));
    EXPECT_EQ(flows[0].at("QZFromStatementID"), five.at("QZStatementID"));
    EXPECT_EQ(flows[0].at("QZFromWordID"), five.at("QZWordID"));

    // Everything written was emptied.
    EXPECT_TRUE(lang.Objects.empty());
    EXPECT_TRUE(lang.Entries.empty());
    EXPECT_TRUE(lang.Words.empty());
    EXPECT_TRUE(lang.Rows.empty());
    EXPECT_TRUE(lang.DataFlowLinks.empty());
}

// With nested objects on, the second class Alpha uses up the number 2000 but leaves no row, which
// is why Beta is found under 3000.
TEST_F(SaveTest, ASecondDeclarationOfANestedObjectIsSavedOnce) {
    lang.NestedObjects = true;
    scanAndSave("class Alpha\nendclass\nclass Alpha\nendclass\nclass Beta\nendclass");
    std::vector<Row> objects =
        select("QZOBJECT", {"QZObjectID", "QZObjectName"}, "QZFileID = " + std::to_string(fileID));
    std::map<std::string, std::string> names;
    for (const Row& o : objects)
        names[o.at("QZObjectID")] = o.at("QZObjectName");
    EXPECT_EQ(names, (std::map<std::string, std::string>{{"1000", "ALPHA"}, {"3000", "BETA"}}));
}

// A class word with no name behind it still gives an object row. The text that replaces both names
// begins with a blank.
TEST_F(SaveTest, AnObjectWithoutIdentifierIsSavedAsAParseError) {
    scanAndSave("class\nendclass");
    std::vector<Row> objects = select("QZOBJECT", {"QZObjectName", "QZObjectIdentifier"},
                                      "QZFileID = " + std::to_string(fileID));
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].at("QZObjectName"), " PARSE ERROR IN FILE!");
    EXPECT_EQ(objects[0].at("QZObjectIdentifier"), " PARSE ERROR IN FILE!");
}

// The two rows hold 10 and 70 words, 80 in all. The newest 50 would start at w21, in the middle of
// the second row, so the cut moves back to the start of that row: 10 words are written and 70 stay
// in memory.
TEST_F(SaveTest, AFlushKeepsTheNewest50WordsWithTheRestOfTheirRow) {
    ScanDriver driver(lang);
    driver.start("/src/app/Main.tst", db.get(), fileID);
    std::string first, second;
    for (int k = 1; k <= 10; ++k)
        first += "a" + std::to_string(k) + " ";
    for (int k = 1; k <= 70; ++k)
        second += "w" + std::to_string(k) + " ";
    driver.row(first);
    driver.row(second);
    lang.SaveToDB(false, false);

    // The newest 50 words begin inside the second row, which stays whole: a
    // row belongs to one item, and its words may still move into the next.
    const std::string ofFile = "QZFileID = " + std::to_string(fileID);
    std::vector<Row> words = select("QZWORD", {"QZWord", "QZWordID"}, ofFile);
    ASSERT_EQ(words.size(), 10u);
    std::map<int, std::string> byID;
    for (const Row& w : words)
        byID[std::stoi(w.at("QZWordID"))] = w.at("QZWord");
    EXPECT_EQ(byID.begin()->second, "A1");
    EXPECT_EQ(byID.rbegin()->second, "A10");
    ASSERT_EQ(lang.Words.size(), 70u);
    EXPECT_EQ(lang.Words.front().Word, "w1");
    // The second row waits for its words.
    EXPECT_EQ(select("QZROW", {"QZRow"}, ofFile).size(), 1u);
    EXPECT_EQ(lang.Rows.size(), 1u);

    // This row adds print and the semicolon, so the final save brings the totals to 10 + 70 + 2 =
    // 82 words and 3 rows.
    driver.row("print;");
    lang.SaveToDB(true, true);
    EXPECT_EQ(select("QZWORD", {"QZWord"}, ofFile).size(), 82u);
    EXPECT_EQ(select("QZROW", {"QZRow"}, ofFile).size(), 3u);
}

// Two connections share one database file: db writes while other looks on. What a flush writes
// must be readable through db but not through other until the save with both flags has completed
// the file.
TEST_F(SaveTest, AFileBecomesVisibleToOtherConnectionsOnlyWhenItIsComplete) {
    QObject otherOwner;
    std::unique_ptr<TQZDataAccessInterface> other =
        platform::ClassRegistry::instance().create<TQZDataAccessInterface, QObject*>(
            "TQZOLEucDB", &otherOwner);
    other->Connect("Provider=SQLite;Data Source=" + folder.file("source.db"));
    const std::int32_t words = other->GetTable("QZWORD");
    const std::string ofFile = "QZFileID = " + std::to_string(fileID);

    ScanDriver driver(lang);
    driver.start("/src/app/Main.tst", db.get(), fileID);
    for (int k = 0; k < 120; ++k)
        driver.row("print x" + std::to_string(k) + ";");
    lang.SaveToDB(false, false);
    ASSERT_FALSE(select("QZWORD", {"QZWord"}, ofFile).empty()); // the flush wrote words
    // A load broken off here leaves nothing of the file behind.
    EXPECT_FALSE(other->SelectBegin(words, ofFile));
    // Ends the read that the query above began on this connection, so that it neither stands in
    // the writer's way nor goes on showing an old state of the database.
    other->Commit(true, false);

    lang.SaveToDB(true, true);
    ASSERT_TRUE(other->SelectBegin(words, ofFile));
    std::size_t seen = 1;
    while (other->SelectNext(words))
        ++seen;
    EXPECT_EQ(seen, select("QZWORD", {"QZWord"}, ofFile).size());
}

// Thirty words lie within the newest 50 that a flush holds back, so neither words nor rows are
// written before the final save.
TEST_F(SaveTest, AFlushOfFewWordsWritesNothing) {
    ScanDriver driver(lang);
    driver.start("/src/app/Main.tst", db.get(), fileID);
    for (int k = 0; k < 30; ++k)
        driver.row("print");
    lang.SaveToDB(false, false);
    const std::string ofFile = "QZFileID = " + std::to_string(fileID);
    EXPECT_TRUE(select("QZWORD", {"QZWord"}, ofFile).empty());
    EXPECT_TRUE(select("QZROW", {"QZRow"}, ofFile).empty());
    lang.SaveToDB(true, true);
    EXPECT_EQ(select("QZWORD", {"QZWord"}, ofFile).size(), 30u);
    EXPECT_EQ(select("QZROW", {"QZRow"}, ofFile).size(), 30u);
}

// The included file is scanned and saved first, so that its class Util and the field count are in
// the database when Main.tst includes util and declares the same class.
TEST_F(SaveTest, AnObjectOfAnIncludedFileComesWithItsFields) {
    db->QZFILE_Append(lang.LanguageID, 1, 2, 3, "/src/app", "util", 1, 2);
    db->Commit(true, false);
    const std::int32_t utilID = db->LastFileID;
    {
        ScanDriver driver(lang);
        driver.start("/src/app/util", db.get(), utilID);
        driver.rows("class Util\nint count;\nendclass");
        lang.SaveToDB(true, true);
    }
    lang.NestedObjects = true;
    lang.LoadIncludedFiles = true;
    ScanDriver driver(lang);
    driver.start("/src/app/Main.tst", db.get(), fileID);
    driver.rows("include util;\nclass Util\nendclass");
    ASSERT_EQ(lang.Objects.size(), 1u);
    EXPECT_EQ(lang.Objects[0].ObjectID, 1000);
    // Main.tst spells the name Util, so the upper case shows that it was taken from the saved
    // rows. COUNT and INT do not occur in Main.tst at all.
    EXPECT_EQ(lang.Objects[0].ObjectIdentifier, "UTIL");
    ASSERT_EQ(lang.Variables.size(), 1u);
    EXPECT_EQ(lang.Variables[0].Name, "COUNT");
    EXPECT_EQ(lang.Variables[0].Type, "INT");
    EXPECT_EQ(lang.Variables[0].ObjectID, 1000);
    lang.SaveToDB(true, true);
    // The query uses utilID: saving Main.tst also marks the object row that belongs to the
    // included file.
    std::vector<Row> marked =
        select("QZOBJECT", {"QZIcon"}, "QZFileID = " + std::to_string(utilID));
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].at("QZIcon"), "-1");
}

// The object is first saved with one file and then declared in the scan of another that has no
// include of its own. The icon -1 is the same mark that an object known from an included file gets
// in the database.
TEST_F(SaveTest, AnObjectOfAFileThatIncludesThisOneIsFound) {
    db->QZFILE_Append(lang.LanguageID, 1, 2, 3, "/src/app", "util", 1, 2);
    db->Commit(true, false);
    const std::int32_t utilID = db->LastFileID;
    // Main.tst includes util and declares Util.
    scanAndSave("include Main;\nclass Util\nendclass");
    lang.NestedObjects = true;
    lang.LoadIncludedFiles = true;
    ScanDriver driver(lang);
    driver.start("/src/app/Main", db.get(), utilID);
    driver.rows("class Util");
    ASSERT_EQ(lang.Objects.size(), 1u);
    EXPECT_EQ(lang.Objects[0].Icon, -1);
    // A start value that differs from the expected index, so the last check passes only if a call
    // has really set it to 0.
    std::int32_t index = -5;
    EXPECT_FALSE(lang.CheckObjectDeclarationInOtherFile("Nothing", 0, index));
    EXPECT_TRUE(lang.CheckObjectDeclarationInOtherFile("Util", 0, index));
    EXPECT_EQ(index, 0);
}

TEST_F(SaveTest, EachDataFlowLinkIsWrittenOnce) {
    // The row that ends an entry or object checks its last words again; an
    // assignment among them must not give its link twice.
    struct Case {
        const char* name;
        const char* source;
        std::vector<std::string> links; // "statement/word<-statement/word"
    };
    // In the first source the assignment is in row 3, hence statement 3000, where x is word 1000,
    // the equals sign 2000 and 5 is 3000. The link is therefore 3000/1000<-3000/3000. The third
    // source has its assignment in row 2, hence 2000.
    const Case cases[] = {
        {"words after the entry end on its row",
         "class A\nfunction f\nx = 5 endfunction y z\n"
         "endclass",
         {"3000/1000<-3000/3000"}},
        {"a row after the entry end",
         "class A\nfunction f\nx = 5 endfunction\ny\nendclass",
         {"3000/1000<-3000/3000"}},
        {"a row after the object end", "class A\nx = 5 endclass\nz", {"2000/1000<-2000/3000"}},
        {"two assignments before the end",
         "class A\nfunction f\nx = 5\ny = 6 endfunction z\nendclass",
         {"3000/1000<-3000/3000", "4000/1000<-4000/3000"}},
        {"an assignment at the end of the file",
         "class A\nfunction f\nx = 5",
         {"3000/1000<-3000/3000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file of its own for each case, scanned and saved as the loader does.
        db->QZFILE_Append(lang.LanguageID, 1, 2, 3, "/src/app", std::string(c.name) + ".tst", 1, 2);
        db->Commit(true, false);
        const std::int32_t file = db->LastFileID;
        // A new language object for each case leaves no table filled by the previous source. The
        // database is shared, and the file number tells the cases apart.
        SavingLanguage language;
        ScanDriver driver(language);
        driver.onSave = [&language](bool objectEnded) { language.SaveToDB(false, objectEnded); };
        driver.start("/src/app/case.tst", db.get(), file);
        driver.rows(c.source);
        language.SaveToDB(true, true);
        std::vector<std::string> links;
        for (const Row& r : select(
                 "QZDATAFLOW", {"QZStatementID", "QZWordID", "QZFromStatementID", "QZFromWordID"},
                 "QZFileID = " + std::to_string(file)))
            links.push_back(r.at("QZStatementID") + "/" + r.at("QZWordID") + "<-" +
                            r.at("QZFromStatementID") + "/" + r.at("QZFromWordID"));
        // The links are sorted because the query promises no order. The vector keeps duplicates,
        // so a link written twice fails the comparison.
        std::sort(links.begin(), links.end());
        EXPECT_EQ(links, c.links);
    }
}

TEST_F(SaveTest, AHalfLinkWaitsForItsOtherWordAndIsDroppedAtTheEnd) {
    ScanDriver driver(lang);
    driver.start("/src/app/Main.tst", db.get(), fileID);
    // The first link is complete: word 1000 of statement 1000 takes its value from word 3000. In
    // the second both From numbers are 0, so its source is still unknown.
    lang.DataFlowLinks = {{1000, 1000, 1000, 3000}, {2000, 1000, 0, 0}};
    lang.SaveToDB(false, false);
    const std::string ofFile = "QZFileID = " + std::to_string(fileID);
    std::vector<Row> flows = select("QZDATAFLOW", {"QZWordID", "QZFromWordID"}, ofFile);
    ASSERT_EQ(flows.size(), 1u);
    EXPECT_EQ(flows[0].at("QZFromWordID"), "3000");
    ASSERT_EQ(lang.DataFlowLinks.size(), 1u);
    EXPECT_EQ(lang.DataFlowLinks[0].StatementID, 2000);
    // No further word can complete the half link once the file has ended, so it goes without
    // leaving a row: the count stays at 1 and the list is empty.
    lang.SaveToDB(true, true);
    EXPECT_EQ(select("QZDATAFLOW", {"QZWordID"}, ofFile).size(), 1u);
    EXPECT_TRUE(lang.DataFlowLinks.empty());
}

// A line break at the very end of the text gives no empty last line, so back() is the last line
// written and size() counts the lines of the dump.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

TEST(SaveFailure, AFailedSaveWritesTheDumpAndKeepsTheTables) {
    testsupport::TempFolder folder;
    platform::Package package =
        platform::Package::open(std::string(VN_BIN_DIR) + "/QZLIB0220uc.so");
    QObject owner;
    // Never connected: every append fails.
    std::unique_ptr<TQZDataAccessInterface> db =
        platform::ClassRegistry::instance().create<TQZDataAccessInterface, QObject*>(
            "TQZOLEucDB", &owner);
    SavingLanguage lang(folder.path() + "/");
    ScanDriver driver(lang);
    driver.start("/src/app/Main.tst", db.get(), 12);
    driver.rows("class Alpha\nfunction f[int a]\nlog(a);");
    try {
        lang.SaveToDB(true, false);
        FAIL() << "the save did not fail";
    } catch (const platform::Exception& e) {
        const std::string text = e.what();
        EXPECT_TRUE(text.starts_with("TQZLanguageDefinitionsInterface.SaveToDB: ")) << text;
    }
    EXPECT_EQ(lang.Objects.size(), 1u);
    EXPECT_EQ(lang.Entries.size(), 1u);
    ASSERT_TRUE(folder.exists("ErrorDump_Main.tst_12.txt"));
    const std::vector<std::string> dump =
        lines(testsupport::TempFolder::readFile(folder.file("ErrorDump_Main.tst_12.txt")));
    // A heading stands even when its table is empty, as for Packages. Record lines begin with file
    // and object number, and names keep the spelling of the source. In row and word lines entry
    // and statement follow, so 12:1000:1000:3000 is the third row, inside the entry.
    const std::vector<std::string> expectedStart = {
        "Dump for File: /src/app/Main.tst",
        "At EOF",
        "Language: 39999 Test",
        "Packages:",
        "Objects:",
        "12:1000:Alpha:Alpha::: : :",
        "Entrys:",
        "12:1000:1000:f:Alpha::int",
        "Rows:",
        "12:1000:0:1000:class Alpha:0",
        "12:1000:1000:2000:function f[int a]:0",
        "12:1000:1000:3000:log(a);:0",
        "Words:",
        "12:1000:0:1000:1000:2:2:1:class:600:",
        "12:1000:0:1000:2000:2:2:1:Alpha:408:"};
    ASSERT_GE(dump.size(), expectedStart.size());
    for (std::size_t k = 0; k < expectedStart.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(dump[k], expectedStart[k]);
    }
    // One line per word follows.
    EXPECT_EQ(dump.size(), expectedStart.size() - 2 + lang.Words.size());
    // The source has 13 words, two of which are in expectedStart already, so the dump has 15 - 2 +
    // 13 = 26 lines. The last is the semicolon, word 5000 of statement 3000, with type 2.
    EXPECT_EQ(dump.back(), "12:1000:1000:3000:5000:11:3:2:;:2:");
}

TEST(SaveFailure, TheFlagsChooseTheDumpHeader) {
    struct Case {
        bool fileComplete;
        bool objectsComplete;
        std::vector<std::string> header;
    };
    const std::vector<Case> cases = {{true, false, {"At EOF"}},
                                     {false, true, {"At ObjectEnd"}},
                                     {true, true, {"At EOF", "At ObjectEnd"}},
                                     {false, false, {"At TransactionsLimit"}}};
    testsupport::TempFolder folder;
    SavingLanguage lang(folder.path() + "/");
    ScanDriver driver(lang);
    // The data access is null: DumpAtError has to work from the tables in memory alone.
    driver.start("/src/app/Other.tst", nullptr, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header.front());
        // Every round writes to the same file name while the checks count from the first line, so
        // a dump must replace the one before it.
        lang.DumpAtError(c.fileComplete, c.objectsComplete);
        const std::vector<std::string> dump =
            lines(testsupport::TempFolder::readFile(folder.file("ErrorDump_Other.tst_3.txt")));
        ASSERT_GE(dump.size(), c.header.size() + 2);
        EXPECT_EQ(dump[0], "Dump for File: /src/app/Other.tst");
        for (std::size_t k = 0; k < c.header.size(); ++k)
            EXPECT_EQ(dump[k + 1], c.header[k]);
        EXPECT_EQ(dump[c.header.size() + 1], "Language: 39999 Test");
    }
}

// The folder does not exist, so the dump cannot be written, and the caller must get the exception
// instead of a silent loss.
TEST(SaveFailure, AnUnwritableDumpPassesOn) {
    SavingLanguage lang("/nonexistent/folder/");
    ScanDriver driver(lang);
    driver.start();
    EXPECT_THROW(lang.DumpAtError(true, false), platform::Exception);
}

} // namespace
