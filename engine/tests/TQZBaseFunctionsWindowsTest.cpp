// The engine's window dispatcher with real windows on the offscreen platform:
// names, places and Window menus of new windows, kinds that no package offers,
// tiling, closing and the end of the program, the controller requests, the
// tool dialogs, the Object Information dialog and the batch jobs.

#include "WindowFixture.h"

#include <engine/WindowRules.h>

#include <core/TQZDataAccessInterface.h>
#include <core/TQZItems.h>

#include <platform/Exception.h>
#include <platform/IniFile.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

namespace {

using Lines = QStringList;

// Numbers are counted for each kind, and a new window stands 24 pixels right of and below the
// current one: the first at 24,24, the second at 48,48. Opening the second must also rebuild the
// menu of the first, or the first would list only itself.
TEST_F(WindowTest, TwoViewsAreNumberedPlacedBelowTheCurrentAndListedEverywhere) {
    TQZFormInterface* first = open();
    TQZFormInterface* second = open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(names(), (std::vector<std::string>{"View [1]", "View [2]"}));
    EXPECT_EQ(first->WindowName, "View [1]");
    EXPECT_EQ(second->windowTitle(), "Veltrane - View [2] on Alpha");
    EXPECT_EQ(first->pos(), QPoint(24, 24));
    EXPECT_EQ(second->pos(), QPoint(48, 48));
    EXPECT_TRUE(first->isVisible());
    // The main form is the Qt parent, so document windows are destroyed with it at the latest.
    EXPECT_EQ(first->parent(), mainForm.data());
    for (TQZFormInterface* window : {first, second})
        EXPECT_EQ(windowItems(window), (std::vector<std::string>{"View [1]", "View [2]"}));
    EXPECT_EQ(journal("RefreshContent"), Lines({"RefreshContent View [1] items=none mode=",
                                                "RefreshContent View [2] items=none mode="}));
    // Opening a window makes it the current one, which later placing and macros rely on.
    EXPECT_EQ(engine->currentWindow(), second);
}

TEST_F(WindowTest, ANewWindowStandsBelowTheWindowActivatedLast) {
    TQZFormInterface* first = open();
    open();
    // The place is reckoned from the current window and not from the newest. With the first at
    // 24,24 current again, the third lands on 48,48, where the second already stands, and not on
    // 72,72.
    engine->WindowActivated(first);
    TQZFormInterface* third = open("Query");
    EXPECT_EQ(third->pos(), QPoint(48, 48));
    EXPECT_EQ(third->WindowName, "Query [1]");
    EXPECT_EQ(names(), (std::vector<std::string>{"View [1]", "View [2]", "Query [1]"}));
}

TEST_F(WindowTest, KindsThatNoPackageOffersAnswerAnErrorAndCreateNothing) {
    struct Case {
        const char* kind;
        const char* answer;
    };
    // Kinds are matched with their case, so "view" is unknown although "View" exists. The error is
    // the returned text.
    const Case cases[] = {
        {"Document", "Function 'Document' is not available"},
        {"view", "Function 'view' is not available"},
        {"SourceDatabases", "Function 'SourceDatabases' is not available"},
    };
    // The core package's dialog of that name is taken away: no package offers it here.
    platform::ClassRegistry::instance().remove("TQZSourceDatabases");
    // One open view gives each row something to compare with: a failed request must add neither a
    // list entry nor a child of the main form.
    open();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(engine->NewWindow(row.kind, "", "Alpha", nullptr, ""), row.answer);
        EXPECT_EQ(names(), std::vector<std::string>{"View [1]"});
        EXPECT_EQ(mainForm->findChildren<TQZFormInterface*>().size(), 1);
    }
    // Deletions are deferred, so a wrongly started end of the program would show only after they
    // have run.
    flushDeletes();
    EXPECT_FALSE(mainForm.isNull());
}

TEST_F(WindowTest, TheSettingsOfVNiniShapeNewWindows) {
    platform::IniFile settings(home.file("VN.ini"));
    settings.writeString("APPLICATION", "WINDOWWIDTH", "700");
    settings.writeString("APPLICATION", "WINDOWHEIGHT", "500");
    settings.writeString("APPLICATION", "DISABLELOAD", "Yes");
    settings.save({});
    // The settings take effect with a new engine, so the running one has to go before startEngine
    // makes the next.
    delete engine.data();
    startEngine();
    TQZFormInterface* window = open();
    EXPECT_EQ(window->size(), QSize(700, 500));
    // DisableLoad switches off the Load action alone; Generate stays usable.
    EXPECT_FALSE(window->Load1->isEnabled());
    EXPECT_TRUE(window->Generate1->isEnabled());
}

TEST_F(WindowTest, WindowNumbersNeverRepeatAmongOpenWindows) {
    TQZFormInterface* first = open();
    open();
    first->close();
    flushDeletes();
    // The closed window has left the list, and the remaining one keeps its number 2 and is not
    // renumbered.
    EXPECT_EQ(names(), std::vector<std::string>{"View [2]"});
    // One view is open, so the count says 2, which is taken.
    TQZFormInterface* third = open();
    EXPECT_EQ(names(), (std::vector<std::string>{"View [2]", "View [3]"}));
    EXPECT_EQ(windowItems(third), (std::vector<std::string>{"View [2]", "View [3]"}));
}

TEST_F(WindowTest, ANumberFreedAtTheEndIsGivenAgain) {
    open();
    // No deletion is flushed here: a closed window leaves the list at once, before its object is
    // destroyed. One view is left, so the count gives 2, which is free again.
    open()->close();
    EXPECT_EQ(names(), std::vector<std::string>{"View [1]"});
    open();
    EXPECT_EQ(names(), (std::vector<std::string>{"View [1]", "View [2]"}));
}

TEST_F(WindowTest, MenusFollowRenamesAndCloses) {
    TQZFormInterface* a = open();
    TQZFormInterface* b = open("Query");
    TQZFormInterface* c = open();
    // The renamed window becomes the current one, although c was opened after it.
    engine->WindowNameChanged(b, "Orders.vnq");
    EXPECT_EQ(engine->currentWindow(), b);
    EXPECT_EQ(names(), (std::vector<std::string>{"View [1]", "Orders.vnq", "View [2]"}));
    // A rename keeps the window's place in the list, and all menus show the same entries in the
    // order of opening.
    for (TQZFormInterface* window : {a, b, c})
        EXPECT_EQ(windowItems(window),
                  (std::vector<std::string>{"View [1]", "Orders.vnq", "View [2]"}));
    b->close();
    // Closing the current window leaves none current; the engine does not pick another by itself.
    // Code that uses currentWindow must therefore expect null while windows are still open.
    EXPECT_EQ(engine->currentWindow(), nullptr);
    for (TQZFormInterface* window : {a, c})
        EXPECT_EQ(windowItems(window), (std::vector<std::string>{"View [1]", "View [2]"}));
    flushDeletes();
    // The closed window stays a child of the main form until its deferred deletion has run, hence
    // the flush before counting.
    EXPECT_EQ(mainForm->findChildren<TQZFormInterface*>().size(), 2);
}

TEST_F(WindowTest, AWindowItemActivatesItsWindowAndAStaleItemNothing) {
    TQZFormInterface* a = open();
    TQZFormInterface* b = open();
    // The item is triggered from the menu of b, so it has to bring back another window, and a
    // minimised one at that.
    a->showMinimized();
    itemFor(b, "View [1]")->trigger();
    EXPECT_FALSE(a->isMinimized());
    EXPECT_TRUE(a->isVisible());

    // An item that outlived its window, and names that are no window items.
    QAction stale(nullptr);
    // An item is tied to its window by its object name alone. Copying that name gives an item that
    // still refers to b after b is gone.
    stale.setObjectName(itemFor(a, "View [2]")->objectName());
    b->close();
    flushDeletes();
    // Closing b left no current window, so a is made current here. The last check can then show
    // that none of the ignored items changed it.
    engine->WindowActivated(a);
    for (const char* name : {"", "IP", "IPx", "IP-", "Other"}) {
        QAction other(nullptr);
        other.setObjectName(name);
        engine->ActivateWindow(&other);
    }
    engine->ActivateWindow(&stale);
    // A null sender is ignored like a stale one.
    engine->ActivateWindow(nullptr);
    EXPECT_EQ(names(), std::vector<std::string>{"View [1]"});
    EXPECT_EQ(engine->currentWindow(), a);
}

TEST_F(WindowTest, TileWindowsPutsTheSenderLastAndFocused) {
    TQZFormInterface* a = open();
    TQZFormInterface* b = open();
    TQZFormInterface* c = open();
    // All windows are moved to one spot first, so that the places checked below can only come from
    // the tiling.
    for (TQZFormInterface* window : {a, b, c})
        window->move(300, 300);
    // The sender is taken out of the list order and placed last: a gets 24, c gets 48 and b gets
    // 72. It then lies on top of the cascade and is the current window.
    engine->TileWindows(b);
    EXPECT_EQ(a->pos(), QPoint(24, 24));
    EXPECT_EQ(c->pos(), QPoint(48, 48));
    EXPECT_EQ(b->pos(), QPoint(72, 72));
    EXPECT_EQ(engine->currentWindow(), b);
}

TEST_F(WindowTest, TileWindowsWithOneWindow) {
    TQZFormInterface* only = open();
    only->move(200, 100);
    // This goes through the window's own menu action, not a direct call. A lone sender is first
    // and last at once, so it gets the first place.
    only->TileWindows1->trigger();
    EXPECT_EQ(only->pos(), QPoint(24, 24));
}

TEST_F(WindowTest, ClosingTheLastWindowReleasesTheMainForm) {
    TQZFormInterface* only = open();
    only->close();
    // The status is read before the flush, because the engine is destroyed together with the main
    // form. The property carries the same value for readers that know the engine only as a
    // QObject.
    EXPECT_EQ(engine->exitStatus(), 0);
    EXPECT_EQ(engine->property("exitStatus").toInt(), 0);
    flushDeletes();
    EXPECT_TRUE(mainForm.isNull());
    // The pointer is cleared because the engine goes with its main form; nothing may use the
    // engine from here on.
    EXPECT_TRUE(engine.isNull());
}

TEST_F(WindowTest, WithTheSearchBarShownTheProgramGoesOn) {
    // This resize is the only difference in set-up from the test before. With it the main form
    // counts as shown, and closing the last window no longer ends the program.
    mainForm->resize(300, 40);
    TQZFormInterface* only = open();
    only->close();
    flushDeletes();
    EXPECT_FALSE(mainForm.isNull());
    EXPECT_TRUE(names().empty());
    EXPECT_EQ(mainForm->findChildren<TQZFormInterface*>().size(), 0);
    // File > Exit of a later window ends nothing either.
    open()->Exit1->trigger();
    flushDeletes();
    EXPECT_FALSE(mainForm.isNull());
    EXPECT_TRUE(names().empty());
}

// The list is worked from its end, so the window opened last closes first, whatever its kind.
TEST_F(WindowTest, ExitClosesEveryWindowLastFirstAndEndsTheProgram) {
    open();
    open("Query");
    TQZFormInterface* last = open();
    // Drops the lines from opening the windows.
    clearJournal();
    last->Exit1->trigger();
    EXPECT_EQ(journal("Close"), Lines({"Close View [2]", "Close Query [1]", "Close View [1]"}));
    EXPECT_TRUE(names().empty());
    flushDeletes();
    EXPECT_TRUE(mainForm.isNull());
}

TEST_F(WindowTest, AWindowThatRefusesToCloseAbortsTheExit) {
    open();
    TQZFormInterface* stubborn = open();
    // With -1 the window keeps refusing until the property is set back to 0.
    stubborn->setProperty("refuseClose", -1);
    clearJournal();
    engine->ExitApplication();
    // The refusing window was opened last and so is asked first. Its refusal stops the exit there:
    // View [1] is not even asked and stays open.
    EXPECT_EQ(journal(), Lines({"CloseRefused View [2]"}));
    EXPECT_EQ(names(), (std::vector<std::string>{"View [1]", "View [2]"}));
    flushDeletes();
    EXPECT_FALSE(mainForm.isNull());

    // Once it gives in, the next exit goes through.
    stubborn->setProperty("refuseClose", 0);
    engine->ExitApplication();
    EXPECT_TRUE(names().empty());
    flushDeletes();
    EXPECT_TRUE(mainForm.isNull());
}

TEST_F(WindowTest, AFailingRefreshClosesThatWindowOnly) {
    TQZFormInterface* kept = open();
    // The window is created and numbered View [2] before its content fails, so the engine has to
    // take it out of the list and all menus again. The journal below shows that it is also
    // destroyed.
    std::string answer = engine->NewWindow("View", "fail-refresh", "Alpha", nullptr, "");
    EXPECT_EQ(answer, "TQZBaseFunctions.NewWindow: cannot show fail-refresh");
    EXPECT_EQ(names(), std::vector<std::string>{"View [1]"});
    EXPECT_EQ(windowItems(kept), std::vector<std::string>{"View [1]"});
    flushDeletes();
    EXPECT_FALSE(mainForm.isNull());
    EXPECT_EQ(journal("Destroyed"), Lines({"Destroyed View [2]"}));
    // The caller gets the error as the answer, so it must not be shown in a dialog as well.
    EXPECT_TRUE(dialogs.texts().empty());
}

// Closing the last window normally ends the program. A window that is closed because its refresh
// failed must not do so, even when it was the only one.
TEST_F(WindowTest, AFailingRefreshOfTheOnlyWindowKeepsTheProgram) {
    EXPECT_EQ(engine->NewWindow("View", "fail-refresh", "Alpha", nullptr, ""),
              "TQZBaseFunctions.NewWindow: cannot show fail-refresh");
    EXPECT_TRUE(names().empty());
    flushDeletes();
    EXPECT_FALSE(mainForm.isNull());
}

TEST_F(WindowTest, AWindowThatCannotBeBuiltIsAFatalError) {
    open();
    // Failing to build is treated more harshly than failing to refresh: the text is returned and
    // also shown, the status becomes 1, and the view opened before is closed together with the
    // main form.
    std::string answer = engine->NewWindow("Broken", "", "Alpha", nullptr, "");
    EXPECT_EQ(answer, "TQZBaseFunctions.NewWindow: cannot build Broken [1]");
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"TQZBaseFunctions.NewWindow: cannot build Broken [1]"});
    EXPECT_EQ(dialogs.transcript().front().request.kind, platform::DialogKind::Error);
    EXPECT_EQ(engine->exitStatus(), 1);
    EXPECT_TRUE(names().empty());
    flushDeletes();
    EXPECT_TRUE(mainForm.isNull());
}

TEST_F(WindowTest, TheHandOverListStaysTheCallers) {
    TQZItems items;
    // The list lives on the test's stack, so the engine may neither delete nor change it. The test
    // afterwards compares its only entry with a fresh item made from the same numbers.
    items.AddItem(7, 1, 2, 3, 0, 3000, 1000, 0, 0);
    open("View", "", "Alpha", &items, "DependenciesTopDown");
    EXPECT_EQ(journal("RefreshContent"),
              Lines({"RefreshContent View [1] items=" +
                     QString::fromStdString(items.GetItem(0).GetItemID()) +
                     " mode=DependenciesTopDown"}));
    EXPECT_EQ(items.Count(), 1);
    EXPECT_EQ(items.GetItem(0).GetItemID(), TQZItem(7, 1, 2, 3, 0, 3000, 1000, 0, 0).GetItemID());
}

TEST_F(WindowTest, HandleAllWindows) {
    TQZFormInterface* a = open();
    TQZFormInterface* b = open();
    // Neither this command nor an unknown one may minimise a window; the unknown one is ignored
    // without an error.
    engine->HandleAllWindows("FocusCurrentWindow");
    engine->HandleAllWindows("Other");
    EXPECT_FALSE(a->isMinimized());
    engine->HandleAllWindows("Minimize");
    EXPECT_TRUE(a->isMinimized());
    EXPECT_TRUE(b->isMinimized());
    // The window is minimised and hidden at this point, and "Show" has to make it visible again.
    a->hide();
    engine->HandleAllWindows("Show");
    EXPECT_TRUE(a->isVisible());
}

TEST_F(WindowTest, AFontChangeReachesEveryWindow) {
    open();
    open("Query");
    clearJournal();
    // The engine keeps the new font in its own fields and passes it on to the open windows in list
    // order.
    engine->WindowFontChanged("DejaVu Sans", 11);
    EXPECT_EQ(engine->WindowFontName, "DejaVu Sans");
    EXPECT_EQ(engine->WindowFontSize, 11);
    EXPECT_EQ(journal(),
              Lines({"SetFont View [1] DejaVu Sans 11", "SetFont Query [1] DejaVu Sans 11"}));
}

TEST_F(WindowTest, MacrosGoToTheCurrentWindow) {
    // The macro's name is part of the text, so the caller can show it as it is.
    EXPECT_EQ(engine->DoMakro("First", "a", "b"),
              "DoMakro: no document window is open for the macro 'First'");
    open();
    TQZFormInterface* second = open();
    EXPECT_EQ(engine->DoMakro("First", "a", "b"), "");
    // The text the window returns is handed on unchanged, without a "DoMakro:" prefix. Both macros
    // go to View [2], the window opened last.
    EXPECT_EQ(engine->DoMakro("Broken", "", ""), "macro Broken failed");
    EXPECT_EQ(journal("DoMakro"),
              Lines({"DoMakro View [2] First a b", "DoMakro View [2] Broken  "}));
    EXPECT_EQ(engine->currentWindow(), second);
}

// ---- Controllers -----------------------------------------------------------------

class ControllerTest : public WindowTest {
protected:
    // Gives language 29999 an editor in the running engine's own store, which the editor requests
    // read. The base SetUp must come first, as it makes the engine. Without the record the edit
    // would hit some other row, hence the ASSERT.
    void SetUp() override {
        WindowTest::SetUp();
        platform::MemoryTable& languages = engine->CDS_LANGUAGES;
        ASSERT_TRUE(languages.locate("QZLanguageID", platform::Variant(29999)));
        languages.edit();
        languages.setFieldValue("QZEditorStartCommand", std::string("myeditor --line"));
        languages.setFieldValue("QZEditorName", std::string("MyEditor"));
        languages.setFieldValue("QZFindShortcutKey", std::string("^F"));
        languages.post();
    }
    std::int32_t connections(const std::string& db) {
        auto* access = dynamic_cast<TQZDataAccessInterface*>(engine->GetFunction("WinTestDB", db));
        // The -1 keeps a plug-in that was not found apart from a count of 0, which means that the
        // connection was released.
        return access ? access->ConnectCount : -1;
    }
};

TEST_F(ControllerTest, AnEditorRequestUsesTheLanguagesEditorOnce) {
    TQZItems items;
    items.AddItem(7, 0, 0, 0, 0, 3000, 0, 2000, 0);
    // The mode carries the language ID as text. That ID leads to the start command and the editor
    // name, passed when the controller is made, and to the find key, passed as the command of the
    // refresh. The controller lives for this one request and is gone when the call returns, with
    // no flush needed.
    EXPECT_EQ(engine->NewWindow("EditorController", "", "Alpha", &items, "29999"), "");
    EXPECT_EQ(journal(),
              Lines({"EditorController.Create myeditor --line|Alpha|MyEditor",
                     "EditorController.RefreshContent db=connected:1 items=" +
                         QString::fromStdString(items.GetItem(0).GetItemID()) + " command=^F",
                     "EditorController.Destroyed"}));
    EXPECT_TRUE(names().empty());
}

TEST_F(ControllerTest, EditorRequestsThatFail) {
    struct Case {
        const char* name;
        const char* db;
        const char* mode;
        std::string answer;
        bool created;
    };
    // The order of the steps decides what is left to free. The mode is read and the language
    // looked up before a controller is made, so the first two rows create none. The database is
    // connected afterwards, so the last row has one to destroy.
    const Case cases[] = {
        {"no-settings-for-the-language", "Alpha", "12345", "LanguageID 12345 not found", false},
        {"mode-is-no-number", "Alpha", "Java",
         "TQZBaseFunctions.ShowInEditor: 'Java' is not a valid integer value", false},
        {"the-database-cannot-connect", "Broken", "29999",
         "TQZBaseFunctions.ShowInEditor: ConnectDB: no server", true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        clearJournal();
        EXPECT_EQ(engine->NewWindow("EditorController", "", row.db, nullptr, row.mode), row.answer);
        // A controller made for the request is freed whatever happened.
        EXPECT_EQ(journal("EditorController.Create").size(), row.created ? 1 : 0);
        EXPECT_EQ(journal("EditorController.Destroyed").size(), row.created ? 1 : 0);
    }
}

TEST_F(ControllerTest, SpreadsheetRequestsShareOneController) {
    struct Case {
        const char* kind;
        const char* fileName;
        const char* mode;
        const char* command;
    };
    // The command is put together from mode and kind: "New" with "Report" gives "NewReport".
    // "Open" also takes the file name, without a separator, giving "OpenWorkList/lists/a.xls". The
    // mode "AddToWorkListAs" is passed on as it stands.
    const Case cases[] = {
        {"WorkList", "", "New", "NewWorkList"},
        {"WorkList", "/lists/a.xls", "Open", "OpenWorkList/lists/a.xls"},
        {"BizAnalysis", "", "New", "NewBizAnalysis"},
        {"Report", "", "New", "NewReport"},
        {"WorkList", "", "AddToWorkListAs", "AddToWorkListAs"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.command);
        clearJournal();
        EXPECT_EQ(engine->NewWindow(row.kind, row.fileName, "Alpha", nullptr, row.mode), "");
        EXPECT_EQ(journal("ExcelController.RefreshContent"),
                  Lines({QString("ExcelController.RefreshContent db=connected:1 items=none "
                                 "command=") +
                         row.command}));
        // The journal shows one connection during the refresh, and here it is 0 again. Each
        // request must give back what it connected, since the controller itself lives on.
        EXPECT_EQ(connections("Alpha"), 0);
    }
    EXPECT_TRUE(names().empty());
    // No controller is a window of the list or of any Window menu.
    EXPECT_EQ(windowItems(open()), std::vector<std::string>{"View [1]"});
    EXPECT_EQ(mainForm->findChildren<TQZFormInterface*>().size(), 2); // the view and the controller
}

// The connection is released after a failed refresh too. The second request names another database
// but finds the controller of the first, so the journal holds a single Create line, with Alpha.
// Neither failure ends the program.
TEST_F(ControllerTest, AFailingSpreadsheetRequestAnswersItsText) {
    EXPECT_EQ(engine->NewWindow("WorkList", "", "Alpha", nullptr, "explode"),
              "TQZBaseFunctions.ShowInExcel: explode failed");
    EXPECT_EQ(connections("Alpha"), 0);
    EXPECT_EQ(engine->NewWindow("WorkList", "", "Broken", nullptr, "New"),
              "TQZBaseFunctions.ShowInExcel: ConnectDB: no server");
    EXPECT_EQ(journal("ExcelController.Create"), Lines({"ExcelController.Create |Alpha|"}));
    flushDeletes();
    EXPECT_FALSE(mainForm.isNull());
}

// Unlike the spreadsheet requests, these connect no database and keep the file name apart from the
// command. One controller serves all three, even the one for Beta, and goes on working up to the
// failing request.
TEST_F(ControllerTest, DiagramRequestsPassTheModeAlone) {
    EXPECT_EQ(engine->NewWindow("Diagram", "", "Alpha", nullptr, "New"), "");
    EXPECT_EQ(engine->NewWindow("Diagram", "/d/a.gv", "Beta", nullptr, "Open"), "");
    EXPECT_EQ(engine->NewWindow("Diagram", "", "Alpha", nullptr, "explode"),
              "TQZBaseFunctions.ShowInVisio: explode failed");
    EXPECT_EQ(journal(),
              Lines({"VisioController.Create |Alpha|",
                     "VisioController.RefreshContent db=none items=none command=New file=",
                     "VisioController.RefreshContent db=none items=none command=Open file=/d/a.gv",
                     "VisioController.RefreshContent db=none items=none command=explode file="}));
}

// ---- Tool dialogs -------------------------------------------------------------------

// The tool dialogs are the core package's real ones. Notes where the next modal
// dialog stood and whose it was, then closes it.
void noteNextToolDialog(QStringList& shown) {
    // This has to be queued before the dialog opens, because the opening call does not return
    // until the dialog closes; the timer then fires in the dialog's own event loop. The list is
    // captured by reference and must outlive that call.
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Noting a line here makes the caller's comparison fail with a readable text.
        if (dialog == nullptr) {
            shown << "no modal dialog";
            return;
        }
        // The cast gives null when the parent is not a document window, which is noted as "none".
        auto* owner = qobject_cast<TQZFormInterface*>(dialog->parentWidget());
        // Where the engine moved it: the frame's corner.
        shown << QString::fromStdString(
            std::string(dialog->metaObject()->className()) +
            " owner=" + (owner ? owner->WindowName : "none") + " at=" +
            std::to_string(dialog->pos().x()) + "," + std::to_string(dialog->pos().y()) +
            " width=" + std::to_string(dialog->width()) +
            " modal=" + (dialog->isModal() ? "yes" : "no"));
        // Ends the dialog's event loop; without it the call that opened the dialog would never
        // return.
        dialog->done(QDialog::Rejected);
    });
}

// Builds the expected text in the very format noteNextToolDialog writes, so the two must change
// together. Modal is fixed to yes, as no test expects otherwise.
QString toolLine(const char* className, const char* owner, int x, int y, int width) {
    return QString::fromStdString(std::string(className) + " owner=" + owner + " at=" +
                                  std::to_string(x) + "," + std::to_string(y) +
                                  " width=" + std::to_string(width) + " modal=yes");
}

// The width a dialog noted by noteNextToolDialog had.
int widthOf(const QString& line) {
    // For a line ending in " width=420 modal=yes" the first cut leaves "420 modal=yes" and the
    // second "420". A line without a width gives 0.
    return line.section(" width=", 1).section(' ', 0, 0).toInt();
}

TEST_F(WindowTest, AToolDialogStandsOverTheCurrentWindowModally) {
    TQZFormInterface* window = open();
    window->move(500, 200);
    window->resize(600, 400);
    QStringList shown;
    noteNextToolDialog(shown);
    engine->OpenToolWindow("OtherSettings");
    ASSERT_EQ(shown.size(), 1);
    // Centred on half the window's width, but not left of the window.
    const int width = widthOf(shown[0]);
    // The top edge is 100 below the window's: 200 gives 300, and in the second round 20 gives 120.
    // The left edge here is the window's own, the lower limit.
    EXPECT_EQ(shown[0], toolLine("TQZOtherSettings", "View [1]", 500, 300, width));
    window->move(10, 20);
    window->resize(1600, 400);
    shown.clear();
    noteNextToolDialog(shown);
    // The second round goes through the menu action and must end in the same dialog. The window is
    // now wide enough that the left limit no longer applies.
    window->findChild<QAction*>("Other1")->trigger();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], toolLine("TQZOtherSettings", "View [1]",
                                 engine::toolDialogLeft(10, 1600, width), 120, width));
    // Makes sure that the wide window really tests the centring. If the helper gave 10, the
    // comparison above would only repeat the limit.
    EXPECT_GT(engine::toolDialogLeft(10, 1600, width), 10);
    flushDeletes();
    // Each opening makes a new dialog, and none may stay behind as a child of the window.
    EXPECT_EQ(window->findChildren<QDialog*>().size(), 0);
}

TEST_F(WindowTest, AToolDialogWithTheOwnerAlone) {
    open();
    QStringList shown;
    noteNextToolDialog(shown);
    engine->OpenToolWindow("Repositories");
    ASSERT_EQ(shown.size(), 1);
    // Only the class and the owner are compared; the rest of the line is left open.
    EXPECT_TRUE(shown.front().startsWith("TQZRepositories owner=View [1]"))
        << shown.front().toStdString();
}

TEST_F(WindowTest, ToolNamesThatOpenNothing) {
    // Take the core package's dialogs away for this test, as if no package had them.
    for (const char* name : {"TQZLanguages", "TQZSourceDatabases"})
        platform::ClassRegistry::instance().remove(name);
    open();
    clearJournal();
    // Unknown names, and "about" with its small letter, are passed over in silence. A known tool
    // whose class is missing does give a message, as the calls further down show.
    engine->OpenToolWindow("Nothing");
    engine->OpenToolWindow("about");
    EXPECT_TRUE(journal().empty());
    EXPECT_TRUE(dialogs.texts().empty());
    engine->OpenToolWindow("Languages");
    // The menu action takes the same road as a direct call, so it gives the same kind of message.
    engine->currentWindow()->findChild<QAction*>("SourceDBs1")->trigger();
    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{"Function 'Languages' is not available",
                                        "Function 'SourceDatabases' is not available"}));
    flushDeletes();
    EXPECT_FALSE(mainForm.isNull());
}

TEST_F(WindowTest, WithoutACurrentWindowAToolDialogTakesAListedOne) {
    TQZFormInterface* a = open();
    TQZFormInterface* b = open();
    // Opening and closing a third window is the way to have windows listed but none current.
    open()->close();
    ASSERT_EQ(engine->currentWindow(), nullptr);
    QStringList shown;
    noteNextToolDialog(shown);
    engine->OpenToolWindow("OtherSettings");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().contains("owner=View [1]") ||
                shown.front().contains("owner=View [2]"));
    // Which of the two is taken is left open on purpose, but the window that is taken must also
    // become the current one.
    EXPECT_TRUE(engine->currentWindow() == a || engine->currentWindow() == b);
}

TEST_F(WindowTest, AToolDialogThatFailsIsAFatalError) {
    open();
    // The text names the method and the tool. As with a window that cannot be built, the error is
    // shown and the main form goes, although a view was open.
    engine->OpenToolWindow("Generate");
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"TQZBaseFunctions.OpenToolWindow Generate: cannot build the "
                                       "dialog"});
    flushDeletes();
    EXPECT_TRUE(mainForm.isNull());
}

// ---- Object information -------------------------------------------------------------

// The real dialog over a SQLite source database "Gamma" holding one program with
// a caller and a callee; the test answers the modal dialog by a button.
class ObjectInformationTest : public WindowTest {
protected:
    // Sets the use log on before any engine starts, then replaces the fixture's engine, because
    // the store gets a second database. The rows of Gamma are written through the engine's own
    // data access. The dialog under test later connects to Gamma again.
    void SetUp() override {
        platform::IniFile settings(home.file("VN.ini"));
        settings.writeString("APPLICATION", "USERLOG", "Yes");
        settings.save({});
        WindowTest::SetUp();
        delete engine.data();
        writeDatabaseStore({{"Alpha", "WinTest", "conn-alpha", "default"},
                            {"Gamma", "OLEuc", "Provider=SQLite;Data Source=" +
                                                   home.file("gamma.db"), ""}});
        engine = new TQZBaseFunctions(mainForm);
        engine->RegisterFunctionClass("WinTestDB");
        engine->RegisterFunctionClass("OLEucDB");
        engine->InitializeFunctions();
        TQZDataAccessInterface* db = engine->ConnectDB("Gamma", false);
        db->QZFILE_Append(20550, 0, 0, 0, "/src", "PGM1.NSP", 1, 10);
        // The ID is known only after the append, and the objects and the dependency below refer to
        // it, so the file has to be written first.
        file = db->LastFileID;
        db->QZOBJECT_Append(file, 1000, 20550, false, "PGM1", "PGM1", "", "NAT-PGM", 18, "", "",
                            "", 0, 0, 0);
        db->QZOBJECT_Append(file, 2000, 20550, false, "CALLER", "CALLER", "", "NAT-PGM", 18, "",
                            "", "", 0, 0, 0);
        // Links object 1000, PGM1, with object 2000, CALLER, in the same file, so the dialog has a
        // dependency to work with.
        db->QZDEPENDENCIES_Append(file, 1000, 0, 0, 0, 0, 0, 0, 0, 0, file, 2000, 0, 0, 0, 0, 0,
                                  0, 1, 0);
        // The rows are committed before the connection is given up, as the look-ups of the tests
        // come later and have to find them.
        db->Commit(true, false);
        db->DisConnect(false, false);
    }
    std::string useLog() const { return read("VN_UserLog.txt"); }
    // Clicks the named button of the dialog once it is shown, noting its top edge.
    void answerWith(const char* button) {
        // Queued before the modal call, like noteNextToolDialog. The click is what closes the
        // dialog and lets that call return.
        QTimer::singleShot(0, [this, button] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            shownTop = dialog->frameGeometry().y();
            auto* target = dialog->findChild<QPushButton*>(button);
            ASSERT_NE(target, nullptr);
            target->click();
        });
    }

    // A member initialiser runs before SetUp, so the package is open by the time SetUp connects
    // Gamma through it.
    platform::Package dataAccess =
        platform::Package::open(std::string(VN_BIN_DIR) + "/QZLIB0220uc.so");
    std::int32_t file = 0;
    // Stays -1 as long as no dialog has been answered.
    int shownTop = -1;
};

TEST_F(ObjectInformationTest, AFoundObjectOpensAViewAndRunsBothMacros) {
    answerWith("btnQueryObjectBUView");
    // The small-letter part "pgm" is enough to find PGM1. The view opens for that object, file and
    // 1000, and then the macro of the button runs, followed by ViewQuery.
    engine->ShowObjectInformation("Gamma", "pgm", 0, 0);
    // No document window is open here, so there is none to place the dialog by.
    EXPECT_EQ(shownTop, 24);
    EXPECT_EQ(journal(),
              Lines({"Create View [1]||Gamma",
                     "RefreshContent View [1] items=" +
                         QString::fromStdString(
                             TQZItem(file, 0, 0, 0, 0, 1000, 0, 0, 0).GetItemID()) +
                         " mode=DependenciesTopDown",
                     "DoMakro View [1] ObjectDPBU  ", "DoMakro View [1] ViewQuery  "}));
    EXPECT_NE(useLog().find(" ObjectInformation Object Information for PGM1"),
              std::string::npos);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(ObjectInformationTest, AFailingFirstMacroIsShownAndTheSecondNotRun) {
    engine->setProperty("failMakro", "ObjectDPTD");
    answerWith("btnQueryObjectTDView");
    // The object is found by file and number this time, with an empty name. The answer of the
    // first macro is not empty, so it is shown and ViewQuery is left out.
    engine->ShowObjectInformation("Gamma", "", file, 2000);
    EXPECT_EQ(journal("DoMakro"), Lines({"DoMakro View [1] ObjectDPTD  "}));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"macro ObjectDPTD failed"});
}

TEST_F(ObjectInformationTest, WithoutAMacroNoViewOpens) {
    // This button chooses no macro, so the view is not created at all. The use of the dialog is
    // logged all the same.
    answerWith("cbClose");
    engine->ShowObjectInformation("Gamma", "PGM1", 0, 0);
    EXPECT_TRUE(names().empty());
    EXPECT_TRUE(journal("Create View").empty());
    EXPECT_NE(useLog().find(" ObjectInformation Object Information for PGM1"),
              std::string::npos);
}

TEST_F(ObjectInformationTest, AnObjectNotFoundOffersTheDatabaseInANewView) {
    // One answer for each of the two calls: No leaves everything as it was, Yes opens the view.
    // That view gets no items, only the mode DistributionTopDown, since there is no object to
    // start from.
    dialogs.script({platform::DialogButton::No, platform::DialogButton::Yes});
    engine->ShowObjectInformation("Gamma", "Missing", 0, 0);
    EXPECT_TRUE(names().empty());
    engine->ShowObjectInformation("Gamma", "Missing", 0, 0);
    EXPECT_EQ(names(), std::vector<std::string>{"View [1]"});
    EXPECT_EQ(journal("RefreshContent"),
              Lines({"RefreshContent View [1] items=none mode=DistributionTopDown"}));
    const std::string question = "Object not found in database Gamma. Show contents in new View?";
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{question, question}));
    EXPECT_EQ(dialogs.transcript().front().request.buttons,
              (std::vector<platform::DialogButton>{platform::DialogButton::Yes,
                                                   platform::DialogButton::No}));
    // The failed search is logged too, with its own text.
    EXPECT_NE(useLog().find(" ObjectInformation Object not found"), std::string::npos);
}

// ---- Batch jobs ---------------------------------------------------------------------

// The load itself is the load's business: here it only has to be called.
class RecordingLoadEngine : public TQZBaseFunctions {
public:
    using TQZBaseFunctions::TQZBaseFunctions;
    // Writes each call as one line, for example "none Alpha folders scripts [] REBUILD batch", so
    // a test can compare all arguments at once. It records before it throws, so a failing call is
    // listed as well.
    void LoadDB(QObject* Progress, const std::string& DBName, bool Folders, bool RepScripts,
                const std::string& FromDB, const std::string& Option) override {
        calls.push_back(std::string(Progress ? "progress" : "none") + " " + DBName + " " +
                        (Folders ? "folders" : "-") + " " + (RepScripts ? "scripts" : "-") + " [" +
                        FromDB + "] " + Option + (batchMode() ? " batch" : ""));
        // This name stands for a load that fails, so that the engine's handling of the exception
        // can be tested without a database.
        if (DBName == "Broken")
            throw platform::Exception("LoadError: ConnectDB: no server");
    }
    std::vector<std::string> calls;
};

class BatchTest : public WindowTest {
protected:
    // Replaces the engine the fixture would make. The recorder is the same object under its own
    // type and is owned by the main form, so it must not be used once the main form is gone.
    TQZBaseFunctions* makeEngine(QWidget* owner) override {
        recorder = new RecordingLoadEngine(owner);
        return recorder;
    }
    RecordingLoadEngine* recorder = nullptr;
};

TEST_F(BatchTest, ABatchLoadRunsTheLoadAndEndsTheProgram) {
    // For a load the second argument is the database name and the third stays empty; the mode
    // becomes the load's option. Folders and scripts are both switched on, and batch mode is set
    // before LoadDB runs.
    EXPECT_EQ(engine->NewWindow("Load", "Alpha", "", nullptr, "REBUILD"), "");
    EXPECT_EQ(recorder->calls,
              std::vector<std::string>{"none Alpha folders scripts [] REBUILD batch"});
    // Read before the flush, which destroys the engine along with the main form.
    EXPECT_EQ(engine->exitStatus(), 0);
    EXPECT_TRUE(dialogs.texts().empty());
    flushDeletes();
    EXPECT_TRUE(mainForm.isNull());
}

TEST_F(BatchTest, AFailedBatchLoadEndsWithAFailureStatus) {
    // The answer is empty even though the load fails, so a caller cannot see the failure here. It
    // is told by the dialog and by the exit status of 1.
    EXPECT_EQ(engine->NewWindow("Load", "Broken", "", nullptr, ""), "");
    EXPECT_EQ(engine->exitStatus(), 1);
    EXPECT_EQ(engine->property("exitStatus").toInt(), 1);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"LoadError: ConnectDB: no server"});
    flushDeletes();
    EXPECT_TRUE(mainForm.isNull());
}

TEST_F(BatchTest, AMeasurementRunEndsTheProgramWithItsStatus) {
    // The core package's run, without a measure database: its log tells why and
    // the exit status that it failed.
    EXPECT_EQ(engine->NewWindow("Measure", "", "Alpha", nullptr, "ALL"), "");
    // Only the fixed part of the line is searched for, as the start time after it differs with
    // each run.
    EXPECT_NE(testsupport::TempFolder::readFile(home.path() + "/MeasureLog.txt")
                  .find("*** Measure on Database Alpha started at "),
              std::string::npos);
    EXPECT_NE(testsupport::TempFolder::readFile(home.path() + "/MeasureLog.txt")
                  .find("MeasureError: Could not connect to MeasureDB"),
              std::string::npos);
    EXPECT_EQ(engine->exitStatus(), 1);
    // A measurement sets batch mode as a load does, and it too ends the program without any window
    // having been opened.
    EXPECT_TRUE(engine->batchMode());
    flushDeletes();
    EXPECT_TRUE(mainForm.isNull());
}

} // namespace
