/*
 * Builds the main menu of a document window and turns menu clicks, key presses and window events
 * into handler calls or requests to the engine. The constructor creates and connects the items;
 * handler bodies run inside runHandler, which turns an exception into a message, and many reach
 * virtual operations that a derived window replaces. Key presses enter through eventFilter, which
 * calls OnKeyDown, then OnKeyPress, and swallows what they handled. WindowName and SourceDBName
 * feed the caption; a change of database sets SourceDBName first, then connects, refreshes and
 * renews the caption.
 */
#include "TQZFormInterface.h"

#include "ItemPictures.h"
#include "TQZBaseFunctionsInterface.h"
#include "TQZSourceDB.h"
#include "TQZWindowChange.h"
#include "WindowRules.h"

#include <platform/DialogService.h>
#include <platform/Exception.h>
#include <platform/Process.h>
#include <platform/ProgramFolder.h>
#include <platform/WaitCursor.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>

const char* const TQZFormInterface::kMakerAddress = "https://www.zorbel.example/";

namespace {

// Reads the bytes as UTF-8, so texts from the engine must be UTF-8 for captions and names to come
// out right.
QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

QMenu* addMenu(QMenuBar* bar, const char* name, const char* caption) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(name);
    return menu;
}

QMenu* addSubmenu(QMenu* parent, const char* name, const char* caption) {
    QMenu* menu = parent->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(name);
    return menu;
}

// Menu items belong to the menu bar, so every item of the window is found there by name.
QAction* addItem(QMenuBar* bar, QMenu* menu, const char* name, const char* caption) {
    // The bar is the parent and owner; the menu merely shows the item. The lookups in
    // DeleteWindowMenuItem and ChangeWindowMenuItem search the bar's direct children and would
    // miss an item parented to its menu.
    auto* item = new QAction(QString::fromUtf8(caption), bar);
    item->setObjectName(name);
    menu->addAction(item);
    return item;
}

QAction* addSeparator(QMenuBar* bar, QMenu* menu, const char* name = "") {
    auto* separator = new QAction(bar);
    separator->setSeparator(true);
    separator->setObjectName(name);
    menu->addAction(separator);
    return separator;
}

} // namespace

std::vector<QIcon> TQZFormInterface::ItemIcons() { return core::itemIcons(); }

// The parameters hide the members of the same names, so the lambdas below that call the engine
// write this->BaseFunctions: the bare name would mean the parameter, which they do not capture.
// Handlers are looked up when a click comes, after construction, so a derived window's overrides
// run.
TQZFormInterface::TQZFormInterface(QWidget* Owner, TQZBaseFunctionsInterface* BaseFunctions,
                                   const std::string& FileName, const std::string& SourceDBName,
                                   const std::string& WindowName)
    : QMainWindow(Owner), WindowName(WindowName), SourceDBName(SourceDBName),
      BaseFunctions(BaseFunctions), FileName(FileName) {
    resize(294, 183);
    setFont(QFont("MS Sans Serif", 8));

    mnuMain = menuBar();
    mnuMain->setObjectName("mnuMain");

    File1 = addMenu(mnuMain, "File1", "File");
    New1 = addSubmenu(File1, "New1", "New");
    View2 = addItem(mnuMain, New1, "View2", "View");
    Query2 = addItem(mnuMain, New1, "Query2", "Query for Statements");
    Report2 = addItem(mnuMain, New1, "Report2", "Query SQL Report");
    WorkList2 = addItem(mnuMain, New1, "WorkList2", "WorkList");
    BizAnalysis2 = addItem(mnuMain, New1, "BizAnalysis2", "BizAnalysis");
    Diagram2 = addItem(mnuMain, New1, "Diagram2", "Diagram");
    Open1 = addSubmenu(File1, "Open1", "Open");
    View3 = addItem(mnuMain, Open1, "View3", "View");
    Query3 = addItem(mnuMain, Open1, "Query3", "Query for Statements");
    Report3 = addItem(mnuMain, Open1, "Report3", "Query SQL Report");
    WorkList3 = addItem(mnuMain, Open1, "WorkList3", "WorkList");
    BizAnalysis3 = addItem(mnuMain, Open1, "BizAnalysis3", "BizAnalysis");
    Diagram3 = addItem(mnuMain, Open1, "Diagram3", "Diagram");
    Save1 = addItem(mnuMain, File1, "Save1", "Save");
    SaveAs1 = addItem(mnuMain, File1, "SaveAs1", "Save As...");
    addSeparator(mnuMain, File1);
    SourceDB1 = addItem(mnuMain, File1, "SourceDB1", "Source Database...");
    addSeparator(mnuMain, File1);
    PrintSetup1 = addItem(mnuMain, File1, "PrintSetup1", "Print Setup...");
    Print1 = addItem(mnuMain, File1, "Print1", "Print...");
    addSeparator(mnuMain, File1);
    Close1 = addItem(mnuMain, File1, "Close1", "Close");
    Exit1 = addItem(mnuMain, File1, "Exit1", "Exit");

    Edit1 = addMenu(mnuMain, "Edit1", "Edit");
    Cut1 = addItem(mnuMain, Edit1, "Cut1", "Cut                                    Ctrl+X");
    Copy1 = addItem(mnuMain, Edit1, "Copy1", "Copy                                  Ctrl+C");
    Paste1 = addItem(mnuMain, Edit1, "Paste1", "Paste                                 Ctrl+V");
    addSeparator(mnuMain, Edit1);
    SelectAll1 =
        addItem(mnuMain, Edit1, "SelectAll1", "Select All                            Ctrl+A");
    ClearSelection1 =
        addItem(mnuMain, Edit1, "ClearSelection1", "Clear Selection                  Ctrl+N");
    addSeparator(mnuMain, Edit1);
    Find1 = addItem(mnuMain, Edit1, "Find1", "Find (in this Window)...     Ctrl+F");

    Tools1 = addMenu(mnuMain, "Tools1", "Tools");
    Settings1 = addSubmenu(Tools1, "Settings1", "Settings");
    SourceDBs1 = addItem(mnuMain, Settings1, "SourceDBs1", "Source Databases...");
    Languages1 = addItem(mnuMain, Settings1, "Languages1", "Languages...");
    Editors1 = addItem(mnuMain, Settings1, "Editors1", "Editors...");
    Middleware1 = addItem(mnuMain, Settings1, "Middleware1", "Middleware...");
    Other1 = addItem(mnuMain, Settings1, "Other1", "Other...");
    Load1 = addItem(mnuMain, Tools1, "Load1", "Load...");
    Generate1 = addItem(mnuMain, Tools1, "Generate1", "Generate...");

    Window1 = addMenu(mnuMain, "Window1", "Window");
    TileWindows1 = addItem(mnuMain, Window1, "TileWindows1", "Tile Windows");
    // The last fixed entry of this menu: AddWindowMenuItem appends, so the items for open windows
    // line up below this separator.
    WN8 = addSeparator(mnuMain, Window1, "WN8");

    Help1 = addMenu(mnuMain, "Help1", "Help");
    OmDravik1 = addItem(mnuMain, Help1, "OmDravik1", "About Zorbel");
    Manual1 = addItem(mnuMain, Help1, "Manual1", "Veltrane Manual");
    Lathund1 = addItem(mnuMain, Help1, "Lathund1", "Veltrane User Guide");
    addSeparator(mnuMain, Help1);
    About1 = addItem(mnuMain, Help1, "About1", "About...");

    imgIcons = ItemIcons();
    imgCRUD = core::crudPictures();

    // The kind selects the window class and the mode refines it: Query2 and Report2 both ask for a
    // "Query" window and differ just in the mode, "" against "SQL".
    const struct {
        QAction* item;
        const char* kind;
        const char* mode;
    } newItems[] = {{View2, "View", ""},
                    {Query2, "Query", ""},
                    {Report2, "Query", "SQL"},
                    {WorkList2, "WorkList", "New"},
                    {BizAnalysis2, "BizAnalysis", "New"},
                    {Diagram2, "Diagram", "New"}};
    // The lambda captures copies, since the loop's variables are gone by the time of a click. It
    // needs no runHandler here because newWindowClick brings its own.
    for (const auto& entry : newItems) {
        QAction* item = entry.item;
        std::string kind = entry.kind;
        std::string mode = entry.mode;
        connect(item, &QAction::triggered, this,
                [this, item, kind, mode] { newWindowClick(item, kind, mode); });
    }
    // One handler serves these items; it tells them apart by the object name of the sender, so the
    // names given above must match those that core::openChoiceOf knows.
    for (QAction* item : {View3, Query3, Report3, WorkList3, BizAnalysis3, Diagram3})
        connect(item, &QAction::triggered, this,
                [this, item] { runHandler([&] { Open1Click(item); }); });

    // A call through a pointer to a virtual member still picks the override of the actual window,
    // so binding the base's Save1Click runs the derived one. The clicked item arrives as Sender.
    const auto bind = [this](QAction* item, void (TQZFormInterface::*handler)(QObject*)) {
        connect(item, &QAction::triggered, this,
                [this, item, handler] { runHandler([&] { (this->*handler)(item); }); });
    };
    bind(Save1, &TQZFormInterface::Save1Click);
    bind(SaveAs1, &TQZFormInterface::SaveAs1Click);
    bind(SourceDB1, &TQZFormInterface::SourceDB1Click);
    bind(PrintSetup1, &TQZFormInterface::PrintSetup1Click);
    bind(Print1, &TQZFormInterface::Print1Click);
    bind(Copy1, &TQZFormInterface::Copy1Click);
    bind(SelectAll1, &TQZFormInterface::SelectAll1Click);
    bind(ClearSelection1, &TQZFormInterface::ClearSelection1Click);
    bind(Find1, &TQZFormInterface::Find1Click);
    bind(TileWindows1, &TQZFormInterface::TileWindows1Click);
    bind(OmDravik1, &TQZFormInterface::OmDravik1Click);
    bind(Manual1, &TQZFormInterface::Manual1Click);
    bind(Lathund1, &TQZFormInterface::Lathund1Click);
    // Closing by menu takes the same path as closing by the title bar: close() leads to
    // closeEvent, which guards FormClose itself.
    connect(Close1, &QAction::triggered, this, [this] { close(); });
    connect(Exit1, &QAction::triggered, this,
            [this] { runHandler([&] { this->BaseFunctions->ExitApplication(); }); });
    // Runs just before the menu opens, so a window can set its Edit items to fit the selection of
    // that moment.
    connect(Edit1, &QMenu::aboutToShow, this, [this] { runHandler([&] { Edit1Click(Edit1); }); });

    const struct {
        QAction* item;
        const char* tool;
    } toolItems[] = {{SourceDBs1, "SourceDatabases"}, {Languages1, "Languages"},
                     {Editors1, "Editors"},           {Middleware1, "Middleware"},
                     {Other1, "OtherSettings"},       {Load1, "Load"},
                     {Generate1, "Generate"},         {About1, "About"}};
    for (const auto& entry : toolItems) {
        std::string tool = entry.tool;
        connect(entry.item, &QAction::triggered, this,
                [this, tool] { runHandler([&] { this->BaseFunctions->OpenToolWindow(tool); }); });
    }

    // The Edit items wait for the window's Edit1Click; Save needs a document.
    for (QAction* item : {Cut1, Copy1, Paste1, SelectAll1, ClearSelection1, Find1})
        item->setEnabled(false);
    Save1->setEnabled(!FileName.empty());

    setWindowTitle(qt(core::fullCaption(WindowName, SourceDBName)));
}

// Defined here, where QPrinter is a complete type; the header merely declares it, and deleting the
// unique_ptr's printer needs the full class.
TQZFormInterface::~TQZFormInterface() = default;

void TQZFormInterface::Open1Click(QObject* Sender) {
    // The window made for a document that does not read goes again at once, so
    // the engine's answer is all that tells the user why nothing opened.
    const std::string answer = openChosenDocument(Sender);
    // An empty answer covers success as well as a cancelled dialog, and neither calls for a
    // message.
    if (!answer.empty())
        platform::dialogs().showMessage(answer);
}

// Finds the folder, filter, kind and mode by the sender's object name. A null or unknown sender
// and a cancelled dialog give the empty answer, just like success. The new window starts on this
// window's database.
std::string TQZFormInterface::openChosenDocument(QObject* Sender) {
    const core::OpenChoice* choice =
        Sender == nullptr ? nullptr : core::openChoiceOf(Sender->objectName().toStdString());
    if (choice == nullptr)
        return {};
    // The folder is appended as it stands, with no separator added between the two parts.
    QFileDialog dialog(this, QString(), qt(platform::programFolder() + choice->folder),
                       qt(core::dialogFilterOf(choice->filter)));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return BaseFunctions->NewWindow(choice->kind, dialog.selectedFiles().front().toStdString(),
                                    SourceDBName, nullptr, choice->mode);
}

void TQZFormInterface::Save1Click(QObject* /*Sender*/) {}
void TQZFormInterface::SaveAs1Click(QObject* /*Sender*/) {}
void TQZFormInterface::Print1Click(QObject* /*Sender*/) {}
void TQZFormInterface::Edit1Click(QObject* /*Sender*/) {}
void TQZFormInterface::Copy1Click(QObject* /*Sender*/) {}
void TQZFormInterface::SelectAll1Click(QObject* /*Sender*/) {}
void TQZFormInterface::ClearSelection1Click(QObject* /*Sender*/) {}
void TQZFormInterface::Find1Click(QObject* /*Sender*/) {}
void TQZFormInterface::FindDialog1Find(QObject* /*Sender*/) {}
void TQZFormInterface::FindDialog1Close(QObject* /*Sender*/) {}
// Returns nothing, so an override reports failure by throwing a std::exception; SourceDB1Close
// depends on that to go back to the former database. The name to connect to is read from
// SourceDBName.
void TQZFormInterface::ConnectToDB() {}
// SourceDB1Close calls this with both pointers null and an empty command after a switch, so an
// override must cope with that as a plain refresh.
void TQZFormInterface::RefreshContent(TQZDataAccessInterface* /*DataAccess*/, QObject* /*Sender*/,
                                      const std::string& /*Command*/) {}
void TQZFormInterface::SetFont(const std::string& /*FontName*/, std::int32_t /*FontSize*/) {}

std::string TQZFormInterface::DoMakro(const std::string& /*Name*/, const std::string& /*Param1*/,
                                      const std::string& /*Param2*/) {
    // Empty means success, so a window without macros of its own accepts whatever name it is
    // given.
    return {};
}

// ItemName must be unique among the bar's items, the fixed ones included: the lookups by name
// return the first match, so a second item called "Save1" could not be reached for renaming or
// deletion.
void TQZFormInterface::AddWindowMenuItem(const std::string& ItemName, const std::string& Caption) {
    auto* item = new QAction(qt(Caption), mnuMain);
    item->setObjectName(qt(ItemName));
    connect(item, &QAction::triggered, this,
            [this, item] { runHandler([&] { BaseFunctions->ActivateWindow(item); }); });
    Window1->addAction(item);
}

void TQZFormInterface::DeleteWindowMenuItem(const std::string& ItemName) {
    // Deleting the action also takes it out of the menu. An unknown name finds null, and deleting
    // null does nothing.
    delete mnuMain->findChild<QAction*>(qt(ItemName), Qt::FindDirectChildrenOnly);
}

void TQZFormInterface::ChangeWindowMenuItem(const std::string& ItemName,
                                            const std::string& Caption) {
    // A name that is not in the menu is ignored.
    if (QAction* item = mnuMain->findChild<QAction*>(qt(ItemName), Qt::FindDirectChildrenOnly))
        item->setText(qt(Caption));
}

// Key is an in-out value: 0 on return tells eventFilter to swallow the press, while an unchanged
// key travels on to the control.
void TQZFormInterface::OnKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
    // Cleared at the start of each press; otherwise the character typed after a shortcut would be
    // swallowed too.
    KeyHandled = false;
    // Pressing Shift or Ctrl by itself moves the focus: to the sender if its object name is
    // tvMain, else to the child named dbgResult, if there is one. Renaming either control turns
    // this off. The key itself is left unhandled.
    if (Key == Qt::Key_Shift || Key == Qt::Key_Control) {
        auto* control = qobject_cast<QWidget*>(Sender);
        if (control != nullptr && control->objectName() == "tvMain")
            control->setFocus();
        else if (auto* result = findChild<QWidget*>("dbgResult"))
            result->setFocus();
        return;
    }
    if (!Shift.testFlag(Qt::ControlModifier))
        return;
    core::CtrlKeyAction action = core::ctrlKeyAction(Key);
    // A Ctrl combination without an action here keeps its key, so the control's own handling of it
    // still works.
    if (action == core::CtrlKeyAction::None)
        return;
    // Both marks are needed: the zero stops the key in eventFilter, and KeyHandled makes
    // OnKeyPress blank the character that belongs to the same press.
    Key = 0;
    KeyHandled = true;
    switch (action) {
    case core::CtrlKeyAction::SelectAll:
        // Called from the keyboard there is no menu item, so overrides of these operations must
        // accept a null Sender.
        SelectAll1Click(nullptr);
        break;
    case core::CtrlKeyAction::ClearSelection:
        ClearSelection1Click(nullptr);
        break;
    case core::CtrlKeyAction::Copy:
        Copy1Click(nullptr);
        break;
    case core::CtrlKeyAction::Find:
        Find1Click(nullptr);
        break;
    case core::CtrlKeyAction::SwitchWindow:
        // The switcher frees itself once Ctrl is released.
        new TQZWindowChange(this, WindowName, Window1);
        break;
    case core::CtrlKeyAction::TogglePossibleCalls:
        // The beep is the sole sign of the change given here; nothing is redrawn.
        ShowPossibleCalls = !ShowPossibleCalls;
        QApplication::beep();
        break;
    // Cannot be reached, as None returned above; the case keeps the switch complete over the
    // enumeration.
    case core::CtrlKeyAction::None:
        break;
    }
}

// Must follow OnKeyDown for the same press, since it reads the KeyHandled set there. A null
// character is the signal to swallow.
void TQZFormInterface::OnKeyPress(QObject* /*Sender*/, QChar& Key) {
    if (KeyHandled)
        Key = QChar();
}

void TQZFormInterface::FormActivated(QObject* /*Sender*/) {
    BaseFunctions->WindowActivated(this);
}

void TQZFormInterface::FormClose(QObject* /*Sender*/) {
    BaseFunctions->WindowClosed(this);
}

// Permits the new size in every case and uses the call to adjust the caption. No value from
// captionAfterResize means that the present title stays.
void TQZFormInterface::FormCanResize(QObject* /*Sender*/, int NewWidth, int NewHeight,
                                     bool& Resize) {
    Resize = true;
    if (std::optional<std::string> caption =
            core::captionAfterResize(CaptionLocked, NewWidth, NewHeight, WindowName, SourceDBName))
        setWindowTitle(qt(*caption));
}

// A window that loses activation without being minimised keeps its title. A minimised one shows
// the bare window name, so "View 1" on database "Prod" becomes just "View 1", and the caption lock
// is released.
void TQZFormInterface::FormDeactivate(QObject* /*Sender*/) {
    if (!isMinimized())
        return;
    setWindowTitle(qt(WindowName));
    CaptionLocked = false;
}

void TQZFormInterface::SourceDB1Click(QObject* /*Sender*/) {
    TQZSourceDB chooser(this, BaseFunctions);
    // The signal comes while exec() is still running, so the captured reference to the local
    // chooser is valid when SourceDB1Close uses it.
    connect(&chooser, &QDialog::finished, this,
            [this, &chooser] { runHandler([&] { SourceDB1Close(&chooser); }); });
    chooser.move(pos() + QPoint(100, 100));
    chooser.moDescription->clear();
    chooser.cbSourceDB->clear();
    // The first call starts the listing and the later ones, with the second flag set, step through
    // it until an empty name ends it.
    for (std::string name = BaseFunctions->GetSourceDBName(true, false, false); !name.empty();
         name = BaseFunctions->GetSourceDBName(false, true, false)) {
        chooser.cbSourceDB->addItem(qt(name));
        // The entry just added is the last one: after the third name count() is 3 and the index is
        // 2.
        if (name == SourceDBName)
            chooser.cbSourceDB->setCurrentIndex(chooser.cbSourceDB->count() - 1);
    }
    // Called by hand once the list is filled and the current database selected, so the chooser
    // starts out matching that selection.
    chooser.SourceDBChanged(&chooser);
    chooser.exec();
}

void TQZFormInterface::SourceDB1Close(QObject* Sender) {
    auto* chooser = qobject_cast<TQZSourceDB*>(Sender);
    if (chooser == nullptr)
        return;
    // Hidden before the switch, so the chooser is off the screen while connecting and while a
    // failure message shows.
    chooser->hide();
    if (!chooser->Accepted)
        return;
    const std::string chosen = chooser->cbSourceDB->currentText().toStdString();
    // Picking the current database again skips connecting and refreshing, but the caption and the
    // engine's entry are still renewed below.
    if (chosen != SourceDBName) {
        platform::WaitCursor hourglass;
        const std::string old = SourceDBName;
        // ConnectToDB takes no argument, so the new name has to be in place before the call; the
        // old one is kept for the way back.
        SourceDBName = chosen;
        try {
            ConnectToDB();
        } catch (const std::exception& e) {
            platform::dialogs().showMessage(std::string(e.what()) + "\r" + "Database NOT changed");
            // The old name must be restored before reconnecting. If that fails as well, the
            // exception leaves this method, skipping the refresh and the caption, and runHandler
            // shows it.
            SourceDBName = old;
            ConnectToDB();
        }
        // Runs after a failed switch too, because the connection to the old database has then been
        // made anew.
        RefreshContent(nullptr, nullptr, "");
    }
    setWindowTitle(qt(core::fullCaption(WindowName, SourceDBName)));
    BaseFunctions->WindowNameChanged(this, WindowName);
}

// Created on first use and then kept, so choices made in Print Setup still hold when the window
// prints. The window owns the printer; callers must not keep the reference beyond the window's
// life.
QPrinter& TQZFormInterface::printer() {
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    return *m_printer;
}

void TQZFormInterface::PrintSetup1Click(QObject* /*Sender*/) {
    // The dialog writes accepted settings into the printer itself, so its result needs no check.
    QPrintDialog dialog(&printer(), this);
    dialog.exec();
}

void TQZFormInterface::TileWindows1Click(QObject* /*Sender*/) {
    BaseFunctions->TileWindows(this);
}

void TQZFormInterface::OmDravik1Click(QObject* /*Sender*/) {
    openDocumentInShell(kMakerAddress);
}

void TQZFormInterface::Manual1Click(QObject* /*Sender*/) {
    openDocumentInShell(platform::programFile("Veltrane Manual.pdf"));
}

void TQZFormInterface::Lathund1Click(QObject* /*Sender*/) {
    openDocumentInShell(platform::programFile("Veltrane User Guide.pdf"));
}

// Takes a file path or a web address alike; the message names the one that did not open.
void TQZFormInterface::openDocumentInShell(const std::string& PathOrAddress) {
    if (!platform::openWithDesktop(PathOrAddress))
        platform::dialogs().showMessage("Could not open " + PathOrAddress);
}

// An empty file name asks the engine for a new document. On an error text the clicked item is
// disabled after the message and nothing here enables it again; the same entry in other windows is
// a separate action and stays as it was.
void TQZFormInterface::newWindowClick(QAction* Item, const std::string& Kind,
                                      const std::string& Mode) {
    runHandler([&] {
        std::string answer = BaseFunctions->NewWindow(Kind, "", SourceDBName, nullptr, Mode);
        if (answer.empty())
            return;
        platform::dialogs().showMessage(answer);
        Item->setEnabled(false);
    });
}

namespace {

// Marks a control whose keys a form handles; the mark lives and dies with the control.
constexpr const char* kKeysBound = "vnKeysBound";

} // namespace

void TQZFormInterface::bindKeys(QWidget* control) {
    if (control == nullptr)
        return;
    // Installing twice keeps one filter, and the form filters no object but these.
    control->installEventFilter(this);
    // The form gets the filter but no mark: the mark is there to recognise a control where the
    // handlers have already run.
    if (control != this)
        control->setProperty(kKeysBound, true);
}

// The focus may be nowhere or in another window, hence the null and ancestor tests. A control
// without the mark yields an invalid property, which reads as false.
bool TQZFormInterface::isBoundControl(const QWidget* control) const {
    return control != nullptr && control != this && isAncestorOf(control) &&
           control->property(kKeysBound).toBool();
}

// Sees a key before the watched object does; returning true keeps it from getting there. A plain
// "a" passes both handlers unchanged and goes on to the control, while a handled shortcut comes
// back with key 0 and stops here.
bool TQZFormInterface::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::KeyPress) {
        auto* press = static_cast<QKeyEvent*>(Event);
        // A key that a bound control leaves alone travels on to the form; its
        // handlers already ran at the control, where the key was pressed.
        if (Watched == this && isBoundControl(QApplication::focusWidget()))
            return QMainWindow::eventFilter(Watched, Event);
        // Stays false if a handler throws, so after the message the key still goes on to its
        // object.
        bool swallow = false;
        runHandler([&] {
            int key = press->key();
            OnKeyDown(Watched, key, press->modifiers());
            QChar character = press->text().isEmpty() ? QChar() : press->text().front();
            // Noted before OnKeyPress, because a null character has two meanings: an arrow key
            // brings no text at all, and a swallowed character is blanked. Only the second may
            // stop the key.
            const bool typed = !character.isNull();
            OnKeyPress(Watched, character);
            swallow = key == 0 || (typed && character.isNull());
        });
        if (swallow)
            return true;
    }
    return QMainWindow::eventFilter(Watched, Event);
}

// The handlers run first, and the event goes on to QMainWindow in each case, so Qt's own
// activation work is still done.
bool TQZFormInterface::event(QEvent* Event) {
    if (Event->type() == QEvent::WindowActivate)
        runHandler([&] { FormActivated(this); });
    else if (Event->type() == QEvent::WindowDeactivate)
        runHandler([&] { FormDeactivate(this); });
    return QMainWindow::event(Event);
}

// The engine hears of the closing before the event is accepted. Acceptance does not depend on the
// handler, so a failure there shows a message and the window closes anyway.
void TQZFormInterface::closeEvent(QCloseEvent* Event) {
    runHandler([&] { FormClose(this); });
    Event->accept();
}

void TQZFormInterface::resizeEvent(QResizeEvent* Event) {
    QMainWindow::resizeEvent(Event);
    // The first resize comes with the first showing and is no sizing by anyone.
    if (!Event->oldSize().isValid() || Event->oldSize() == Event->size())
        return;
    // The size has already changed when this event arrives, so the answer in the local flag is not
    // used; the call is made for the caption.
    runHandler([&] {
        bool resize = true;
        FormCanResize(this, Event->size().width(), Event->size().height(), resize);
    });
}

// Rethrows so that currentExceptionText has a current exception to read. The pointer must not be
// null; runHandler takes it inside a catch block, which ensures that.
void TQZFormInterface::showFailure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (...) {
        platform::dialogs().showMessage(platform::currentExceptionText(),
                                        platform::DialogKind::Error);
    }
}
