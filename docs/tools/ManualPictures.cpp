// Pictures of the main windows for the manuals, drawn by the offscreen
// platform the way the tests draw theirs: the program's own packages from the
// build's bin folder, a fresh program folder, a small Java tree loaded into
// its default source database, and then the windows a user first meets.
//
//   ManualPictures BIN_FOLDER OUTPUT_FOLDER
//
// Writes view.png, dependencies.png, query.png, load.png, sourcedatabases.png
// and editors.png into OUTPUT_FOLDER; any failure ends with status 1.

#include <engine/TQZBaseFunctions.h>
#include <workbench/TQZEditors.h>
#include <workbench/TQZLoad.h>
#include <workbench/TQZSourceDatabases.h>

#include <core/TQZDataAccessInterface.h>
#include <core/TQZFormInterface.h>

#include <platform/Package.h>
#include <platform/ScriptedDialogService.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Source {
    const char* path;
    const char* text;
};

const Source kSources[] = {
    {"shop/Order.java",
     "package shop;\n\n"
     "public class Order {\n"
     "    private final Invoice invoice = new Invoice();\n"
     "    private int amount;\n\n"
     "    public void add(int price) {\n"
     "        amount = amount + price;\n"
     "    }\n\n"
     "    public void close() {\n"
     "        invoice.print(amount);\n"
     "    }\n"
     "}\n"},
    {"shop/Invoice.java",
     "package shop;\n\n"
     "public class Invoice {\n"
     "    public void print(int amount) {\n"
     "        System.out.println(\"Total: \" + amount);\n"
     "    }\n"
     "}\n"},
    {"shop/Main.java",
     "package shop;\n\n"
     "public class Main {\n"
     "    public static void main(String[] args) {\n"
     "        Order order = new Order();\n"
     "        order.add(12);\n"
     "        order.add(30);\n"
     "        order.close();\n"
     "    }\n"
     "}\n"},
};

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "ManualPictures: %s\n", message.c_str());
    std::exit(1);
}

void settle(int milliseconds = 50) {
    QElapsedTimer timer;
    timer.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    } while (timer.elapsed() < milliseconds);
}

void save(QWidget* window, const QString& folder, const char* name) {
    window->show();
    settle();
    const QImage picture = window->grab().toImage();
    if (picture.isNull() || !picture.save(folder + "/" + name, "PNG"))
        fail(std::string("cannot write ") + name);
}

QWidget* topWindow(const char* className) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits(className) && window->isVisible())
            return window;
    return nullptr;
}

int depthOf(const QTreeWidgetItem* item) {
    int depth = 0;
    for (const QTreeWidgetItem* above = item->parent(); above != nullptr; above = above->parent())
        ++depth;
    return depth;
}

// Refreshes the view and opens its nodes down to Levels, one at a time as a
// user would; each opening may replace the items below it, so the tree is
// searched again after each.
void expandTree(QWidget* window, int levels, const char* level) {
    if (auto* viewBy = window->findChild<QComboBox*>("cbViewBy"))
        viewBy->setCurrentIndex(viewBy->findText(level));
    auto* tree = window->findChild<QTreeWidget*>("tvMain");
    auto* refresh = window->findChild<QPushButton*>("cbRefreshView");
    if (tree == nullptr || refresh == nullptr)
        fail("the view has no tree or no Refresh button");
    refresh->click();
    settle(100);
    for (int opened = 0; opened < 40; ++opened) {
        QTreeWidgetItem* next = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it != nullptr && next == nullptr; ++it) {
            QTreeWidgetItem* item = *it;
            if (!item->isExpanded() && item->childCount() > 0 && depthOf(item) < levels)
                next = item;
        }
        if (next == nullptr)
            return;
        tree->expandItem(next);
        settle(20);
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 3) {
        std::fprintf(stderr, "usage: ManualPictures BIN_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    QApplication app(argc, argv);
    // The load reports its progress on standard output; the build needs none of it.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        fail("cannot silence standard output");
    const std::string bin = fs::absolute(argv[1]).string() + "/";
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);

    QTemporaryDir home;
    if (!home.isValid())
        fail("no temporary folder");
    qputenv("VELTRANE_HOME", home.path().toLocal8Bit());
    const std::string homePath = home.path().toStdString();
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService useDialogs(dialogs);

    try {
        // Every package of the program folder, by name, registered as the
        // program registers them.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(bin)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("QZLIB") && name.ends_with(".so"))
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        std::vector<platform::Package> packages;
        for (const std::string& name : names)
            packages.push_back(platform::Package::open(bin + name));

        auto engine = std::make_unique<TQZBaseFunctions>(nullptr);
        for (const platform::Package& package : packages)
            engine->RegisterFunctionClass(package.description());
        engine->InitializeFunctions();

        const std::string database = engine->GetSourceDBName(false, false, true);
        const std::string folder = homePath + "/source";
        for (const Source& source : kSources) {
            fs::create_directories(fs::path(folder + "/" + source.path).parent_path());
            std::ofstream(folder + "/" + source.path, std::ios::binary) << source.text;
        }
        TQZDataAccessInterface* db = engine->ConnectDB(database, false);
        db->QZLOAD_Append("FOLDER", folder, "SHOP", "Server", "Stockholm", "Orders");
        db->Commit(true, false);
        engine->LoadDB(nullptr, database, true, false, "", "");
        db->DisConnect(false, true);

        // A Distribution view: the application's objects and what they contain.
        std::string answer = engine->NewWindow("View", "", database, nullptr, "");
        if (!answer.empty())
            fail("View: " + answer);
        QWidget* view = topWindow("TQZView");
        if (view == nullptr)
            fail("no view window");
        view->resize(1024, 640);
        expandTree(view, 4, "System");
        save(view, out, "view.png");

        // The objects as a Dependencies view, top down: who uses whom.
        if (auto* dependencies = view->findChild<QRadioButton*>("rbDependencies")) {
            dependencies->click();
            expandTree(view, 3, "Object");
            save(view, out, "dependencies.png");
        } else {
            fail("the view has no Dependencies choice");
        }
        view->close();

        answer = engine->NewWindow("Query", "", database, nullptr, "");
        if (!answer.empty())
            fail("Query: " + answer);
        QWidget* query = topWindow("TQZQuery");
        if (query == nullptr)
            fail("no query window");
        answer = engine->DoMakro("Wizard Search", "AMOUNT", "");
        if (!answer.empty())
            fail("search: " + answer);
        // The search runs on its own thread; its result comes through events.
        QElapsedTimer waited;
        waited.start();
        QWidget* stop = query->findChild<QWidget*>("cbStop");
        do {
            settle(100);
        } while (stop != nullptr && stop->isVisible() && waited.elapsed() < 20000);
        query->resize(1024, 700);
        save(query, out, "query.png");
        query->close();

        // The dialogs have no owner here, and they edit the engine's stores to
        // their end: each goes once drawn, before the engine does.
        QWidget* const dialogsShown[] = {new TQZLoad(nullptr, engine.get()),
                                         new TQZSourceDatabases(nullptr, engine.get()),
                                         new TQZEditors(nullptr, engine.get())};
        const char* const files[] = {"load.png", "sourcedatabases.png", "editors.png"};
        for (std::size_t i = 0; i < std::size(files); ++i) {
            save(dialogsShown[i], out, files[i]);
            delete dialogsShown[i];
        }

        settle();
        engine.reset();
        // Every window made from a package's class goes before the package does.
        std::vector<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->parentWidget() == nullptr)
                windows.emplace_back(window);
        for (const QPointer<QWidget>& window : windows)
            delete window.data();
        while (!packages.empty())
            packages.pop_back();
    } catch (const std::exception& failure) {
        fail(failure.what());
    }
    return 0;
}

