// Drawing attributes from outside: a diagram document or a style file that
// asks the graph library for more than the program ever draws is drawn
// without it, and the user is told what was dropped.

#include "DiagramFixture.h"

#include <office/DiagramDocument.h>
#include <office/DiagramWindow.h>
#include <office/TQZVisioController.h>

#include <platform/AtomicFile.h>

#include <QSvgRenderer>
#include <QSvgWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using namespace officetest;

std::string fixture(const std::string& Name) {
    return std::string(VN_SOURCE_DIR) + "/office/tests/diagrams/" + Name;
}

// An empty graph gives false, so the absence of an attribute proves little by itself; the cases
// below also name an attribute that must still be there.
bool anyShapeHas(const office::DiagramGraph& Graph, const std::string& Attribute) {
    for (const office::DiagramShape& shape : Graph.shapes)
        if (shape.style.contains(Attribute))
            return true;
    return false;
}

class DiagramBoundsTest : public DiagramFixture {
protected:
    // The controller gets the address of the fixture's log, so it must be gone before the fixture
    // is. The tests keep it in a local of the test body, which ends first.
    std::unique_ptr<TQZVisioController> start() {
        return std::make_unique<TQZVisioController>(nullptr, &log, "", "Main", "");
    }
    UseLog log;
};

TEST_F(DiagramBoundsTest, AttributesOutOfRangeAreDroppedAndTheDocumentDraws) {
    struct Case {
        const char* file;
        const char* dropped; // the attribute
        const char* note;    // what the message says of it
        const char* kept;    // an attribute of the same shape that stays
    };
    // One row per dropped attribute, not per file: polygon-sides.gv and width-height-record.gv
    // each lose two and so stand here twice. A note may be just the start of what the message
    // says, since it is looked for as a part of the text.
    const Case cases[] = {
        {"polygon-sides.gv", "sides", "s0: sides=\"100000000\" dropped, it is not an attribute",
         "fillcolor"},
        {"polygon-sides.gv", "shape", "s0: shape=\"polygon\" dropped, its value is not a shape",
         "style"},
        {"peripheries.gv", "peripheries", "s0: peripheries=\"1000\" dropped", "shape"},
        {"fontsize.gv", "fontsize", "s0: fontsize=\"1e6\" dropped, its value is not 1 to 72",
         "shape"},
        {"width-height-record.gv", "width", "s0: width=\"1e9\" dropped", "shape"},
        {"width-height-record.gv", "height", "s0: height=\"1e9\" dropped", "shape"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.file) + " " + row.dropped);
        const std::string file = home.file(std::string("Diagrams/") + row.file);
        std::filesystem::create_directories(home.file("Diagrams"));
        // The controller works on a copy in the test's own program folder, which leaves the
        // fixture unchanged for the comparison at the end of the loop.
        platform::writeFileAtomically(file, platform::readWholeFile(fixture(row.file)));
        // Read alone first: drawn as it stands, each of these takes minutes or
        // all the memory there is.
        const office::DiagramDocument read = office::DiagramDocument::open(file);
        // This has to be an ASSERT: it leaves the whole test, so a graph that still holds the
        // attribute never reaches the controller below and is never laid out.
        ASSERT_FALSE(anyShapeHas(read.graph, row.dropped));
        EXPECT_TRUE(anyShapeHas(read.graph, row.kept));

        // The dialog service is shared by all rows; without clearing it, the count below would
        // include the messages of earlier rows.
        dialogs.clear();
        auto controller = start();
        controller->FileName = file;
        controller->RefreshContent(nullptr, nullptr, "Open");
        // A file gets one message however many attributes it loses: both polygon-sides.gv rows
        // find their note in a single text.
        ASSERT_EQ(dialogs.texts().size(), 1u);
        const std::string message = dialogs.texts()[0];
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this tests a prefix.
        EXPECT_EQ(message.rfind("The diagram " + file + " is drawn without", 0), 0u) << message;
        EXPECT_NE(message.find(row.note), std::string::npos) << message;
        ASSERT_NE(controller->diagramWindow(), nullptr);
        EXPECT_TRUE(controller->diagramWindow()->svgDiagram->renderer()->isValid());
        // The file stays as it was until a track is drawn into it.
        EXPECT_EQ(platform::readWholeFile(file), platform::readWholeFile(fixture(row.file)));
    }
}

TEST_F(DiagramBoundsTest, ARecordTextKeepsItsFieldCharactersAsText) {
    const std::string file = home.file("Diagrams/width-height-record.gv");
    std::filesystem::create_directories(home.file("Diagrams"));
    platform::writeFileAtomically(file, platform::readWholeFile(fixture("width-height-record.gv")));
    office::DiagramDocument read = office::DiagramDocument::open(file);
    ASSERT_EQ(read.graph.shapes.size(), 1u);
    EXPECT_EQ(read.graph.shapes[0].text, "{MAIN");
    read.graph.shapes[0].text = "A{b}|<c> d";
    const std::string dot = read.graph.toDot();
    EXPECT_NE(dot.find("label=\"A\\{b\\}\\|\\<c\\> d\""), std::string::npos) << dot;
    // A text that is no record field is what it is in any other shape.
    read.graph.shapes[0].style["shape"] = "box";
    EXPECT_NE(read.graph.toDot().find("label=\"A{b}|<c> d\""), std::string::npos);
}

TEST_F(DiagramBoundsTest, StyleFileKeysOutOfRangeAreDroppedWithAMessage) {
    (void)styles(); // the defaults, written
    const std::string path = platform::programFile("Veltrane_Template.ini");
    std::string text = platform::readWholeFile(path);
    const std::string section = "[Object]\r\n";
    const std::size_t at = text.find(section);
    // Going on without the section would do harm quietly: npos plus the 10 characters of the
    // header wraps round to 9, and the keys would land in the middle of some other line.
    ASSERT_NE(at, std::string::npos) << text;
    // The keys go directly behind the header line, so they belong to [Object] whatever section
    // follows it.
    text.insert(at + section.size(),
                "peripheries=1000\r\nfontsize=1e6\r\nsides=100000000\r\nfillcolor=red:blue\r\n");
    platform::writeFileAtomically(path, text);

    // styles() loads the file again, so this object sees the inserted lines.
    const office::DiagramStyles read = styles();
    EXPECT_EQ(read.of("Object").count("peripheries"), 0u);
    EXPECT_EQ(read.of("Object").count("fontsize"), 0u);
    EXPECT_EQ(read.of("Object").count("sides"), 0u);
    EXPECT_EQ(read.of("Object").count("fillcolor"), 0u);
    // A bad key costs the section that key alone; the default shape beside it stays.
    EXPECT_EQ(read.of("Object").at("shape"), "box");
    // Four entries for four inserted keys also shows that none of the defaults the program writes
    // is itself dropped.
    EXPECT_EQ(read.dropped().size(), 4u);

    auto controller = start();
    controller->RefreshContent(nullptr, nullptr, "New");
    auto items = std::make_unique<TQZItems>();
    // Icon 0: objects of the master "Object".
    add(*items, {object(1, 1000), 0, "MAIN [lib/MAIN.NSP]", kNoParent, -1, 0});
    // A node names its caller by text and file, so the parent text and the 1 after it must repeat
    // what the MAIN node carries.
    add(*items, {object(2, 1000), 1, "SUB [lib/SUB.NSN]", "MAIN [lib/MAIN.NSP]", 1, 0});
    // Cleared after "New", so that the one message counted below comes from drawing the track.
    dialogs.clear();
    controller->RefreshContent(nullptr, items.get(), "DependenciesTopDown");
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_NE(dialogs.texts()[0].find("[Object] peripheries=1000 dropped"), std::string::npos)
        << dialogs.texts()[0];
    // Read from disk, not from the graph in memory: drawing the track has already saved the
    // document, and the dropped values must not reach the file.
    const std::string saved = platform::readWholeFile(controller->activeDocument()->path());
    EXPECT_EQ(saved.find("peripheries"), std::string::npos);
    EXPECT_EQ(saved.find("red:blue"), std::string::npos);
}

} // namespace
