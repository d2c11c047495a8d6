// Tracks drawn into a diagram graph: placement, masters, names, connectors and
// what a repeated track adds.

#include "DiagramFixture.h"

#include <office/DiagramTrack.h>

#include <platform/Exception.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace officetest;
using office::DiagramGraph;
using office::DiagramShape;
using office::TrackOptions;

// Each test starts with an empty graph, since gtest builds a new fixture object per test. Draws
// within one test add up in that graph, which is what the tests of repeated tracks rely on.
class DiagramTrackTest : public DiagramFixture {
protected:
    // The braces of Options are given by position: first top-down, second distribution instead of
    // dependency, third entries in sequence.
    void draw(const TQZItems& Items, TrackOptions Options = {}) {
        office::populateDiagram(graph, styles(), Items, Options);
    }
    // Returns the first shape with this data1 that is not a connector, as a reference into
    // graph.shapes, so read it before the next draw. A missing shape throws, which ends the test
    // instead of comparing against a dummy.
    const DiagramShape& item(const std::string& Data1) {
        for (const DiagramShape& s : graph.shapes) {
            if (!s.isConnector() && s.data1 == Data1)
                return s;
        }
        throw platform::Exception("no shape " + Data1);
    }
    // The texts come in the order the connectors were added to the graph, so comparing the whole
    // list also checks the drawing order.
    std::vector<std::string> connectorTexts() {
        std::vector<std::string> texts;
        for (const DiagramShape& s : graph.shapes) {
            if (s.isConnector())
                texts.push_back(s.text);
        }
        return texts;
    }
    DiagramGraph graph;
};

// MAIN calls SUBA and SUBB; SUBA calls SUBC, a possible call.
std::unique_ptr<TQZItems> callTrack() {
    // The list runs depth first, with SUBC before SUBB, while the drawing goes level by level. The
    // numbers in a row are the item's level and, after the parent's text, the parent's file id:
    // SUBC names SUBA with 2, the file of object(2, 1000).
    auto list = std::make_unique<TQZItems>();
    TQZItems& items = *list;
    add(items, {object(1, 1000), 3, "MAIN [lib/MAIN.NSP]", kNoParent, -1, 16});
    add(items, {object(2, 1000), 4, "SUBA [lib/SUBA.NSN]", "MAIN [lib/MAIN.NSP]", 1, 16});
    add(items, {object(4, 1000), 5, "SUBC [lib/SUBC.NSN] therefore possible call]", "SUBA [lib/SUBA.NSN]", 2});
    add(items, {object(3, 1000), 4, "SUBB [lib/SUBB.NSN]", "MAIN [lib/MAIN.NSP]", 1, 54});
    return list;
}

// Levels count from the track's first one: MAIN has level 3 but lands on y 11, its callees of
// level 4 on y 10 and SUBC of level 5 on y 9. Within a level x grows by one, so SUBB stands at 2
// beside SUBA.
TEST_F(DiagramTrackTest, ShapesArePlacedLevelByLevelFromY11) {
    draw(*callTrack());
    ASSERT_EQ(graph.itemCount(), 4);
    struct Case {
        const char* data1;
        int x, y;
        const char* master;
        const char* text;
    };
    // The masters follow the image index: 16 gives ObjectP, 54 gives ObjectV, and SUBC, which
    // passes none, gets the plain Object. In the text the blank before the bracket becomes a line
    // break, while data1 keeps the item's text unchanged.
    const Case cases[] = {
        {"MAIN [lib/MAIN.NSP]", 1, 11, "ObjectP", "MAIN\n[lib/MAIN.NSP]"},
        {"SUBA [lib/SUBA.NSN]", 1, 10, "ObjectP", "SUBA\n[lib/SUBA.NSN]"},
        {"SUBB [lib/SUBB.NSN]", 2, 10, "ObjectV", "SUBB\n[lib/SUBB.NSN]"},
        {"SUBC [lib/SUBC.NSN] therefore possible call]", 1, 9, "Object",
         "SUBC\n[lib/SUBC.NSN] therefore possible call]"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.data1);
        const DiagramShape& s = item(row.data1);
        EXPECT_EQ(s.x, row.x);
        EXPECT_EQ(s.y, row.y);
        EXPECT_EQ(s.master, row.master);
        EXPECT_EQ(s.text, row.text);
    }
    // data2 holds the item's own file id, and data3 the parent's text with the parent's file id
    // joined on without a blank.
    EXPECT_EQ(item("MAIN [lib/MAIN.NSP]").data2, "1");
    EXPECT_EQ(item("SUBA [lib/SUBA.NSN]").data3, "MAIN [lib/MAIN.NSP]1");
    // One connector per pair, " Dep" for a dependency track; the possible call is labelled.
    ASSERT_EQ(graph.connectorCount(), 3);
    // The label comes last because SUBC is drawn after both items of level 4, although it is third
    // in the list.
    EXPECT_EQ(connectorTexts(), (std::vector<std::string>{"", "", "Possible Call"}));
    const int at = graph.findConnector("Uses", graph.findShape("MAIN [lib/MAIN.NSP]", 1, 1000, 0),
                                       graph.findShape("SUBB [lib/SUBB.NSN]", 3, 1000, 0));
    // Stops here when there is no such connector, because a negative index must not reach
    // graph.shapes below.
    ASSERT_GE(at, 0);
    const DiagramShape& call = graph.shapes[at];
    EXPECT_EQ(call.data2, "0");
    EXPECT_TRUE(call.data1.ends_with(" Dep"));
    // Top-down: from the parent to the child.
    EXPECT_EQ(graph.shapes[call.begin].data1, "MAIN [lib/MAIN.NSP]");
    EXPECT_EQ(graph.shapes[call.end].data1, "SUBB [lib/SUBB.NSN]");
}

// Bottom-up turns the numbering round: MAIN starts at y 1 and each level goes one up, so SUBC, two
// levels deeper, is at 3. The distribution flag changes the connector's kind to PartOf and the end
// of its data1 to Dist.
TEST_F(DiagramTrackTest, BottomUpDistributionTracks) {
    draw(*callTrack(), {false, true, false});
    EXPECT_EQ(item("MAIN [lib/MAIN.NSP]").y, 1);
    EXPECT_EQ(item("SUBC [lib/SUBC.NSN] therefore possible call]").y, 3);
    ASSERT_EQ(graph.connectorCount(), 3);
    // The lookup still names the parent first and the child second, as data1 does, even though the
    // line itself begins at the child.
    const int at = graph.findConnector("PartOf", graph.findShape("MAIN [lib/MAIN.NSP]", 1, 1000, 0),
                                       graph.findShape("SUBB [lib/SUBB.NSN]", 3, 1000, 0));
    ASSERT_GE(at, 0);
    const DiagramShape& call = graph.shapes[at];
    EXPECT_EQ(call.data1, "MAIN [lib/MAIN.NSP]1 SUBB [lib/SUBB.NSN]3 Dist");
    EXPECT_EQ(graph.shapes[call.begin].data1, "SUBB [lib/SUBB.NSN]");
}

TEST_F(DiagramTrackTest, TheSameTrackTwiceAddsNoShapes) {
    draw(*callTrack());
    // This counts connectors as well as items, so the comparison after the second draw also shows
    // that no connector was doubled.
    const std::size_t shapes = graph.shapes.size();
    draw(*callTrack());
    EXPECT_EQ(graph.shapes.size(), shapes);
    // A shape found again moves the placement point to its pin but leaves the
    // last level as it was, so SUBD after SUBB (2, 10) starts a level of its own.
    std::unique_ptr<TQZItems> more = callTrack();
    add(*more, {object(5, 1000), 4, "SUBD [lib/SUBD.NSN]", "MAIN [lib/MAIN.NSP]", 1});
    add(*more, {object(6, 1000), 4, "SUBE [lib/SUBE.NSN]", "MAIN [lib/MAIN.NSP]", 1});
    draw(*more);
    // Four more are two items and a connector from MAIN to each of them.
    EXPECT_EQ(graph.shapes.size(), shapes + 4);
    // SUBD opens the level below SUBB, 10 - 1 = 9, at x 1. SUBE has the same track level as SUBD
    // and so continues that row at x 2.
    EXPECT_EQ(item("SUBD [lib/SUBD.NSN]").x, 1);
    EXPECT_EQ(item("SUBD [lib/SUBD.NSN]").y, 9);
    EXPECT_EQ(item("SUBE [lib/SUBE.NSN]").x, 2);
    EXPECT_EQ(item("SUBE [lib/SUBE.NSN]").y, 9);
}

// Both calls carry the same ids and the same bracketed name, so they meet in one SUBA shape and
// one connector. Only their entry texts differ.
std::unique_ptr<TQZItems> sequenceTrack() {
    auto list = std::make_unique<TQZItems>();
    TQZItems& items = *list;
    add(items, {entry(1, 1000, 1000), 0, "MAIN [MAIN]", kNoParent, -1});
    add(items, {entry(2, 1000, 1000), 1, "CALLNAT 'SUBA' [SUBA]", "MAIN [MAIN]", 1});
    add(items, {entry(2, 1000, 1000), 1, "CALLNAT 'SUBA' possible call] [SUBA]", "MAIN [MAIN]", 1});
    return list;
}

// In sequence a shape is named by the text in brackets, and the text before the bracket goes to
// the connector as a numbered line. That is why item() finds "MAIN" for "MAIN [MAIN]".
TEST_F(DiagramTrackTest, EntriesInSequenceLabelTheirConnectorsInOrder) {
    draw(*sequenceTrack(), {true, false, true});
    ASSERT_EQ(graph.itemCount(), 2);
    EXPECT_EQ(item("MAIN").master, "Object");
    EXPECT_EQ(item("MAIN").text, "MAIN");
    EXPECT_EQ(connectorTexts(),
              (std::vector<std::string>{"1 CALLNAT 'SUBA' \n2 CALLNAT 'SUBA' possible call] Possible Call"}));
    // Added again, each connector's label grows by a line per item.
    draw(*sequenceTrack(), {true, false, true});
    EXPECT_EQ(graph.itemCount(), 2);
    EXPECT_EQ(connectorTexts(),
              (std::vector<std::string>{"1 CALLNAT 'SUBA' \n2 CALLNAT 'SUBA' possible call] Possible Call"
                                        "\n1 CALLNAT 'SUBA'\n2 CALLNAT 'SUBA' possible call] Possible Call"}));
}

TEST_F(DiagramTrackTest, NamesOfTexts) {
    struct Case {
        const char* text;
        const char* bracket;
        const char* entry;
    };
    // The name in brackets runs from the first "[" to the end without the last character, so "a
    // [b] [c]" gives "b] [c". The entry name is what stands before that first "[". Blanks around
    // both are dropped.
    const Case cases[] = {
        {"CALLNAT 'X' [PROG]", "PROG", "CALLNAT 'X'"},
        {"MAIN", "MAIN", "MAIN"}, // no "[": the whole text, its last letter kept
        {"  A [ B ]  ", "B", "A"},
        {"a [b] [c]", "b] [c", "a"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(office::bracketName(row.text), row.bracket);
        EXPECT_EQ(office::entryName(row.text), row.entry);
    }
    // The word counts in any letter case, but only with a blank on both sides: "Possible call"
    // fails for want of a blank in front, "impossible x" because the word is part of a longer one.
    for (const char* possible : {"x Possible y", "x therefore possible call] y", "a POSSIBLE b"})
        EXPECT_TRUE(office::isPossibleCall(possible)) << possible;
    for (const char* not_possible : {"Possible call", "x possibly y", "impossible x"})
        EXPECT_FALSE(office::isPossibleCall(not_possible)) << not_possible;
}

TEST_F(DiagramTrackTest, MastersByIdsAndImageIndex) {
    struct Case {
        TQZItem item;
        std::int32_t icon;
        bool inSequence;
        const char* master;
    };
    // The ids decide first and the image index only refines the result: an item with a data id is
    // Data or DataP even though its object and entry ids are set too, and an entry comes before
    // its object. An index without a master of its own, such as 3, gives the plain Object.
    const Case cases[] = {
        {TQZItem(1, 0, 0, 0, 0, 1000, 1000, 2000, 3000), 45, false, "DataP"},
        {TQZItem(1, 0, 0, 0, 0, 1000, 1000, 2000, 3000), 7, false, "Data"},
        {entry(1, 1000, 1000), 0, false, "Entry"},
        {entry(1, 1000, 1000), 0, true, "Object"},
        {object(1, 1000), 17, false, "ObjectP"},
        {object(1, 1000), 40, false, "ObjectA"},
        {object(1, 1000), 54, false, "ObjectV"},
        {object(1, 1000), 20, false, "ObjectT"},
        {object(1, 1000), 22, false, "ObjectF"},
        {object(1, 1000), 53, false, "ObjectC"},
        {object(1, 1000), 42, false, "Record"},
        {object(1, 1000), 43, false, "RecordT"},
        {object(1, 1000), 50, false, "SubObject"},
        {object(1, 1000), 3, false, "Object"},
        {TQZItem(1, 0, 0, 0, 7, 0, 0, 0, 0), 0, false, "Package"},
        {TQZItem(0, 0, 0, 5, 0, 0, 0, 0, 0), 10, false, "Database"},
        {TQZItem(0, 0, 0, 5, 0, 0, 0, 0, 0), 49, false, "Common Source"},
        {TQZItem(0, 0, 0, 5, 0, 0, 0, 0, 0), 11, false, "Application"},
        {TQZItem(0, 0, 4, 0, 0, 0, 0, 0, 0), 0, false, "Computer"},
        {TQZItem(0, 3, 0, 0, 0, 0, 0, 0, 0), 0, false, "System"},
        {TQZItem(0, 0, 0, 0, 0, 0, 0, 0, 0), 0, false, ""},
    };
    // An item without any id has an empty master name, the last case.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.master);
        EXPECT_EQ(office::masterOf(row.item, row.icon, row.inSequence), row.master);
    }
    // Every master named here is in the default style file.
    for (const std::string& name : office::diagramMasterNames())
        EXPECT_TRUE(styles().has(name)) << name;
    // The cases above name 19 different masters; with Uses and PartOf, by which the tests look up
    // connectors, that makes 21. A new master changes this count.
    EXPECT_EQ(office::diagramMasterNames().size(), 21u);
}

// The second item ends in a statement id and the third has no id at all. Neither gets a shape, and
// so no connector to MAIN either.
TEST_F(DiagramTrackTest, CodeLinesAndItemsWithoutKindGetNoShape) {
    TQZItems items;
    add(items, {object(1, 1000), 0, "MAIN"});
    add(items, {TQZItem(1, 0, 0, 0, 0, 1000, 1000, 2000, 0), 1, "IF A = B", "MAIN", 1});
    add(items, {TQZItem(), 1, "nothing", "MAIN", 1});
    draw(items);
    EXPECT_EQ(graph.itemCount(), 1);
    EXPECT_EQ(graph.connectorCount(), 0);
}

// A is listed twice with the same ids, at levels 0 and 2. The second time its shape is found
// again, and only the connector from B back to A is new.
TEST_F(DiagramTrackTest, CallsBothWaysAreTwoConnectors) {
    TQZItems items;
    add(items, {object(1, 1000), 0, "A"});
    add(items, {object(2, 1000), 1, "B", "A", 1});
    add(items, {object(1, 1000), 2, "A", "B", 2});
    for (bool topDown : {true, false}) {
        SCOPED_TRACE(topDown);
        // Without a fresh graph the second direction would find the shapes and connectors of the
        // first and prove nothing.
        graph = {};
        draw(items, {topDown, false, false});
        EXPECT_EQ(graph.itemCount(), 2);
        EXPECT_EQ(graph.connectorCount(), 2);
        const int a = graph.findShape("A", 1, 1000, 0);
        const int b = graph.findShape("B", 2, 1000, 0);
        EXPECT_GE(graph.findConnector("Uses", a, b), 0);
        EXPECT_GE(graph.findConnector("Uses", b, a), 0);
    }
}

// Both RUN entries share name, file id and entry id; only the object id, 1000 or 2000, tells them
// apart, so it has to be part of what identifies a shape.
TEST_F(DiagramTrackTest, EntriesOfOneNameInTwoObjectsOfAFileAreTwoShapes) {
    TQZItems items;
    add(items, {object(1, 1000), 0, "LIB"});
    add(items, {entry(1, 1000, 1000), 1, "RUN", "LIB", 1});
    add(items, {object(1, 2000), 0, "OTHER"});
    add(items, {entry(1, 2000, 1000), 1, "RUN", "OTHER", 1});
    draw(items);
    EXPECT_EQ(graph.itemCount(), 4);
    EXPECT_EQ(graph.connectorCount(), 2);
    EXPECT_NE(graph.findShape("RUN", 1, 1000, 1000), graph.findShape("RUN", 1, 2000, 1000));
}

TEST_F(DiagramTrackTest, AMasterMissingFromTheStyleFileStopsTheTrackKeepingItsShapes) {
    const std::string path = platform::programFile("Veltrane_Template.ini");
    // The file must exist before it is read and changed below; draw() then asks for the styles
    // again and has to see the changed text.
    styles(); // writes the defaults
    std::string text = testsupport::TempFolder::readFile(path);
    const std::size_t at = text.find("[ObjectV]");
    ASSERT_NE(at, std::string::npos);
    // Renaming the section is enough to lose the master; 9 is the length of "[ObjectV]".
    text.replace(at, 9, "[Unused]");
    home.write("Veltrane_Template.ini", text);
    try {
        draw(*callTrack());
        FAIL() << "drawn";
    } catch (const platform::Exception& failure) {
        EXPECT_EQ(std::string(failure.what()),
                  "The master \"ObjectV\" is not in the style file " + path);
    }
    // MAIN and SUBA were drawn before SUBB needed the missing master.
    EXPECT_EQ(graph.itemCount(), 2);
    EXPECT_EQ(graph.connectorCount(), 1);
}

} // namespace
