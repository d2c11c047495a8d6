// The document-window base form as a real window on the offscreen platform,
// with the do-nothing engine base: its menu, Save and Edit states, caption
// rules, keys, Window-menu items and Help items.

#include <core/TQZBaseFunctionsInterface.h>
#include <core/TQZFormInterface.h>
#include <core/TQZWindowChange.h>

#include <platform/ScriptedDialogService.h>

#include <tests/support/TempFolder.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A window as the view and query windows build theirs: keys bound to the form
// and to its controls, and the operations that the keys reach recorded.
class KeyWindow : public TQZFormInterface {
public:
    // Builds two or three line edits with fixed object names and binds the keys of the form, the
    // tree and the other edit. The result edit is left unbound, so tests send their keys to one of
    // the bound widgets instead.
    KeyWindow(TQZBaseFunctionsInterface* engine, bool withResult)
        : TQZFormInterface(nullptr, engine, "", "Main", "View [1]") {
        tree = new QLineEdit(this);
        tree->setObjectName("tvMain");
        other = new QLineEdit(this);
        other->setObjectName("edtOther");
        // Without a result the pointer stays null, so only a test that asked for one may use it.
        if (withResult) {
            result = new QLineEdit(this);
            result->setObjectName("dbgResult");
        }
        bindKeys(this);
        bindKeys(tree);
        bindKeys(other);
    }
    // The four overrides replace the real operations and note a name, so a test can compare both
    // which operation ran and how many times.
    void SelectAll1Click(QObject*) override { calls.push_back("SelectAll"); }
    void ClearSelection1Click(QObject*) override { calls.push_back("ClearSelection"); }
    void Copy1Click(QObject*) override { calls.push_back("Copy"); }
    void Find1Click(QObject*) override { calls.push_back("Find"); }

    QLineEdit* tree;
    QLineEdit* other;
    QLineEdit* result = nullptr;
    std::vector<std::string> calls;
};

// Gives each test its own do-nothing engine and a scripted dialog service. Windows are locals of
// the test body and so are destroyed before the engine they point to.
class TQZFormInterfaceTest : public ::testing::Test {
protected:
    // An empty file name stands for a window without a document; the source database and window
    // name are the ones the caption tests expect.
    std::unique_ptr<TQZFormInterface> window(const std::string& fileName = "") {
        return std::make_unique<TQZFormInterface>(nullptr, &engine, fileName, "Main", "View [1]");
    }

    // Writes separators as "-", so one list comparison covers the captions, their order and the
    // dividing lines.
    static QStringList captions(const QMenu* menu) {
        QStringList texts;
        for (const QAction* item : menu->actions())
            texts << (item->isSeparator() ? "-" : item->text());
        return texts;
    }

    TQZBaseFunctionsInterface engine{nullptr};
    platform::ScriptedDialogService dialogs;
    // Must come after dialogs: it is constructed from it, and as the later member it is destroyed
    // first.
    platform::ScopedDialogService useDialogs{dialogs};
};

// Looks menus up by object name and compares their captions, then the menu bar, then the names of
// the single actions.
TEST_F(TQZFormInterfaceTest, TheMenusOfEveryDocumentWindow) {
    auto form = window();
    struct Case {
        const char* menu;
        QStringList items;
    };
    // The captions are compared literally, including the run of blanks that pads the key names in
    // the Edit menu. New1 and Open1 show the same captions, so the separate action names checked
    // further down are what tells such entries apart.
    const Case cases[] = {
        {"File1",
         {"New", "Open", "Save", "Save As...", "-", "Source Database...", "-", "Print Setup...",
          "Print...", "-", "Close", "Exit"}},
        {"New1",
         {"View", "Query for Statements", "Query SQL Report", "WorkList", "BizAnalysis",
          "Diagram"}},
        {"Open1",
         {"View", "Query for Statements", "Query SQL Report", "WorkList", "BizAnalysis",
          "Diagram"}},
        {"Edit1",
         {"Cut                                    Ctrl+X",
          "Copy                                  Ctrl+C",
          "Paste                                 Ctrl+V", "-",
          "Select All                            Ctrl+A", "Clear Selection                  Ctrl+N",
          "-", "Find (in this Window)...     Ctrl+F"}},
        {"Tools1", {"Settings", "Load...", "Generate..."}},
        {"Settings1",
         {"Source Databases...", "Languages...", "Editors...", "Middleware...", "Other..."}},
        {"Window1", {"Tile Windows", "-"}},
        {"Help1", {"About Zorbel", "Veltrane Manual", "Veltrane User Guide", "-", "About..."}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.menu);
        auto* menu = form->findChild<QMenu*>(row.menu);
        // A missing menu ends the whole test here, because captions would dereference the null
        // pointer.
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(captions(menu), row.items);
    }
    QStringList bar;
    for (const QAction* item : form->mnuMain->actions())
        bar << item->text();
    EXPECT_EQ(bar, QStringList({"File", "Edit", "Tools", "Window", "Help"}));
    EXPECT_EQ(form->findChild<QMenuBar*>("mnuMain"), form->mnuMain);
    // Direct children only: the actions must belong to the menu bar itself, not to the menu that
    // shows them. The items added for windows are found by name in the same way.
    for (const char* name : {"View2",        "Query2",     "Report2",      "WorkList2",
                             "BizAnalysis2", "Diagram2",   "View3",        "Query3",
                             "Report3",      "WorkList3",  "BizAnalysis3", "Diagram3",
                             "Save1",        "SaveAs1",    "SourceDB1",    "PrintSetup1",
                             "Print1",       "Close1",     "Exit1",        "Cut1",
                             "Copy1",        "Paste1",     "SelectAll1",   "ClearSelection1",
                             "Find1",        "SourceDBs1", "Languages1",   "Editors1",
                             "Middleware1",  "Other1",     "Load1",        "Generate1",
                             "TileWindows1", "WN8",        "OmDravik1",    "Manual1",
                             "Lathund1",     "About1"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(form->mnuMain->findChild<QAction*>(name, Qt::FindDirectChildrenOnly), nullptr);
    }
    EXPECT_TRUE(form->WN8->isSeparator());
    EXPECT_EQ(form->imgIcons.size(), 56u);
    EXPECT_EQ(form->imgCRUD.size(), 19u);
}

// Checks the state straight after construction, before the window is shown or resized.
TEST_F(TQZFormInterfaceTest, ACreatedWindow) {
    auto form = window();
    // The long caption stands although the width of 294 is below the 300 under which resizing
    // shortens it: the window has not been sized yet.
    EXPECT_EQ(form->windowTitle(), "Veltrane - View [1] on Main");
    EXPECT_EQ(form->size(), QSize(294, 183));
    EXPECT_EQ(form->WindowName, "View [1]");
    EXPECT_EQ(form->SourceDBName, "Main");
    EXPECT_EQ(form->BaseFunctions, &engine);
    EXPECT_EQ(form->DataAccess, nullptr);
    EXPECT_FALSE(form->CaptionLocked);
    EXPECT_FALSE(form->ShowPossibleCalls);
    // The Edit entries start disabled, as the base window has nothing to edit; the entries in the
    // second loop are usable at once.
    for (QAction* item : {form->Cut1, form->Copy1, form->Paste1, form->SelectAll1,
                          form->ClearSelection1, form->Find1})
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    for (QAction* item : {form->View2, form->SaveAs1, form->SourceDB1, form->Print1, form->Exit1,
                          form->Load1, form->TileWindows1, form->About1})
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_EQ(form->DoMakro("Any", "a", "b"), "");
}

// The two windows differ only in the file name given to the constructor, and that alone decides
// whether Save is enabled.
TEST_F(TQZFormInterfaceTest, SaveNeedsADocument) {
    EXPECT_FALSE(window("")->Save1->isEnabled());
    EXPECT_TRUE(window("/views/a.vnv")->Save1->isEnabled());
}

// Steps through sizes in a fixed order, since the lock left by one step changes the result of the
// next. A width under 300 gives the short caption. The small 250 by 80 also locks it, and the
// following resize to 700 by 500 clears the lock but keeps the short text.
TEST_F(TQZFormInterfaceTest, TheCaptionWhileTheWindowIsSized) {
    auto form = window();
    // A size different from the first step below, because resizing to the current size sends no
    // resize event.
    form->resize(640, 400);
    form->show();
    const auto resize = [&](int width, int height) {
        form->resize(width, height);
        // Lets pending events run, so the caption is read after the window has reacted to the new
        // size.
        QCoreApplication::processEvents();
        return form->windowTitle().toStdString();
    };
    EXPECT_EQ(resize(600, 400), "Veltrane - View [1] on Main");
    EXPECT_EQ(resize(250, 80), "View [1]");
    EXPECT_TRUE(form->CaptionLocked);
    EXPECT_EQ(resize(700, 500), "View [1]"); // only unlocks
    EXPECT_FALSE(form->CaptionLocked);
    // 300 is the smallest width with the long caption; at 299 it turns short, but at this height
    // without locking.
    EXPECT_EQ(resize(300, 500), "Veltrane - View [1] on Main");
    EXPECT_EQ(resize(299, 500), "View [1]");
    EXPECT_FALSE(form->CaptionLocked);
}

TEST_F(TQZFormInterfaceTest, CtrlKeysReachTheirOperationsAndAreSwallowed) {
    struct Case {
        Qt::Key key;
        const char* call;
    };
    const Case cases[] = {{Qt::Key_A, "SelectAll"},
                          {Qt::Key_N, "ClearSelection"},
                          {Qt::Key_C, "Copy"},
                          {Qt::Key_F, "Find"}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.call);
        // A new window for each key, so calls holds this key's operation and nothing from the row
        // before.
        KeyWindow form(&engine, false);
        form.show();
        QTest::keyClick(form.other, row.key, Qt::ControlModifier);
        // Exactly one call, although both the edit and the form are bound: a key event that the
        // edit did not accept would go on to its parent and could run the operation twice.
        EXPECT_EQ(form.calls, std::vector<std::string>{row.call});
        EXPECT_TRUE(form.KeyHandled);
        EXPECT_EQ(form.other->text(), "");
    }
}

TEST_F(TQZFormInterfaceTest, OtherKeysPassOnUnchanged) {
    KeyWindow form(&engine, false);
    form.show();
    // The letters A and D have a meaning together with Ctrl; typed alone they must reach the edit
    // as text.
    QTest::keyClicks(form.other, "ad");
    QTest::keyClick(form.other, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(form.calls.empty());
    EXPECT_FALSE(form.KeyHandled);
    // Ctrl+X went through to the edit, which had nothing selected to cut, so the typed text is
    // intact.
    EXPECT_EQ(form.other->text(), "ad");
    EXPECT_FALSE(form.ShowPossibleCalls);
}

// Ctrl+D switches ShowPossibleCalls over. The first press goes to the form and the second to the
// tree, so both bindings work on the same flag.
TEST_F(TQZFormInterfaceTest, CtrlDTwiceLeavesThePossibleCallsAsTheyWere) {
    KeyWindow form(&engine, false);
    form.show();
    QApplication::setActiveWindow(&form);
    form.setFocus();
    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(form.ShowPossibleCalls);
    QTest::keyClick(form.tree, Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(form.ShowPossibleCalls);
    // The key was swallowed, so no "d" was typed into the tree.
    EXPECT_EQ(form.tree->text(), "");
}

TEST_F(TQZFormInterfaceTest, CtrlAloneFocusesTheTreeOrTheResult) {
    {
        KeyWindow form(&engine, true);
        form.show();
        // hasFocus is true only inside the active window, so the window is activated before the
        // focus is set and checked.
        QApplication::setActiveWindow(&form);
        form.other->setFocus();
        // A press of the modifier key on its own, with no letter: Ctrl moves the focus to the
        // result, and Shift below moves it to the tree.
        QTest::keyPress(form.other, Qt::Key_Control);
        EXPECT_TRUE(form.result->hasFocus());
        QTest::keyPress(form.tree, Qt::Key_Shift);
        EXPECT_TRUE(form.tree->hasFocus());
        // The focus moved, but the key is not reported as handled, so it stays available as a
        // modifier for a following key.
        EXPECT_FALSE(form.KeyHandled);
    }
    {
        // Neither a tree nor a result list: nothing changes, nothing is reported.
        TQZFormInterface form(nullptr, &engine, "", "Main", "View [1]");
        // The form owns the edit as its parent and deletes it at the end of the block.
        auto* edit = new QLineEdit(&form);
        edit->setObjectName("edtOnly");
        form.show();
        QApplication::setActiveWindow(&form);
        edit->setFocus();
        int key = Qt::Key_Control;
        // Called directly, because this edit was not bound with bindKeys. The key is passed as a
        // variable and read back to show that it was not changed.
        form.OnKeyDown(edit, key, Qt::ControlModifier);
        EXPECT_EQ(key, Qt::Key_Control);
        EXPECT_FALSE(form.KeyHandled);
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_TRUE(dialogs.texts().empty());
    }
}

TEST_F(TQZFormInterfaceTest, CtrlTabOpensTheSwitcherOverTheWindowMenu) {
    KeyWindow form(&engine, false);
    // The items must be in the menu before Ctrl+Tab is pressed, since the switcher works on this
    // window's Window menu.
    form.AddWindowMenuItem("IP1", "View [1]");
    form.AddWindowMenuItem("IP2", "View [2]");
    form.show();
    QTest::keyClick(form.other, Qt::Key_Tab, Qt::ControlModifier);
    auto* switcher = form.findChild<TQZWindowChange*>();
    ASSERT_NE(switcher, nullptr);
    EXPECT_EQ(switcher->WindowMenu, form.Window1);
    // With two windows listed, the switcher opens on the second one, so a single Ctrl+Tab already
    // points at another window.
    EXPECT_EQ(switcher->lblWindowName->text(), "View [2]");
    EXPECT_TRUE(form.KeyHandled);
}

// An item is addressed by its name, such as "IP7", while its caption may change. "IP8" was never
// added, so renaming or deleting it must leave the menu as it is.
TEST_F(TQZFormInterfaceTest, WindowMenuItemsAreAddedRenamedAndRemovedByName) {
    auto form = window();
    form->AddWindowMenuItem("IP7", "View [1]");
    form->AddWindowMenuItem("IP9", "Query [1]");
    EXPECT_EQ(captions(form->Window1), QStringList({"Tile Windows", "-", "View [1]", "Query [1]"}));
    EXPECT_EQ(form->mnuMain->findChild<QAction*>("IP9", Qt::FindDirectChildrenOnly)->text(),
              "Query [1]");
    form->ChangeWindowMenuItem("IP7", "Orders.vnv");
    form->ChangeWindowMenuItem("IP8", "Nobody");
    EXPECT_EQ(captions(form->Window1),
              QStringList({"Tile Windows", "-", "Orders.vnv", "Query [1]"}));
    form->DeleteWindowMenuItem("IP7");
    form->DeleteWindowMenuItem("IP8");
    EXPECT_EQ(captions(form->Window1), QStringList({"Tile Windows", "-", "Query [1]"}));
    // The fixed items have names of their own, never an item name of a window.
    form->DeleteWindowMenuItem("TileWindows1x");
    // Still three entries: Tile Windows, the separator and "Query [1]".
    EXPECT_EQ(captions(form->Window1).size(), 3);
}

TEST_F(TQZFormInterfaceTest, AManualThatCannotBeOpenedSaysSo) {
    // No desktop program can open anything: the search path holds none.
    testsupport::TempFolder home;
    testsupport::TempFolder empty;
    // Both settings are declared after the folders they point to, so they are undone before the
    // folders are removed.
    testsupport::ScopedEnv useHome("VELTRANE_HOME", home.path());
    testsupport::ScopedEnv noPrograms("PATH", empty.path());
    auto form = window();
    form->Manual1->trigger();
    form->Lathund1->trigger();
    form->OmDravik1->trigger();
    // One message per trigger, in the order triggered: the two manuals are looked for in the home
    // folder, the last entry uses a fixed address.
    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{
                  "Could not open " + home.path() + "/Veltrane Manual.pdf",
                  "Could not open " + home.path() + "/Veltrane User Guide.pdf",
                  std::string("Could not open ") + TQZFormInterface::kMakerAddress}));
}

TEST_F(TQZFormInterfaceTest, PrintSetupShowsThePrinterDialogAndFreesIt) {
    auto form = window();
    form->show();
    bool seen = false;
    // Queued before the trigger, because the dialog is modal and trigger does not return until it
    // closes. The timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        seen = dialog != nullptr && dialog->parent() == form.get();
        // Closes whatever modal window is up, even one of the wrong kind; otherwise the test would
        // hang instead of failing.
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    form->PrintSetup1->trigger();
    EXPECT_TRUE(seen);
    // The dialog was a child of the form, so finding none shows it was freed on closing and does
    // not pile up with each use.
    EXPECT_EQ(form->findChild<QPrintDialog*>(), nullptr);
}

} // namespace
