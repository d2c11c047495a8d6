// The view document codec without a window: the example document byte for
// byte, values that hold commas, both kinds of node data, every line end the
// reader takes, and the documents it refuses or the writer will not write.

#include <viewer/ViewDocument.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using viewer::DocumentNode;
using viewer::ViewDocument;

// Each value gets the line end, the last one included, because the reader refuses a last line
// without one. The default is the writer's own pair, line feed before carriage return, so the
// result can be compared with written bytes.
std::string document(const std::vector<std::string>& values, const std::string& end = "\n\r") {
    std::string bytes;
    for (const std::string& value : values)
        bytes += value + end;
    return bytes;
}

// A distribution view at System: an expanded system showing one collapsed
// computer, which still has its placeholder and is selected.
const std::vector<std::string> kExample = {
    "View [1]", "", "", "Production", "0", "-1", "System", "0", "0", "100", "0", "0",
    "-1,3,0,0,5,0,0,0,0,0,0,0,Payroll",
    "-1,49,1,0,0,9,0,0,0,0,0,0,Common Source for Payroll",
    "0,0,2,,,,,,,,,,",
    "  Selection  ", "1,", "  TrackList  "};

// The example has 18 lines: 12 of settings, three nodes, the selection marker with its one line,
// and the track marker. Comparing the rewritten bytes at the end shows that neither direction
// loses or reshapes a value.
TEST(ViewDocumentTest, TheExampleDocumentRoundTripsByteForByte) {
    const std::string bytes = document(kExample);
    const ViewDocument read = viewer::readViewDocument(bytes);
    EXPECT_EQ(read.WindowName, "View [1]");
    EXPECT_EQ(read.SourceDBName, "Production");
    EXPECT_FALSE(read.Dependencies);
    EXPECT_TRUE(read.TopDown);
    EXPECT_EQ(read.ViewBy, "System");
    EXPECT_EQ(read.Limit, "100");
    // The checks below index into the nodes, so a wrong count has to end the test here.
    ASSERT_EQ(read.Nodes.size(), 3u);
    ASSERT_NE(std::get_if<TQZItem>(&read.Nodes[0].data), nullptr);
    // A node line holds the parent's expanded flag, the image, the level, the item's nine numbers
    // and the caption last. The 5 and the 9 stand in the second and third of the nine.
    EXPECT_EQ(std::get<TQZItem>(read.Nodes[0].data).SystemID, 5);
    EXPECT_EQ(std::get<TQZItem>(read.Nodes[1].data).ComputerID, 9);
    EXPECT_EQ(read.Nodes[1].text, "Common Source for Payroll");
    EXPECT_EQ(read.Nodes[1].image, 49);
    // The third node is the placeholder below the collapsed computer, so its flag is 0. Its data
    // fields are empty, which reads as the first alternative of the variant, the one without data.
    EXPECT_FALSE(read.Nodes[2].parentExpanded);
    EXPECT_EQ(read.Nodes[2].data.index(), 0u);
    EXPECT_EQ(read.Nodes[2].text, "");
    // Selected nodes are stored as zero-based places in the node list, each followed by a comma,
    // so "1," is the computer.
    EXPECT_EQ(read.Selection, std::vector<std::int32_t>{1});
    EXPECT_TRUE(read.Tracks.empty());
    EXPECT_EQ(viewer::writeViewDocument(read), bytes);
}

// The document is filled with values that are easy to lose or split, written, read back and
// compared field by field, then written once more.
TEST(ViewDocumentTest, CommasEmptyCaptionsDataItemsSelectionAndTracksComeBackWhole) {
    ViewDocument saved;
    saved.WindowName = "Sales, North";
    saved.SourceDBName = "Main";
    saved.Dependencies = true;
    saved.TopDown = false;
    saved.ViewBy = "Entry";
    saved.Option = true;
    saved.FilterOn = true;
    saved.Limit = "250";
    // The first and second values hold commas that must not split them, and the third row, with -1
    // for attribute and operator and no value, must come back as a row and not be dropped.
    saved.FilterRows = {{false, 4, 1, "A,B"}, {true, 10, 3, ".cs, .java"}, {false, -1, -1, ""}};
    saved.CaseSensitive = true;
    // Captions may hold commas because the caption is the last field of its line. The list also
    // covers an empty caption, a node without data, a step from level 1 back to 0, an entry of -1,
    // and a data item whose word "5" looks like a number and must not turn it into a plain item.
    saved.Nodes = {
        {true, 16, 0, TQZItem(1, 0, 0, 0, 0, 7, 0, 0, 0), "Main, the program [Program]"},
        {true, 29, 1, TQZItem(1, 0, 0, 0, 0, 7, 3, 0, 0), ""},
        {false, 0, 2, {}, ""},
        {true, 33, 1, TQZDataItem("5", "TOTAL", 1, 7, 3, 1, 7, 3, 40, 2, 30000), "5 , value"},
        {true, 33, 1, TQZDataItem("AMOUNT", "", 1, 7, 0, 1, 7, 3, 41, 4, 30000), "AMOUNT"},
        {true, 16, 0, TQZItem(2, 0, 0, 0, 0, 1, 0, 0, 0), "Other"},
        {true, 29, 1, TQZItem(2, 0, 0, 0, 0, 1, -1, 0, 0), "negative, entry"}};
    // The order is not ascending and has to survive as it is; 6 is the last of the seven nodes.
    saved.Selection = {3, 0, 6};
    // Two tracks with two keys and one show that a new caption ends the keys of the track before
    // it.
    saved.Tracks = {{"Main - AMOUNT", {"ID1:0", "ID2:4"}}, {"Other - negative", {"ID3:5"}}};
    const std::string bytes = viewer::writeViewDocument(saved);
    const ViewDocument read = viewer::readViewDocument(bytes);

    EXPECT_EQ(read.WindowName, saved.WindowName);
    EXPECT_EQ(read.Dependencies, true);
    EXPECT_EQ(read.TopDown, false);
    EXPECT_EQ(read.ViewBy, "Entry");
    EXPECT_EQ(read.Option, true);
    EXPECT_EQ(read.FilterOn, true);
    EXPECT_EQ(read.Limit, "250");
    // The loop reads three rows by index, so a shorter list must stop the test first. The node
    // count is asserted below for the same reason.
    ASSERT_EQ(read.FilterRows.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(read.FilterRows[k].andAbove, saved.FilterRows[k].andAbove);
        EXPECT_EQ(read.FilterRows[k].attribute, saved.FilterRows[k].attribute);
        EXPECT_EQ(read.FilterRows[k].op, saved.FilterRows[k].op);
        EXPECT_EQ(read.FilterRows[k].value, saved.FilterRows[k].value);
    }
    EXPECT_TRUE(read.CaseSensitive);
    ASSERT_EQ(read.Nodes.size(), saved.Nodes.size());
    for (std::size_t k = 0; k < saved.Nodes.size(); ++k) {
        SCOPED_TRACE(k);
        const DocumentNode& a = saved.Nodes[k];
        const DocumentNode& b = read.Nodes[k];
        EXPECT_EQ(b.parentExpanded, a.parentExpanded);
        EXPECT_EQ(b.image, a.image);
        EXPECT_EQ(b.level, a.level);
        EXPECT_EQ(b.text, a.text);
        // This must be fatal, because std::get throws when the variant holds another alternative
        // than the one asked for.
        ASSERT_EQ(b.data.index(), a.data.index());
        if (const auto* item = std::get_if<TQZItem>(&a.data))
            EXPECT_EQ(std::get<TQZItem>(b.data).GetItemID(), item->GetItemID());
        // The words and all nine numbers of a data item are compared one by one, so the scope is
        // checked along with the occurrence.
        if (const auto* data = std::get_if<TQZDataItem>(&a.data)) {
            const TQZDataItem& back = std::get<TQZDataItem>(b.data);
            EXPECT_EQ(back.Word, data->Word);
            EXPECT_EQ(back.QualifierWord, data->QualifierWord);
            EXPECT_EQ(std::vector<std::int32_t>({back.ScopeFileID, back.ScopeObjectID,
                                                 back.ScopeEntryID, back.FileID, back.ObjectID,
                                                 back.EntryID, back.StatementID, back.WordID,
                                                 back.LanguageID}),
                      std::vector<std::int32_t>({data->ScopeFileID, data->ScopeObjectID,
                                                 data->ScopeEntryID, data->FileID, data->ObjectID,
                                                 data->EntryID, data->StatementID, data->WordID,
                                                 data->LanguageID}));
        }
    }
    EXPECT_EQ(read.Selection, saved.Selection);
    ASSERT_EQ(read.Tracks.size(), 2u);
    EXPECT_EQ(read.Tracks[0].Caption, "Main - AMOUNT");
    EXPECT_EQ(read.Tracks[0].Items, (std::vector<std::string>{"ID1:0", "ID2:4"}));
    EXPECT_EQ(read.Tracks[1].Items, std::vector<std::string>{"ID3:5"});
    // Writing again also catches what is not compared above: a SourceDBName dropped by the reader
    // would change the bytes.
    EXPECT_EQ(viewer::writeViewDocument(read), bytes);
}

// The example begins with a name and two empty values, so three line ends follow each other. With
// "\r\n" the bytes also contain "\n\r" across two ends, and the reader has to pair them from the
// start of each end; a wrong pairing would lose or add lines. Whatever was read, the writer
// returns to its own line end.
TEST(ViewDocumentTest, TheReaderTakesEveryLineEnd) {
    const std::string written = document(kExample);
    for (const char* end : {"\r\n", "\n", "\r"}) {
        // PrintToString shows the control characters as escapes, so a failure names the line end
        // in readable form.
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        const ViewDocument read = viewer::readViewDocument(document(kExample, end));
        EXPECT_EQ(viewer::writeViewDocument(read), written);
    }
}

// The two zeros are the number of filter rows and the case option. With no nodes the selection
// marker follows at once, and an empty selection still has its own line before the track marker.
TEST(ViewDocumentTest, AnEmptyTreeHasTheSelectionMarkerAfterTheCaseOption) {
    ViewDocument empty;
    empty.WindowName = "View [2]";
    const std::string bytes = viewer::writeViewDocument(empty);
    EXPECT_NE(bytes.find("\n\r0\n\r0\n\r  Selection  \n\r\n\r  TrackList  \n\r"), std::string::npos)
        << bytes;
    EXPECT_TRUE(viewer::readViewDocument(bytes).Nodes.empty());
}

// One row is one change to the example document and a part of the message that the reader must
// throw for it.
struct BrokenCase {
    const char* name;
    std::size_t line; // 1-based value to replace, 0 to cut the document
    const char* value;
    const char* message;
};

const BrokenCase kBroken[] = {
    {"a-level-jump", 15, "0,0,3,,,,,,,,,,", "line 15: the level 3 lies more than one below the level 1"},
    {"a-first-node-below-a-root", 13, "-1,3,1,0,5,0,0,0,0,0,0,0,Payroll",
     "line 13: the first node is at level 1, not 0"},
    {"a-negative-level", 14, "-1,49,-1,0,0,9,0,0,0,0,0,0,x", "line 14: the level -1 is negative"},
    {"a-word-for-the-image", 13, "-1,three,0,0,5,0,0,0,0,0,0,0,Payroll",
     "line 13: the image \"three\" is not an integer"},
    {"a-word-for-a-boolean", 5, "Distribution", "line 5: the view type \"Distribution\" is not -1 or 0"},
    {"a-word-for-the-row-count", 11, "none", "line 11: the number of filter rows \"none\" is not an integer"},
    {"a-short-node-line", 14, "-1,49", "line 14: the line is short: the image"},
    {"a-short-data-item", 14, "-1,33,1,AMOUNT,,1,2,3,", "line 14: the line is short"},
    {"a-word-in-the-selection", 17, "1,two,", "line 17: the selected node \"two\" is not an integer"},
    {"a-selection-without-comma", 17, "1,2", "line 17: the selection ends in \"2\""},
    {"a-key-before-a-caption", 0, "ID1:0", "line 19: the node key \"ID1:0\" stands before the first track caption"},
};

TEST(ViewDocumentTest, BrokenDocumentsAreRefusedWithWhatAndWhere) {
    for (const BrokenCase& row : kBroken) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> values = kExample;
        if (row.line == 0)
            values.push_back(row.value);
        else
            values[row.line - 1] = row.value;
        try {
            (void)viewer::readViewDocument(document(values));
            // Reached only if nothing was thrown. It marks the failure without ending the test, so
            // the rows after it still run.
            ADD_FAILURE() << "read";
        } catch (const std::exception& e) {
            // Only a part of the text is compared, so the reader may put more around what and
            // where.
            EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << e.what();
        }
    }
}

TEST(ViewDocumentTest, ACutDocumentIsRefused) {
    const std::string bytes = document(kExample);
    struct Cut {
        const char* name;
        std::size_t keep;
        const char* message;
    } cuts[] = {
        {"inside-the-last-line", bytes.size() - 5, "line 18 has no line end: the document is cut"},
        {"before-the-track-list", bytes.find("  TrackList  "), "ends before the marker \"  TrackList  \""},
        {"before-the-selection", bytes.find("  Selection  "), "ends before the marker \"  Selection  \""},
        {"inside-the-settings", bytes.find("System"), "ends before the View By text (line 7)"},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        try {
            (void)viewer::readViewDocument(bytes.substr(0, cut.keep));
            ADD_FAILURE() << "read";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(cut.message), std::string::npos) << e.what();
        }
    }
}

// A comma in a word or qualifier would shift the fields after it, and a line end anywhere would
// split one value into two lines. The writer therefore throws instead of producing a document that
// reads back differently.
TEST(ViewDocumentTest, TheWriterRefusesWhatTheReaderCouldNotTellApart) {
    struct Refused {
        const char* name;
        ViewDocument document;
        const char* message;
    };
    // The first node of a document must be at level 0, so a good root goes first and the node
    // under test becomes node 1, counted from zero.
    const auto withNode = [](DocumentNode node) {
        ViewDocument document;
        document.Nodes = {{true, 16, 0, TQZItem(1, 0, 0, 0, 0, 7, 0, 0, 0), "Main"}};
        document.Nodes.push_back(std::move(node));
        return document;
    };
    // The cases use a lone line feed, a lone carriage return and the pair, since the reader takes
    // each of them as a line end.
    ViewDocument lineEndInName;
    lineEndInName.WindowName = "two\nlines";
    ViewDocument lineEndInFilter;
    lineEndInFilter.FilterRows = {{false, 4, 0, "A\r\nB"}};
    ViewDocument lineEndInKey;
    lineEndInKey.Tracks = {{"Main - X", {"ID1\r:0"}}};
    // Messages count filter rows from 1 but nodes from 0: the only filter row is called row 1,
    // while node 1 is the second node.
    const Refused cases[] = {
        {"a-comma-in-the-word",
         withNode({true, 33, 1, TQZDataItem("A,B", "", 1, 7, 0, 1, 7, 3, 41, 4, 1), "A,B"}),
         "the node 1 \"A,B\": its Word \"A,B\" holds a \",\""},
        {"a-comma-in-the-qualifier",
         withNode({true, 33, 1, TQZDataItem("A", "Q,R", 1, 7, 0, 1, 7, 3, 41, 4, 1), "A"}),
         "the node 1 \"A\": its QualifierWord \"Q,R\" holds a \",\""},
        {"a-line-end-in-a-caption",
         withNode({true, 29, 1, TQZItem(1, 0, 0, 0, 0, 7, 1, 0, 0), "MOVE A\rTO B"}),
         "the node 1 \"MOVE A\rTO B\" holds a line end"},
        {"a-line-end-in-the-window-name", lineEndInName, "the window name holds a line end"},
        {"a-line-end-in-a-filter-value", lineEndInFilter,
         "the value of filter row 1 holds a line end"},
        {"a-line-end-in-a-track-key", lineEndInKey, "the track \"Main - X\": its key"},
    };
    for (const Refused& row : cases) {
        SCOPED_TRACE(row.name);
        try {
            (void)viewer::writeViewDocument(row.document);
            ADD_FAILURE() << "written";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << e.what();
        }
    }
}

// A file's name is cut at its first dot, so "Sales.2024.vnv" gives "Sales", and a dot in a folder
// such as "a.b" does not count. A stored name loses its ending " on Production" only when that is
// the database given; with "Test" it stays whole.
TEST(ViewDocumentTest, WindowNamesFromFilesAndStoredNames) {
    EXPECT_EQ(viewer::windowNameOfFile("/home/ann/Views/Sales.2024.vnv"), "Sales");
    EXPECT_EQ(viewer::windowNameOfFile("Sales.vnv"), "Sales");
    EXPECT_EQ(viewer::windowNameOfFile("/srv/a.b/Plain"), "Plain");
    EXPECT_EQ(viewer::storedWindowName("Sales on Production", "Production"), "Sales");
    EXPECT_EQ(viewer::storedWindowName("Sales on Production", "Test"), "Sales on Production");
    EXPECT_EQ(viewer::storedWindowName("Sales", "Production"), "Sales");
}

} // namespace
