// The manuals as the build leaves them in the program folder: both are PDF
// files that a PDF reader opens, the user guide carries its pictures, and the
// manual names every item of the main windows' menus as the real windows
// build them, with its short-cut key.

#include <workbench/tests/ProgramHomeFixture.h>

#include <core/TQZFormInterface.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kBin = VN_BIN_DIR;
const std::string kManual = kBin + "/Veltrane Manual.pdf";
const std::string kGuide = kBin + "/Veltrane User Guide.pdf";

struct ToolRun {
    int exitCode = -1;
    QString output;
};

ToolRun run(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    ToolRun result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    return result;
}

// The text of a PDF in the order it was written (a table cell's lines stay
// together), every run of white space made one blank, so a name that the page
// broke over two lines is still found.
QString pdfText(const std::string& pdf) {
    const ToolRun text =
        run("pdftotext", {"-raw", "-enc", "UTF-8", QString::fromStdString(pdf), "-"});
    EXPECT_EQ(text.exitCode, 0) << pdf;
    return text.output.simplified();
}

int pdfPages(const std::string& pdf) {
    const ToolRun info = run("pdfinfo", {QString::fromStdString(pdf)});
    EXPECT_EQ(info.exitCode, 0) << pdf;
    const QRegularExpressionMatch pages =
        QRegularExpression(R"(Pages:\s+(\d+))").match(info.output);
    return pages.hasMatch() ? pages.captured(1).toInt() : 0;
}

int pdfImages(const std::string& pdf) {
    const ToolRun list = run("pdfimages", {"-list", QString::fromStdString(pdf)});
    EXPECT_EQ(list.exitCode, 0) << pdf;
    // Two lines of heading, then one line an image.
    return std::max<int>(0, static_cast<int>(list.output.trimmed().split('\n').size()) - 2);
}

TEST(ManualTest, BothManualsAreBuiltIntoTheProgramFolderAsPdf) {
    struct Case {
        const std::string* file;
        const char* title;
        const char* inside;
    };
    const Case cases[] = {{&kManual, "Veltrane Manual", "VN.ini"},
                          {&kGuide, "Veltrane User Guide", "First steps"}};
    for (const Case& row : cases) {
        SCOPED_TRACE(*row.file);
        ASSERT_TRUE(std::filesystem::exists(*row.file));
        const QString text = pdfText(*row.file);
        EXPECT_TRUE(text.contains(row.title));
        EXPECT_TRUE(text.contains(row.inside));
        EXPECT_GT(pdfPages(*row.file), 3);
        EXPECT_NE(run("pdfinfo", {QString::fromStdString(*row.file)}).output.indexOf(row.title),
                  -1);
    }
    // The guide shows the windows it explains.
    EXPECT_GE(pdfImages(kGuide), 4);
}

// A menu caption as the manual writes it: the name, and apart from it the key
// that a caption shows after a TAB or a run of blanks, without parentheses.
struct Caption {
    QString name;
    QString key;
};

Caption captionOf(const QAction* item) {
    QString text = item->text();
    text.remove('&');
    QStringList parts = text.split(QRegularExpression(R"(\t| {2,})"), Qt::SkipEmptyParts);
    Caption caption{parts.value(0).trimmed(), parts.value(1).trimmed()};
    caption.key.remove('(').remove(')');
    if (caption.key.isEmpty() && !item->shortcut().isEmpty())
        caption.key = item->shortcut().toString();
    return caption;
}

void collect(const QMenu* menu, const QString& path, std::vector<std::pair<QString, Caption>>& out) {
    for (const QAction* item : menu->actions()) {
        if (item->isSeparator())
            continue;
        const Caption caption = captionOf(item);
        out.push_back({path + " > " + caption.name, caption});
        if (item->menu() != nullptr)
            collect(item->menu(), path + " > " + caption.name, out);
    }
}

class ManualMenusTest : public ::testing::Test, public workbenchtest::ProgramHome {
protected:
    ManualMenusTest() {
        for (const char* name : {"QZLIB0220uc.so", "QZLIB1000.so", "QZLIB2000.so"})
            packages.push_back(workbenchtest::binPackage(name));
        engine = workbenchtest::startEngine();
    }
    ~ManualMenusTest() override {
        // Closed as a user closes them, each window is told to the engine and goes.
        for (TQZFormInterface* window : windows)
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        engine.reset();
    }
    TQZFormInterface* open(const std::string& Kind) {
        EXPECT_EQ(engine->NewWindow(Kind, "", "", nullptr, ""), "");
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<TQZFormInterface*>(shown);
                window != nullptr &&
                std::find(windows.begin(), windows.end(), window) == windows.end()) {
                windows.push_back(window);
                return window;
            }
        return nullptr;
    }

    std::vector<platform::Package> packages;
    std::unique_ptr<TQZBaseFunctions> engine;
    std::vector<TQZFormInterface*> windows;
};

TEST_F(ManualMenusTest, EveryItemOfTheMainWindowsMenusIsNamedInTheManual) {
    const QString manual = pdfText(kManual);
    ASSERT_FALSE(manual.isEmpty());
    std::vector<std::pair<QString, Caption>> items;
    for (const char* kind : {"View", "Query"}) {
        TQZFormInterface* window = open(kind);
        ASSERT_NE(window, nullptr) << kind;
        for (const QAction* top : window->mnuMain->actions()) {
            if (top->menu() == nullptr)
                continue;
            // The Window menu lists the open windows after its own item.
            if (top->menu() == window->Window1) {
                items.push_back({QString(kind) + " > Window > Tile Windows",
                                 captionOf(window->TileWindows1)});
                continue;
            }
            const Caption caption = captionOf(top);
            items.push_back({QString(kind) + " > " + caption.name, caption});
            collect(top->menu(), QString(kind) + " > " + caption.name, items);
        }
        // The pop-up menus of the tree and of the result list.
        for (const char* popup : {"pmnuView", "pmnuResultList"})
            if (auto* menu = window->findChild<QMenu*>(popup))
                collect(menu, QString(kind) + " pop-up", items);
    }
    ASSERT_GT(items.size(), 60u);
    std::set<QString> missing;
    for (const auto& [path, caption] : items) {
        if (!manual.contains(caption.name))
            missing.insert(path);
        if (!caption.key.isEmpty() && !manual.contains(caption.key))
            missing.insert(path + " (key " + caption.key + ")");
    }
    QString list;
    for (const QString& path : missing)
        list += path + "\n";
    EXPECT_TRUE(missing.empty()) << "Not named in the manual:\n" << list.toStdString();
}

} // namespace
