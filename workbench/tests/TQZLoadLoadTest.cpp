// Loads started from the Load dialog, end to end: Java and NATURAL sources in
// a real folder tree, loaded and resolved through the engine into a real SQLite
// source database, with the dialog's state during and after the load, Stop and
// a reload that completes, deleting a loaded folder, a failing load, and the
// scripts switch.

#include "LoadFixture.h"

#include <engine/TQZLoadProgress.h>

#include <platform/Text.h>

#include <QGroupBox>
#include <QPixmap>

#include <map>
#include <set>

#include <sys/stat.h>

namespace {

using loadtest::Button;
using loadtest::LoadDialogTest;
using loadtest::LoadRow;
using loadtest::whenShown;

// Runs whole loads by clicking the dialog's Load button and reads the outcome back through
// separate database connections. The click returns only when the load has ended, so whatever must
// happen during a load is set up beforehand with duringLoad(), whose timer fires while the load
// keeps the event loop running. After a completed load the dialog stays locked until the progress
// window is closed; after a stopped, failed or refused one it is usable at once. Most tests load
// small generated NATURAL programs; a derived fixture switches to Java to follow a call from one
// file to another.
std::string program(const std::string& name) {
    return "DEFINE DATA LOCAL\n1 #A (A10)\nEND-DEFINE\nMOVE '" + name + "' TO #A\nWRITE #A\nEND\n";
}

class LoadRunTest : public LoadDialogTest {
protected:
    // A fixture for another language has to override this together with languages(), as
    // JavaLoadRunTest does: one names the package, the other the class of the language.
    std::vector<std::string> languagePackages() const override { return {"QZLIB0550.so"}; }
    std::vector<std::string> languages() const override { return {"LangDef_Natural"}; }

    // path -> whether it is loaded (a load time is set)
    std::map<std::string, bool> files(const std::string& database = "Main") {
        // The pointer returned is owned here, so the connection ends with the function. A new
        // connection for each call reads what is in the database and not what the dialog holds.
        std::unique_ptr<TQZDataAccessInterface> other(engine->ConnectDB(database, true));
        std::map<std::string, bool> result;
        std::int32_t t = other->GetTable("QZFILE");
        // SelectBegin() answers whether there is a first row and already stands on it, hence the
        // do loop. An empty table gives an empty map.
        if (other->SelectBegin(t, "QZFileID >= 0")) {
            do {
                // Directory and name are joined with a slash, so the result can be compared
                // directly with tree.file().
                std::string path =
                    other->GetFieldValue(t, other->GetField(t, "QZDirectory")).toString() + "/" +
                    other->GetFieldValue(t, other->GetField(t, "QZFileName")).toString();
                result[path] =
                    other->GetFieldValue(t, other->GetField(t, "QZLoadTime")).toInt32() != 0;
            } while (other->SelectNext(t));
        }
        return result;
    }

    std::int32_t count(const std::string& table, const std::string& database = "Main") {
        std::unique_ptr<TQZDataAccessInterface> other(engine->ConnectDB(database, true));
        return other->GetCount(other->GetTable(table));
    }

    // The size of the map also counts files that are recorded without a load time, so loaded files
    // are counted separately.
    static std::size_t loadedCount(const std::map<std::string, bool>& found) {
        std::size_t loaded = 0;
        for (const auto& [path, isLoaded] : found)
            loaded += isLoaded ? 1 : 0;
        return loaded;
    }

    // Adds a folder in the dialog and saves it under system, computer and application.
    void saveFolder(const std::string& path) {
        addFolder(path);
        fillNewRow("Orders", "Server", "Here", "Shop");
        dialog->cbSave_FOLDER->click();
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
    }

    bool loadControlsEnabled() const {
        return dialog->ddDATABASE->isEnabled() && dialog->gbFrom->isEnabled() &&
               dialog->cbOptions->isEnabled() && dialog->cbLoad->isEnabled() &&
               dialog->cbClose->isEnabled();
    }
    // Not the negation of loadControlsEnabled(): when some controls are enabled and others are
    // not, both answer false, so a dialog that is only partly locked fails either check.
    bool loadControlsDisabled() const {
        return !dialog->ddDATABASE->isEnabled() && !dialog->gbFrom->isEnabled() &&
               !dialog->cbOptions->isEnabled() && !dialog->cbLoad->isEnabled() &&
               !dialog->cbClose->isEnabled();
    }

    // Runs `step` at every pass of the event loop while the load runs; the step
    // answers true when it is done.
    void duringLoad(std::function<bool()> step) {
        // Belongs to the dialog, so a step that never answers true ends with the dialog at the
        // latest.
        auto* timer = new QTimer(dialog.get());
        timer->setInterval(0);
        // The step is copied because duringLoad() returns before the first timeout. Locals that
        // the step refers to must live until the load has ended.
        QObject::connect(timer, &QTimer::timeout, timer, [timer, step] {
            if (step())
                timer->stop();
        });
        timer->start();
    }

    // Looks for a progress line with at least the given number of files. For "120" and 5, a line
    // starting "7 of 120 Files Loaded" gives 7 and answers true. A minimum is used, since several
    // files may be loaded between two passes of the event loop.
    static bool hasLoadedLine(const TQZLoadProgress& progress, const std::string& ofCount,
                              int atLeast) {
        for (const std::string& line : progress.model().lines()) {
            const std::size_t at = line.find(" of " + ofCount + " Files Loaded");
            if (at == std::string::npos)
                continue;
            // std::stoi throws if the text in front does not start with a number, so this relies
            // on the count being first in the line.
            if (std::stoi(line.substr(0, at)) >= atLeast)
                return true;
        }
        return false;
    }
};

// Java sources, whose calls the load resolves into dependency rows.
class JavaLoadRunTest : public LoadRunTest {
protected:
    std::vector<std::string> languagePackages() const override { return {"QZLIB0370.so"}; }
    std::vector<std::string> languages() const override { return {"LangDef_Java"}; }

    // Answers 0 if there is no such file, which the test rules out before it uses the identifier
    // in a condition. The directory is not compared, so file names must be unique in the tree.
    std::int32_t fileID(const std::string& name) {
        std::unique_ptr<TQZDataAccessInterface> other(engine->ConnectDB("Main", true));
        std::int32_t t = other->GetTable("QZFILE");
        if (!other->SelectBegin(t, "QZFileName = " + platform::quoteSql(name)))
            return 0;
        return other->GetFieldValue(t, other->GetField(t, "QZFileID")).toInt32();
    }
};

TEST_F(JavaLoadRunTest, AFolderAddedInTheDialogIsLoadedAndResolvedByLoad) {
    tree.write("app/A.java", "package p;\npublic class A {\n  public void f() {\n"
                             "    B b = new B();\n    b.g();\n  }\n}\n");
    tree.write("app/sub/B.java", "package p;\npublic class B {\n  public void g() {\n  }\n}\n");
    // Must be left out of the load: the progress line is expected to say 2 files, and the file
    // table to hold two.
    tree.write("app/notes.txt", "not a source\n");
    TQZLoad& load = open();
    load.show();
    saveFolder(tree.file("app"));
    ASSERT_EQ(shownPaths(), std::vector<std::string>{tree.file("app")});

    bool disabledWhileLoading = false;
    bool progressShown = false;
    duringLoad([&] {
        // The timer can fire before the progress window is there; answering false means trying
        // again at the next pass.
        if (!load.ProgressWindow || !load.ProgressWindow->isVisible())
            return false;
        progressShown = true;
        // Set anew at every pass, so the value checked after the load is that of the last one.
        disabledWhileLoading = loadControlsDisabled();
        // Waits until one of the two files is reported, so that the picture shows a load in
        // progress.
        if (!hasLoadedLine(*load.ProgressWindow, "2", 1))
            return false;
        QPixmap picture = load.ProgressWindow->grab();
        const std::string file = testsupport::screenshotFile("TQZLoadProgress.png");
        EXPECT_TRUE(picture.save(QString::fromStdString(file), "PNG"));
        EXPECT_GT(std::filesystem::file_size(file), 5000u);
        return true;
    });
    load.cbLoad->click();

    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(disabledWhileLoading);
    EXPECT_TRUE(std::filesystem::exists(testsupport::screenshotFile("TQZLoadProgress.png")));
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
    const std::map<std::string, bool> found = files();
    EXPECT_EQ(found, (std::map<std::string, bool>{{tree.file("app/A.java"), true},
                                                  {tree.file("app/sub/B.java"), true}}));
    EXPECT_GT(count("QZOBJECT"), 0);
    EXPECT_GT(count("QZROW"), 0);
    // Resolved: both files checked, and A's method f calls B's method g.
    std::unique_ptr<TQZDataAccessInterface> other(engine->ConnectDB("Main", true));
    std::int32_t filesTable = other->GetTable("QZFILE");
    // SelectBegin() answers false when no row matches, so no file may have a value other than 'Y'.
    EXPECT_FALSE(other->SelectBegin(filesTable, "QZDependencyChecked <> 'Y'"));
    const std::int32_t a = fileID("A.java");
    const std::int32_t b = fileID("B.java");
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    std::int32_t dependencies = other->GetTable("QZDEPENDENCIES");
    // The From fields name the caller. Each class has a single method, and both are expected under
    // entry 1000 of their own file, so the row leads from f in A.java to g in B.java.
    EXPECT_TRUE(other->SelectBegin(dependencies, "QZFromFileID = " + std::to_string(a) +
                                                     " AND QZFromEntryID = 1000 AND QZFileID = " +
                                                     std::to_string(b) + " AND QZEntryID = 1000"));
    EXPECT_NE(testsupport::TempFolder::readFile(home.file("LoadLog.txt"))
                  .find("*** Load into Database 'Main' started at "),
              std::string::npos);
    // The load has ended: the dialog waits for its progress window to be closed.
    ASSERT_TRUE(load.ProgressWindow);
    EXPECT_TRUE(load.ProgressWindow->isVisible());
    EXPECT_TRUE(loadControlsDisabled());
    load.ProgressWindow->cbClose->click();
    EXPECT_TRUE(loadControlsEnabled());
    EXPECT_TRUE(load.cbAdd_FOLDER->isEnabled());
}

// Stops a load part of the way, loads again, and then compares with a load that was never
// interrupted. Equal row counts in both databases show that the reload neither lost rows nor kept
// extra ones.
TEST_F(LoadRunTest, StopDuringALongLoadLeavesADatabaseTheNextLoadCompletes) {
    constexpr int kFiles = 120;
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "P" + std::to_string(1000 + i);
        tree.write("big/" + name + ".nat", program(name));
    }
    TQZLoad& load = open();
    load.show();
    saveFolder(tree.file("big"));
    bool stopped = false;
    duringLoad([&] {
        // Waits for five of the 120 files, so that the stop comes with some work done and much
        // still to do.
        if (!load.ProgressWindow || !hasLoadedLine(*load.ProgressWindow, "120", 5))
            return false;
        // Scripted before the click, because Stop asks its question inside the click.
        dialogs.script({Button::Yes});
        load.ProgressWindow->cbStop->click();
        // Also proves that the step was reached: if the load had ended first, this would still be
        // false and the test would fail instead of passing without a stop.
        stopped = load.ProgressWindow->StopFlag;
        return true;
    });
    load.cbLoad->click();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{
                  "Database will be uncomplete and need to be Loaded again. Stop anyway?"});
    // Stopped: the progress window is closed and the dialog is usable again.
    ASSERT_TRUE(load.ProgressWindow);
    EXPECT_FALSE(load.ProgressWindow->isVisible());
    EXPECT_TRUE(loadControlsEnabled());
    const std::size_t afterStop = loadedCount(files());
    EXPECT_GE(afterStop, 5u);
    EXPECT_LT(afterStop, static_cast<std::size_t>(kFiles));

    // Forgets the question about stopping, so that the reload can be checked for showing no dialog
    // at all.
    dialogs.clear();
    load.cbLoad->click();
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
    const std::map<std::string, bool> found = files();
    // The keys are paths, so a file recorded twice would count once here. The table counts further
    // down cover surplus rows.
    EXPECT_EQ(found.size(), static_cast<std::size_t>(kFiles));
    EXPECT_EQ(loadedCount(found), static_cast<std::size_t>(kFiles));
    load.ProgressWindow->cbClose->click();

    // The same tree loaded in one go into another database holds the same rows.
    load.ddDATABASE->setCurrentIndex(2);
    // Qt sends activated only when a user chooses an entry, not for setCurrentIndex(), so the
    // signal is emitted by hand.
    emit load.ddDATABASE->activated(2);
    ASSERT_EQ(load.ddDATABASE->currentText(), "Second");
    saveFolder(tree.file("big"));
    load.cbLoad->click();
    load.ProgressWindow->cbClose->click();
    EXPECT_EQ(loadedCount(files("Second")), static_cast<std::size_t>(kFiles));
    const char* const tables[] = {"QZOBJECT", "QZENTRY", "QZROW", "QZWORD"};
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        EXPECT_EQ(count(table), count(table, "Second"));
    }
}

// The name src2 begins with src, so matching paths by their beginning alone would also remove
// C.nat. The file in src/deep shows that subfolders go with the folder.
TEST_F(LoadRunTest, DeletingALoadedFolderRemovesItsFilesAndNotItsSiblings) {
    tree.write("src/A.nat", program("A"));
    tree.write("src/deep/B.nat", program("B"));
    tree.write("src2/C.nat", program("C"));
    // Stored before the dialog is opened, so that it starts with both folders and Load can be
    // clicked without adding any.
    store("FOLDER", tree.file("src"), "S1", "Server", "", "App1");
    store("FOLDER", tree.file("src2"), "S2", "Client", "", "App2");
    TQZLoad& load = open();
    load.show();
    load.cbLoad->click();
    load.ProgressWindow->cbClose->click();
    ASSERT_EQ(loadedCount(files()), 3u);

    ASSERT_EQ(shownPaths(), (std::vector<std::string>{tree.file("src"), tree.file("src2")}));
    // The box only marks the row; the deletion starts with the button below, which asks first.
    load.FolderRows[0]->cbDelete->setChecked(true);
    dialogs.script({Button::Yes});
    load.cbDelete_FOLDER->click();
    EXPECT_EQ(files(), (std::map<std::string, bool>{{tree.file("src2/C.nat"), true}}));
    EXPECT_EQ(committedRows(),
              (std::vector<LoadRow>{{"FOLDER", tree.file("src2"), "S2", "Client", "", "App2"}}));
    EXPECT_EQ(shownPaths(), std::vector<std::string>{tree.file("src2")});
    EXPECT_TRUE(load.cbLoad->isEnabled());
    // What the deleted folder's files held went with them.
    std::unique_ptr<TQZDataAccessInterface> other(engine->ConnectDB("Main", true));
    std::int32_t objects = other->GetTable("QZOBJECT");
    std::int32_t fileField = other->GetField(objects, "QZFileID");
    // Collects distinct file identifiers, because one file can own several objects. Only C.nat is
    // left, so one identifier may remain.
    std::set<std::int32_t> owners;
    if (other->SelectBegin(objects, "QZFileID >= 0")) {
        do
            owners.insert(other->GetFieldValue(objects, fileField).toInt32());
        while (other->SelectNext(objects));
    }
    EXPECT_EQ(owners.size(), 1u);
}

TEST_F(LoadRunTest, AFailingLoadIsShownAndTheDialogIsUsableAgain) {
    // Only the path is stored and the folder is not created, so the load has nothing to read from.
    store("FOLDER", tree.file("gone"), "S", "Server", "", "A");
    TQZLoad& load = open();
    load.show();
    load.cbLoad->click();
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0], "LoadError: Folder " + tree.file("gone") +
                                      " is not connected\rConnect the Folder and try again");
    // There is no progress window to close first: the controls are back as soon as the click
    // returns.
    EXPECT_TRUE(loadControlsEnabled());
}

TEST_F(LoadRunTest, ALoadWhileAnotherRunsIsShownAndChangesNothing) {
    tree.write("app/HELLO.nat", program("HELLO"));
    store("FOLDER", tree.file("app"), "S", "Server", "", "A");
    // Another program's load, on a connection of its own.
    std::unique_ptr<TQZDataAccessInterface> other(engine->ConnectDB("Main", true));
    // No value means that the lock was obtained. The text passed here is what the refused load
    // shows in brackets to tell who is loading.
    ASSERT_EQ(other->lockLoad("Veltrane, started 2026-12-27 04:30:00 on host1, process 17"),
              std::nullopt);
    TQZLoad& load = open();
    load.show();
    load.cbLoad->click();
    const std::string refusal = "Load into Database 'Main' not started: another load into it is "
                                "running (Veltrane, started 2026-12-27 04:30:00 on host1, "
                                "process 17)";
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0], refusal);
    EXPECT_TRUE(files().empty());
    // The refusal must be found in the log as well as in the dialog.
    EXPECT_NE(testsupport::TempFolder::readFile(home.file("LoadLog.txt")).find(refusal),
              std::string::npos);
    EXPECT_TRUE(loadControlsEnabled());

    // The same dialog can load once the lock is released; it does not have to be opened again.
    other->unlockLoad();
    load.cbLoad->click();
    load.ProgressWindow->cbClose->click();
    EXPECT_EQ(loadedCount(files()), 1u);
}

TEST_F(LoadRunTest, TheSwitchesChooseScriptsAndFolders) {
    const std::string marker = tree.file("ran.txt");
    // The script appends a line at each run, so the marker file tells how often it ran and not
    // just whether it did.
    const std::string script =
        tree.write("getlatest.sh", "#!/bin/sh\necho ran >> '" + marker + "'\n");
    // The file is written as text and needs the execute permission before it can be run.
    ASSERT_EQ(::chmod(script.c_str(), 0700), 0);
    tree.write("app/HELLO.nat", program("HELLO"));
    store("REP", script);
    store("FOLDER", tree.file("app"), "S", "Server", "", "A");
    TQZLoad& load = open();
    load.show();
    ASSERT_TRUE(load.cbREP->isChecked());
    load.cbFOLDER->setChecked(false);
    load.cbLoad->click();
    load.ProgressWindow->cbClose->click();
    EXPECT_EQ(testsupport::TempFolder::readFile(marker), "ran\n");
    // With the folder switch off the script has run, but no source file may be recorded.
    EXPECT_TRUE(files().empty());

    load.cbREP->setChecked(false);
    load.cbFOLDER->setChecked(true);
    load.cbLoad->click();
    load.ProgressWindow->cbClose->click();
    // Still a single line after the second load, so the script was skipped while the folder was
    // loaded.
    EXPECT_EQ(testsupport::TempFolder::readFile(marker), "ran\n");
    EXPECT_EQ(loadedCount(files()), 1u);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
}

} // namespace
