// The query document codec without a window: the bytes it writes, the line
// ends it reads, the escapes of values, the round trip of every part, the
// window name a file gives, and one message per corrupt document.

#include <query/QueryDocument.h>
#include <query/QueryResult.h>

#include <platform/AtomicFile.h>
#include <platform/Exception.h>

#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using query::DocumentCriteriaRow;
using query::QueryDocument;

// Window "Query [1]" on DEMO, one FIND row (attribute 0, operator 1, value
// CUSTOMER), the untouched IN row, no SQL, default options, no search run.
QueryDocument example() {
    // Members not set here keep the defaults of QueryDocument, so the tests that compare with
    // kExampleLines also pin those defaults.
    QueryDocument doc;
    doc.WindowName = "Query [1]";
    doc.Database = "DEMO";
    doc.FindRows = {{false, 0, 1, "CUSTOMER"}};
    doc.InRows = {{false, -1, -1, ""}};
    return doc;
}

// The number before the FIND rows is the index of the last row, so "0" announces one row. A
// criteria line holds the join flag, attribute, operator and value, with -1 for a choice not made.
const std::vector<std::string> kExampleLines = {
    "Query [1]", "", "", "DEMO", "Statements", "0", "0,0,1,CUSTOMER", "0", "0,-1,-1,", "-1",
    "0",         "-1", "0"};

// Puts the line end after the last line too, as write() does; joining only between lines would
// make the byte comparisons fail.
std::string joined(const std::vector<std::string>& lines, const std::string& end) {
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

// The result ends with a slash, so callers append a relative name directly.
std::string documentsFolder() {
    return std::string(VN_SOURCE_DIR) + "/query/tests/documents/";
}

TEST(QueryDocumentTest, WritesTheThirteenLineExampleWithLfCrAfterEveryLine) {
    EXPECT_EQ(example().write(), joined(kExampleLines, "\n\r"));
}

TEST(QueryDocumentTest, ReadsEveryKindOfLineEnd) {
    struct Case {
        const char* name;
        const char* end;
    };
    // Lines two and three of the example are empty, so line ends stand next to each other. The
    // reader has to pair them from the left: "\r\n\r\n" is two ends, and so is "\n\n". Taking a
    // pair as two ends would add empty lines and shift every later field.
    const Case cases[] = {{"lf-cr", "\n\r"}, {"cr-lf", "\r\n"}, {"lf", "\n"}, {"cr", "\r"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QueryDocument doc = QueryDocument::read(joined(kExampleLines, c.end));
        EXPECT_EQ(doc.WindowName, "Query [1]");
        EXPECT_EQ(doc.Database, "DEMO");
        EXPECT_TRUE(doc.Statements);
        ASSERT_EQ(doc.FindRows.size(), 1u);
        EXPECT_EQ(doc.FindRows[0].Attribute, 0);
        EXPECT_EQ(doc.FindRows[0].Operator, 1);
        EXPECT_EQ(doc.FindRows[0].Value, "CUSTOMER");
        ASSERT_EQ(doc.InRows.size(), 1u);
        EXPECT_EQ(doc.InRows[0].Attribute, -1);
        EXPECT_EQ(doc.InRows[0].Value, "");
        EXPECT_TRUE(doc.SqlLines.empty());
        EXPECT_FALSE(doc.CaseSensitive);
        EXPECT_TRUE(doc.CountHits);
        EXPECT_FALSE(doc.ResultPresent);
        EXPECT_FALSE(doc.Track);
        // Written again, it is the document the program writes.
        EXPECT_EQ(doc.write(), joined(kExampleLines, "\n\r"));
    }
}

TEST(QueryDocumentTest, EscapesTheFourCharactersAndLeavesOtherBackslashes) {
    struct Case {
        const char* name;
        std::string value;
        std::string line;
    };
    // The literals double each backslash for C++. In "backslash-before-n" the value is a backslash
    // and an n, written as two backslashes and an n. Decoding must consume the two backslashes
    // together, or the second one and the n would turn into a line feed.
    const Case cases[] = {
        {"tab", "a\tb", "a\\tb"},
        {"cr-lf", "a\r\nb", "a\\r\\nb"},
        {"backslash", "C:\\Docs", "C:\\\\Docs"},
        {"backslash-before-n", "\\n", "\\\\n"},
        {"plain", "if a, b", "if a, b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(query::encodeValue(c.value), c.line);
        EXPECT_EQ(query::decodeValue(c.line), c.value);
    }
    // A document written by hand keeps a backslash that starts no escape.
    EXPECT_EQ(query::decodeValue("C:\\Docs\\x\\"), "C:\\Docs\\x\\");
}

TEST(QueryDocumentTest, EveryPartRoundTrips) {
    QueryDocument doc;
    doc.WindowName = "Orders on PROD";
    doc.Database = "PROD";
    // The third row uses 16 and 4, the highest attribute and operator the reader accepts, and the
    // second one a tab that has to be escaped.
    doc.FindRows = {{false, 3, 0, "A,B"}, {true, 9, 1, "x\ty"}, {false, 16, 4, ""}};
    doc.InRows = {{false, 6, 0, "RUN"}, {true, 4, 0, "C:\\src"}};
    // The empty line in the middle must survive, as must the tab inside the last one.
    doc.SqlLines = {"SELECT 1", "", "-- a\tb"};
    // Both options are set against their defaults, so a value that was not written or not read
    // shows up.
    doc.CaseSensitive = true;
    doc.CountHits = false;
    doc.ResultPresent = true;
    doc.HiddenColumns = {"System", "Computer"};
    // A result row needs one field per result column. Tabs end the fields in the file, so the tab,
    // backslash and line end inside field 5 come back only if they are escaped.
    std::vector<std::string> row(query::resultColumns().size());
    row[0] = "SYS";
    row[5] = "\tIF #A = 'x\\y'\r\n";
    row[7] = "12";
    row[13] = "10001";
    // The second row has only empty fields and must still come back as a row of full width.
    doc.ResultRows = {row, std::vector<std::string>(query::resultColumns().size())};
    query::DocumentTrack track;
    track.InCaption = " In Entry Track MAIN - SCALE Execution Order: ";
    track.OrderLabel = "Order by: Entry in Track, Statement (Execution Order)";
    track.IncludeRules = true;
    track.Indent = true;
    // The parent text of the second item repeats the first, sixth and seventh arguments of the
    // first item: 1, 1000 and 1000.
    track.Items = {{TQZItem(1, 2, 3, 4, 0, 1000, 1000, 0, 0), "MAIN", 1, ""},
                   {TQZItem(1, 2, 3, 4, 0, 2000, 1000, 0, 0), "CALC", 2, "1;1000;1000"}};
    doc.Track = track;

    const QueryDocument back = QueryDocument::read(doc.write());
    EXPECT_EQ(back.WindowName, doc.WindowName);
    EXPECT_EQ(back.Database, doc.Database);
    ASSERT_EQ(back.FindRows.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.FindRows[i].JoinedByAnd, doc.FindRows[i].JoinedByAnd);
        EXPECT_EQ(back.FindRows[i].Attribute, doc.FindRows[i].Attribute);
        EXPECT_EQ(back.FindRows[i].Operator, doc.FindRows[i].Operator);
        EXPECT_EQ(back.FindRows[i].Value, doc.FindRows[i].Value);
    }
    ASSERT_EQ(back.InRows.size(), 2u);
    EXPECT_EQ(back.InRows[1].Value, "C:\\src");
    EXPECT_EQ(back.SqlLines, doc.SqlLines);
    EXPECT_TRUE(back.CaseSensitive);
    EXPECT_FALSE(back.CountHits);
    EXPECT_EQ(back.HiddenColumns, doc.HiddenColumns);
    EXPECT_EQ(back.ResultRows, doc.ResultRows);
    ASSERT_TRUE(back.Track);
    EXPECT_EQ(back.Track->InCaption, track.InCaption);
    EXPECT_EQ(back.Track->OrderLabel, track.OrderLabel);
    EXPECT_TRUE(back.Track->IncludeRules);
    EXPECT_TRUE(back.Track->Indent);
    ASSERT_EQ(back.Track->Items.size(), 2u);
    // The item ID lists all nine arguments in order, so this one comparison covers the whole item.
    EXPECT_EQ(back.Track->Items[1].Item.GetItemID(), "1:2:3:4:0:2000:1000:0:0");
    EXPECT_EQ(back.Track->Items[1].Text, "CALC");
    EXPECT_EQ(back.Track->Items[1].Level, 2);
    EXPECT_EQ(back.Track->Items[1].ParentText, "1;1000;1000");
}

TEST(QueryDocumentTest, TheValueWithCommasIsTheRestOfTheLine) {
    QueryDocument doc = example();
    doc.FindRows = {{false, 3, 0, "A,B"}};
    const std::string text = doc.write();
    // Commas in a value are not escaped: the first three separate the fields and the rest of the
    // line is the value.
    EXPECT_NE(text.find("\n\r0,3,0,A,B\n\r"), std::string::npos);
    EXPECT_EQ(QueryDocument::read(text).FindRows.at(0).Value, "A,B");
}

TEST(QueryDocumentTest, AMissingFieldIsEmptyNotTheLineBefore) {
    std::vector<std::string> lines = kExampleLines;
    // Raises the last row index to 1, so that the line inserted below is read as a second FIND row
    // and not as the start of the IN rows.
    lines[5] = "1";
    lines.insert(lines.begin() + 7, "-1,5");
    const QueryDocument doc = QueryDocument::read(joined(lines, "\n\r"));
    ASSERT_EQ(doc.FindRows.size(), 2u);
    EXPECT_TRUE(doc.FindRows[1].JoinedByAnd);
    EXPECT_EQ(doc.FindRows[1].Attribute, 5);
    // The short line ends after the attribute, so the operator is -1 and the value empty; carrying
    // over the row before would give 1 and CUSTOMER.
    EXPECT_EQ(doc.FindRows[1].Operator, -1);
    EXPECT_EQ(doc.FindRows[1].Value, "");
}

TEST(QueryDocumentTest, ASqlReportKeepsItsRowsInTheFileOnly) {
    QueryDocument doc = example();
    doc.Statements = false;
    doc.ResultPresent = true;
    doc.HiddenColumns = {};
    // Report rows have the columns of their own SQL, here a single one, so the fixed width of a
    // statements result does not apply.
    doc.ResultRows = {{"Main.java"}, {"Other.java"}};
    query::DocumentTrack track;
    track.InCaption = " In Object Track A - B: ";
    doc.Track = track;
    const std::string text = doc.write();
    // A tab follows the last field as well, directly before the line end.
    EXPECT_NE(text.find("Main.java\t\n\r"), std::string::npos);
    const QueryDocument back = QueryDocument::read(text);
    EXPECT_FALSE(back.Statements);
    EXPECT_TRUE(back.ResultRows.empty());
    // The rows are not kept, yet the reader has to pass over them to reach the track behind them.
    ASSERT_TRUE(back.Track);
    EXPECT_EQ(back.Track->InCaption, track.InCaption);
}

TEST(QueryDocumentTest, TheTrackAfterAnEmptyResultIsRead) {
    QueryDocument doc = example();
    query::DocumentTrack track;
    track.InCaption = " In Entry Track A - B: ";
    // The sixth and seventh arguments differ on purpose: EntryID must be 2000, and a swap of the
    // two would give 1000.
    track.Items = {{TQZItem(7, 0, 0, 0, 0, 1000, 2000, 0, 0), "A", 1, ""}};
    doc.Track = track;
    const QueryDocument back = QueryDocument::read(doc.write());
    ASSERT_TRUE(back.Track);
    ASSERT_EQ(back.Track->Items.size(), 1u);
    EXPECT_EQ(back.Track->Items[0].Item.EntryID, 2000);
    EXPECT_EQ(back.Track->Items[0].Item.StatementID, 0);
}

TEST(QueryDocumentTest, TheWindowNameOfAFile) {
    struct Case {
        const char* path;
        const char* name;
    };
    // The name ends at the first dot after the last slash: "Loans.2024.vnq" gives "Loans", while
    // the dot in the folder "a.b" does not count. A name without a dot stays whole.
    const Case cases[] = {{"/home/u/QueryForStatements/Loans.2024.vnq", "Loans"},
                          {"/x/Orders on PROD.vnq", "Orders on PROD"},
                          {"Plain", "Plain"},
                          {"/a.b/c.vnq", "c"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(query::documentWindowName(c.path), c.name);
    }
}

TEST(QueryDocumentTest, EachCorruptDocumentNamesItsLine) {
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"cut-after-line-6.vnq", "line 7 of PATH: the document ends where a FIND row was expected"},
        {"attribute-17.vnq",
         "line 7 of PATH: the FIND row's attribute 17 is not between -1 and 16"},
        {"operator-9.vnq", "line 7 of PATH: the FIND row's operator 9 is not between -1 and 4"},
        {"result-row-of-3-fields.vnq",
         "line 15 of PATH: a result row has 3 fields, 17 expected"},
        {"non-numeric-count.vnq", "line 6 of PATH: the number of FIND rows is not a number: 'x'"},
        {"binary-bytes.vnq", "line 5 of PATH: not UTF-8 text (binary bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = documentsFolder() + "corrupt/" + c.file;
        std::string expected = c.message;
        // Every message above must contain PATH, since replace() throws when find() has found
        // nothing; 4 is the length of that word.
        expected.replace(expected.find("PATH"), 4, path);
        // Caught by hand because the message is compared too. A document that loads is recorded as
        // a failure without ending the loop, so the remaining files are still checked.
        try {
            (void)QueryDocument::load(path);
            ADD_FAILURE() << "read without a failure";
        } catch (const platform::Exception& failure) {
            EXPECT_EQ(failure.message(), expected);
        }
    }
    // A file that cannot be opened raises the same exception type as a corrupt one; its text is
    // left open here.
    EXPECT_THROW((void)QueryDocument::load(documentsFolder() + "corrupt/no-such-file.vnq"),
                 platform::Exception);
}

TEST(QueryDocumentTest, SavingReplacesTheFileWhole) {
    testsupport::TempFolder folder;
    const std::string path = folder.path() + "/Q.vnq";
    example().save(path);
    EXPECT_EQ(platform::readWholeFile(path), joined(kExampleLines, "\n\r"));
    QueryDocument doc = example();
    doc.WindowName = "Second";
    // Saves over the existing file, so loading the path again must give the second document and
    // not the first.
    doc.save(path);
    EXPECT_EQ(QueryDocument::load(path).WindowName, "Second");
}

} // namespace
