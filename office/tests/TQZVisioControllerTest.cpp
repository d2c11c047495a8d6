// The diagram controller: documents made, opened, saved, taken back and
// exported, its messages, and the diagram window.

#include "DiagramFixture.h"

#include <office/DiagramDocument.h>
#include <office/DiagramRender.h>
#include <office/DiagramTrack.h>
#include <office/DiagramWindow.h>
#include <office/TQZVisioController.h>

#include <platform/AtomicFile.h>
#include <platform/Exception.h>

#include <tests/support/Screenshot.h>
#include <tests/support/Unprivileged.h>

#include <QProcess>
#include <QSvgRenderer>
#include <QSvgWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <sys/stat.h>

namespace {

using namespace officetest;

// Drives the diagram controller by command strings and checks the active document, its file on
// disk, the dialogs and the use log. "New" makes a numbered file and the active document, a track
// command adds shapes and connectors to that document and saves it, and "Open" reads the file that
// FileName was set to beforehand. Two tests leave the controller out and use the renderer or the
// document directly. The Graphviz test also runs dot and xmllint, which must be installed.
constexpr const char* kNoDocument =
    "Can not find any open document in the diagram window\r"
    "Choose File/New/Diagram in Veltrane or Open a saved Veltrane Document in the diagram window";

// A track whose texts hold what DOT, XML and the reader could take apart.
std::unique_ptr<TQZItems> awkwardTrack() {
    // One parent with two children, so a track draws 3 shapes and 2 connectors; the counts in the
    // tests rest on this. The children repeat the parent's text to the letter, quotes and
    // backslash included.
    auto items = std::make_unique<TQZItems>();
    add(*items, {object(1, 1000), 0, "MAIN \"quoted\" & <tag> [lib\\MAIN.NSP]", kNoParent, -1, 16});
    // Braces, bar and semicolon have a meaning in DOT, and the blank inside the brackets tests how
    // the text is taken apart there.
    add(*items, {object(2, 1000), 1, "SUB-A {x} | y; z [lib/SUB A.NSN]",
                 "MAIN \"quoted\" & <tag> [lib\\MAIN.NSP]", 1, 39});
    // Letters outside ASCII take more than one byte in UTF-8, so a step that handles single bytes
    // would damage them.
    add(*items, {object(3, 1000), 1, "ÜBER é [lib/ÜBER.NSN]",
                 "MAIN \"quoted\" & <tag> [lib\\MAIN.NSP]", 1, 54});
    return items;
}

// Runs Program with Arguments; its exit code, -1 when it did not run.
int run(const QString& Program, const QStringList& Arguments, QByteArray* Output = nullptr) {
    QProcess process;
    process.start(Program, Arguments);
    // False both when the program could not be started and when it ran past 60 seconds, so a
    // missing tool fails the test instead of hanging it.
    if (!process.waitForFinished(60000))
        return -1;
    if (Output != nullptr)
        *Output = process.readAllStandardOutput();
    // After a crash the exit code means nothing, so it is reported as -1 and cannot pass for a 0.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

class VisioControllerTest : public DiagramFixture {
protected:
    std::unique_ptr<TQZVisioController> start() {
        // The controller gets a pointer to log, which belongs to the fixture and so outlives the
        // controllers that the tests hold as locals.
        return std::make_unique<TQZVisioController>(nullptr, &log, "", "Main", "");
    }
    void track(TQZVisioController& Controller, const std::string& Command = "DependenciesTopDown") {
        // The list lives until the end of this call, so the controller must be done with the items
        // when RefreshContent returns.
        Controller.RefreshContent(nullptr, awkwardTrack().get(), Command);
    }
    UseLog log;
};

TEST_F(VisioControllerTest, ATrackWithoutADocumentIsToldAndNotLogged) {
    auto controller = start();
    track(*controller);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kNoDocument});
    // A request that ends in the message about a missing document does not count as a use.
    EXPECT_TRUE(log.uses.empty());
    EXPECT_EQ(controller->activeDocument(), nullptr);
}

TEST_F(VisioControllerTest, NewGivesAFreshDocumentEachTime) {
    auto controller = start();
    controller->RefreshContent(nullptr, nullptr, "New");
    ASSERT_NE(controller->activeDocument(), nullptr);
    const std::string first = controller->activeDocument()->path();
    // The home folder has no diagrams yet, so numbering starts at 1.
    EXPECT_EQ(first, home.path() + "/Diagrams/Diagram1.gv");
    track(*controller);
    EXPECT_EQ(controller->activeDocument()->graph.itemCount(), 3);
    controller->RefreshContent(nullptr, nullptr, "New");
    // Diagram1.gv is taken, so the second document gets the next number, and it starts without the
    // three shapes of the first.
    EXPECT_EQ(controller->activeDocument()->path(), home.path() + "/Diagrams/Diagram2.gv");
    EXPECT_EQ(controller->activeDocument()->graph.shapes.size(), 0u);
    // The streamed front() is evaluated only when the expectation fails, which means there is a
    // text to show.
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
    EXPECT_EQ(log.uses, (std::vector<std::string>{"VisioController|New",
                                                  "VisioController|DependenciesTopDown",
                                                  "VisioController|New"}));
    // The style file was written with every master.
    EXPECT_TRUE(std::filesystem::exists(TQZVisioController::styleFile()));
}

TEST_F(VisioControllerTest, DocumentsSurviveARestartAndUndoTakesBackATrack) {
    std::string path;
    std::string afterOne;
    {
        auto controller = start();
        controller->RefreshContent(nullptr, nullptr, "New");
        path = controller->activeDocument()->path();
        track(*controller);
        // The bytes on disk after the first track are kept, to compare with the file once the
        // second track is undone.
        afterOne = platform::readWholeFile(path);
        // A second track of another kind adds its connectors to the same shapes.
        track(*controller, "DistributionBottomUp");
        EXPECT_EQ(controller->activeDocument()->graph.itemCount(), 3);
        // The second track finds the 3 shapes already there and adds 2 connectors to the 2 of the
        // first, hence 4.
        EXPECT_EQ(controller->activeDocument()->graph.connectorCount(), 4);
    }
    auto controller = start();
    // Open takes its file from FileName and not from the command, so the name has to be set first.
    controller->FileName = path;
    controller->RefreshContent(nullptr, nullptr, "Open");
    ASSERT_NE(controller->activeDocument(), nullptr);
    const office::DiagramGraph& graph = controller->activeDocument()->graph;
    EXPECT_EQ(graph.connectorCount(), 4);
    // data1 holds the item's text unchanged, while the visible text breaks the line before the
    // bracket.
    EXPECT_EQ(graph.shapes[0].data1, "MAIN \"quoted\" & <tag> [lib\\MAIN.NSP]");
    EXPECT_EQ(graph.shapes[0].text, "MAIN \"quoted\" & <tag>\n[lib\\MAIN.NSP]");
    // Writing the graph just read must give the file byte for byte, so nothing is lost or
    // reordered between reading and saving.
    EXPECT_EQ(graph.toDot(), platform::readWholeFile(path));

    // This controller has made no track itself, so the state to go back to must have come from
    // disk.
    ASSERT_TRUE(controller->diagramWindow()->actUndoTrack->isEnabled());
    controller->diagramWindow()->actUndoTrack->trigger();
    EXPECT_EQ(controller->activeDocument()->graph.connectorCount(), 2);
    // Undo has to rewrite the file as well as the drawing: 4 connectors become 2, and the bytes
    // equal those after the first track.
    EXPECT_EQ(platform::readWholeFile(path), afterOne);
    // One step only.
    EXPECT_FALSE(controller->diagramWindow()->actUndoTrack->isEnabled());
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(VisioControllerTest, GraphvizAndXmllintReadWhatIsSaved) {
    auto controller = start();
    controller->RefreshContent(nullptr, nullptr, "New");
    track(*controller);
    track(*controller, "DistributionTopDownEntryInSequence");
    const QString path = QString::fromStdString(controller->activeDocument()->path());
    QByteArray svg;
    // dot reads the saved file itself, so an escaping error that the program's own reader would
    // forgive still shows up.
    ASSERT_EQ(run("dot", {"-Tsvg", path}, &svg), 0);
    // dot may write the hyphen as a character reference or as it is, so both forms are accepted.
    EXPECT_TRUE(svg.contains("SUB&#45;A {x} | y; z") || svg.contains("SUB-A {x} | y; z")) << svg.toStdString();
    EXPECT_TRUE(svg.contains("[lib\\MAIN.NSP]")) << svg.toStdString();
    EXPECT_TRUE(svg.contains("MAIN &quot;quoted&quot; &amp; &lt;tag&gt;")) << svg.toStdString();
    const QString svgFile = QString::fromStdString(home.file("dot.svg"));
    home.write("dot.svg", svg.toStdString());
    // With --noout xmllint prints no document, and its exit code tells whether the XML is well
    // formed.
    EXPECT_EQ(run("xmllint", {"--noout", svgFile}), 0);

    for (const char* name : {"export.svg", "export.pdf", "export.png"}) {
        SCOPED_TRACE(name);
        // Emptied on each pass, as the comparison below expects the one message of this export.
        dialogs.clear();
        controller->ExportDiagram(home.file(name));
        // Nothing opens the exported file: the user is told where it is.
        EXPECT_EQ(dialogs.texts(),
                  std::vector<std::string>{"Diagram exported to " + home.file(name)});
        const std::string bytes = platform::readWholeFile(home.file(name));
        ASSERT_FALSE(bytes.empty());
        if (std::string(name).ends_with(".svg")) {
            EXPECT_EQ(run("xmllint", {"--noout", QString::fromStdString(home.file(name))}), 0);
        } else if (std::string(name).ends_with(".pdf")) {
            EXPECT_TRUE(bytes.starts_with("%PDF"));
        } else {
            // The escape ends at P, which is no hex digit, so the string is the byte 0x89 followed
            // by PNG, the beginning of a PNG file.
            EXPECT_TRUE(bytes.starts_with("\x89PNG"));
        }
    }
    dialogs.clear();
    controller->ExportDiagram(home.file("export.vsd"));
    ASSERT_EQ(dialogs.texts().size(), 1u);
    // An ending that cannot be exported must give some message other than the one for success, and
    // no file may be left behind.
    EXPECT_EQ(dialogs.texts()[0].find("Diagram exported"), std::string::npos);
    EXPECT_FALSE(home.exists("export.vsd"));
}

TEST_F(VisioControllerTest, ARendererMadeAfterAnotherHasGoneDrawsTheSame) {
    // Text in every shape and connector, so the text layout measures each.
    const std::string dot = "digraph G { node [fontname=\"Helvetica\"];"
                            " a [label=\"MAIN\"]; b [label=\"SUB\"]; a -> b [label=\"1\"]; }";
    std::string first;
    {
        // Lives in this block alone, so it is destroyed before the second renderer is made; the
        // test is about what its end leaves for the next.
        office::DiagramRenderer renderer;
        first = renderer.render(dot, "svg");
    }
    office::DiagramRenderer again;
    const std::string second = again.render(dot, "svg");
    // Keeps the comparison below from passing on two results that are alike but have lost their
    // text.
    EXPECT_NE(first.find(">SUB</text>"), std::string::npos) << first;
    EXPECT_EQ(second, first);
    EXPECT_TRUE(again.render(dot, "png").starts_with("\x89PNG"));
}

TEST_F(VisioControllerTest, ACorruptDocumentIsToldAndLosesNothing) {
    auto controller = start();
    controller->RefreshContent(nullptr, nullptr, "New");
    track(*controller);
    const std::string active = controller->activeDocument()->path();
    const std::string before = platform::readWholeFile(active);
    struct Case {
        const char* name;
        const char* text;
        const char* reason;
    };
    // Each case gets one step further: the first does not parse, the second parses but lacks the
    // vnformat mark, and the third has the mark but a node name the reader does not know.
    const Case cases[] = {
        {"no-dot", "digraph { a -> ", "it is no Graphviz document"},
        {"not-ours", "digraph { a -> b }", "it is no diagram of Veltrane"},
        {"foreign-node", "digraph { graph [vnformat=\"1\"]; x1 }", "its node x1 is not one of this system"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        dialogs.clear();
        const std::string file = home.write(std::string("Diagrams/") + row.name + ".gv", row.text);
        controller->FileName = file;
        controller->RefreshContent(nullptr, nullptr, "Open");
        EXPECT_EQ(dialogs.texts(),
                  std::vector<std::string>{"The diagram " + file + " cannot be read: " + row.reason});
        // The refused file keeps its text, and the document that was open before stays the active
        // one.
        EXPECT_EQ(platform::readWholeFile(file), row.text);
        EXPECT_EQ(controller->activeDocument()->path(), active);
    }
    EXPECT_EQ(platform::readWholeFile(active), before);
    EXPECT_EQ(controller->activeDocument()->graph.itemCount(), 3);
}

TEST_F(VisioControllerTest, ADocumentThatCannotBeSavedIsToldAndLosesNothing) {
    auto controller = start();
    controller->RefreshContent(nullptr, nullptr, "New");
    const std::string path = controller->activeDocument()->path();
    const std::string before = platform::readWholeFile(path);
    // The kept version's place is taken by a folder, which no save replaces.
    std::filesystem::create_directory(path + ".previous");
    track(*controller);
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_TRUE(dialogs.texts()[0].starts_with("Could not save the diagram " + path + ": "))
        << dialogs.texts()[0];
    // The failed save leaves the old file whole, though the graph in memory already has the three
    // new shapes.
    EXPECT_EQ(platform::readWholeFile(path), before);
    // The drawing itself stays in the window.
    EXPECT_EQ(controller->activeDocument()->graph.itemCount(), 3);
}

TEST_F(VisioControllerTest, AFolderWithoutWritePermissionChangesNoFile) {
    office::DiagramStyles::load(TQZVisioController::styleFile());
    office::DiagramDocument document = office::DiagramDocument::create(home.file("Diagrams"));
    const std::string before = platform::readWholeFile(document.path());
    // Permission bits do not stop root, so the save runs as another user. The tree is handed to
    // that user first, since the mode set next applies to the owner.
    testsupport::giveTreeToCheckingUser(home.path());
    // Mode 0500 lets the owner list and enter the folder but not create, rename or delete in it,
    // so a new file cannot take the old one's place.
    ASSERT_EQ(::chmod(home.file("Diagrams").c_str(), 0500), 0);
    testsupport::runUnprivileged([&] {
        auto items = awkwardTrack();
        office::populateDiagram(document.graph, office::DiagramStyles::load(TQZVisioController::styleFile()),
                                *items, {});
        try {
            document.save();
            ADD_FAILURE() << "saved";
        } catch (const platform::Exception& failure) {
            // The message must name the document, so that the user learns which file was not
            // saved.
            EXPECT_NE(std::string(failure.what()).find(document.path()), std::string::npos)
                << failure.what();
        }
        EXPECT_EQ(platform::readWholeFile(document.path()), before);
        // A failed save must not leave an undo step, as the file never reached a new state to go
        // back from.
        EXPECT_FALSE(document.canUndo());
    });
    ::chmod(home.file("Diagrams").c_str(), 0700);
}

TEST_F(VisioControllerTest, AMissingMasterIsToldWithTheShapesSoFarKept) {
    auto controller = start();
    controller->RefreshContent(nullptr, nullptr, "New");
    std::string styles = platform::readWholeFile(TQZVisioController::styleFile());
    // The 9 is the length of "[ObjectV]". Were the section absent, find would give npos and
    // replace would throw, so the test cannot go on with unchanged styles.
    styles.replace(styles.find("[ObjectV]"), 9, "[Unused]");
    home.write("Veltrane_Template.ini", styles);
    // The style file is changed after New, so the track must read it anew to notice the missing
    // master.
    track(*controller);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"The master \"ObjectV\" is not in the style file " +
                                                        TQZVisioController::styleFile()});
    // Two of the three items are drawn before the missing master is met, and they are kept.
    EXPECT_EQ(controller->activeDocument()->graph.itemCount(), 2);
    // Opened again from disk to show that the partial drawing was saved and not merely held in
    // memory.
    const office::DiagramDocument saved = office::DiagramDocument::open(controller->activeDocument()->path());
    EXPECT_EQ(saved.graph.itemCount(), 2);
    // Unlike a track without a document, this one changed the diagram, so it counts as a use
    // despite the message.
    EXPECT_EQ(log.uses.back(), "VisioController|DependenciesTopDown");
}

TEST_F(VisioControllerTest, TheDiagramWindowShowsTheDrawing) {
    auto controller = start();
    controller->RefreshContent(nullptr, nullptr, "New");
    track(*controller);
    office::DiagramWindow* window = controller->diagramWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // The title shows the file name without its folder.
    EXPECT_EQ(window->windowTitle(), "Veltrane - Diagram Diagram1.gv");
    auto* svg = window->findChild<QSvgWidget*>("svgDiagram");
    ASSERT_NE(svg, nullptr);
    EXPECT_TRUE(svg->renderer()->isValid());
    EXPECT_GT(svg->renderer()->defaultSize().width(), 100);
    const QImage picture = window->grab().toImage();
    ASSERT_TRUE(picture.save(
        QString::fromStdString(testsupport::screenshotFile("TQZVisioController-diagram.png"))));
    // Something was drawn: not every pixel is the background.
    const QImage drawing = svg->grab().toImage();
    // Looks at every second pixel in both directions and stops at the first that differs from the
    // top left corner, which is taken as background.
    bool drawn = false;
    for (int y = 0; y < drawing.height() && !drawn; y += 2)
        for (int x = 0; x < drawing.width() && !drawn; x += 2)
            drawn = drawing.pixel(x, y) != drawing.pixel(0, 0);
    EXPECT_TRUE(drawn);
}

} // namespace
