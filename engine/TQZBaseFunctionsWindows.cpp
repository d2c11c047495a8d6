// The engine's window dispatcher: document windows by kind, the window list
// and every window's Window menu, the controller requests, the tool dialogs,
// the Object Information dialog and the end of the program.

#include "MeasureRun.h"
#include "ObjectInformationDialog.h"
#include "TQZBaseFunctions.h"
#include "WindowRules.h"

#include <core/TQZDataAccessInterface.h>
#include <core/TQZFormInterface.h>
#include <core/TQZItems.h>

#include <platform/ClassRegistry.h>
#include <platform/Clock.h>
#include <platform/DialogService.h>
#include <platform/DosDateTime.h>
#include <platform/Exception.h>
#include <platform/ProgramFolder.h>
#include <platform/QtDialogService.h>
#include <platform/TextLog.h>
#include <platform/WaitCursor.h>

#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include <charconv>
#include <chrono>

namespace {

// The cast gives null when the entry's window object is gone and also when it is some other class,
// so callers test the result before they use it.
TQZFormInterface* formOf(const engine::WindowList::Entry& entry) {
    return qobject_cast<TQZFormInterface*>(entry.window.data());
}

// Accepts a whole text as one decimal number and throws for anything else: "7" and "+7" give 7,
// while "", "+", "12a" and a number beyond 32 bits all end in the exception.
std::int32_t parseLanguageID(const std::string& text) {
    std::int32_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // std::from_chars reads a minus sign but rejects a plus, so a leading plus is stepped over
    // first.
    if (begin != end && *begin == '+')
        ++begin;
    auto [stop, error] = std::from_chars(begin, end, value);
    // An early stop has to be tested by itself, because for "12a" std::from_chars reports success
    // with 12 and leaves stop at the "a".
    if (text.empty() || error != std::errc() || stop != end)
        throw platform::Exception("'" + text + "' is not a valid integer value");
    return value;
}

std::string nowText() {
    return platform::formatLocalTime(std::chrono::system_clock::to_time_t(platform::Clock::now()));
}

// Frees a controller and clears the engine's slot for it, also when its request fails.
class ControllerScope {
public:
    // The slot is kept as a reference, so it must outlive this object. It only watches the
    // controller; the unique_ptr is the owner.
    ControllerScope(QPointer<TQZFormInterface>& slot, std::unique_ptr<TQZFormInterface> controller)
        : m_slot(slot), m_controller(std::move(controller)) {
        m_slot = m_controller.get();
    }
    // The destructor body runs before the members are destroyed, so the slot is already null when
    // the controller itself is deleted.
    ~ControllerScope() { m_slot = nullptr; }
    ControllerScope(const ControllerScope&) = delete;
    ControllerScope& operator=(const ControllerScope&) = delete;
    TQZFormInterface* operator->() const { return m_controller.get(); }

private:
    QPointer<TQZFormInterface>& m_slot;
    std::unique_ptr<TQZFormInterface> m_controller;
};

// One user fewer of a data-access object once a request is done with it.
class Disconnect {
public:
    explicit Disconnect(TQZDataAccessInterface* db) : m_db(db) {}
    // An exception leaving a destructor during unwinding would end the program, so nothing may
    // escape from here. A null pointer, for a request that got no data-access object, is simply
    // skipped.
    ~Disconnect() {
        try {
            if (m_db != nullptr)
                m_db->DisConnect(false, false);
        } catch (...) {
            // The request's own answer matters more than a failed release.
        }
    }
    Disconnect(const Disconnect&) = delete;
    Disconnect& operator=(const Disconnect&) = delete;

private:
    TQZDataAccessInterface* m_db;
};

} // namespace

TQZFormInterface* TQZBaseFunctions::currentWindow() const {
    return m_currentWindow.data();
}

// Null without a main form, and also when the owner is not a widget; forms made by createForm then
// get no parent.
QWidget* TQZBaseFunctions::ownerWidget() const {
    return qobject_cast<QWidget*>(m_owner);
}

bool TQZBaseFunctions::searchBarShown() const {
    // Without the search bar the main program keeps its main form at 0 x 0.
    QWidget* form = ownerWidget();
    // One non-zero side is enough, so 0 x 30 counts as shown. ExitApplication relies on this to
    // decide whether the program ends once the last window has gone.
    return form != nullptr && (form->width() != 0 || form->height() != 0);
}

// Windows and the three controllers are all built here with the same five constructor arguments.
// The result can be null, which callers turn into the "not available" answer, apart from any
// exception they catch.
std::unique_ptr<TQZFormInterface> TQZBaseFunctions::createForm(const std::string& ClassName,
                                                               const std::string& FileName,
                                                               const std::string& SourceDBName,
                                                               const std::string& WindowName) {
    return platform::ClassRegistry::instance()
        .create<TQZFormInterface, QWidget*, TQZBaseFunctionsInterface*, std::string, std::string,
                std::string>(ClassName, ownerWidget(), this, FileName, SourceDBName, WindowName);
}

// An empty answer means success and any other text is the message for the user. Batch jobs always
// answer empty, since their failure travels through m_jobFailed to the exit status instead.
std::string TQZBaseFunctions::NewWindow(const std::string& Kind, const std::string& FileName,
                                        const std::string& SourceDBName, QObject* Sender,
                                        const std::string& Mode) {
    switch (engine::windowRequestOf(Kind)) {
    case engine::WindowRequest::BatchLoad:
    case engine::WindowRequest::Measure:
        runBatchJob(Kind, FileName, SourceDBName, Mode);
        return {};
    case engine::WindowRequest::Editor:
        return ShowInEditor(Kind, FileName, SourceDBName, Sender, Mode);
    case engine::WindowRequest::Spreadsheet:
        return ShowInExcel(Kind, FileName, SourceDBName, Sender, Mode);
    case engine::WindowRequest::Diagram:
        return ShowInVisio(Kind, FileName, SourceDBName, Sender, Mode);
    case engine::WindowRequest::Document:
        break;
    }
    return openDocumentWindow(Kind, FileName, SourceDBName, Sender, Mode);
}

// Runs one job from start to program end: switch to unattended mode, do the work, note the
// outcome, then call ExitApplication. Unattended mode has to come first, because the job itself
// may already want to show a message.
void TQZBaseFunctions::runBatchJob(const std::string& Kind, const std::string& FileName,
                                   const std::string& SourceDBName, const std::string& Mode) {
    m_batchMode = true;
    platform::setUnattended(true);
    bool failed = false;
    try {
        if (Kind == "Load") {
            LoadDB(nullptr, FileName, true, true, "", Mode);
            // LoadDB can return normally although some folders were skipped, so a non-empty list
            // is turned into a failure here. With three such folders the text counts 3 and names
            // the first.
            if (!m_unlistedFolders.empty())
                throw platform::Exception(
                    "The load is incomplete: " + std::to_string(m_unlistedFolders.size()) +
                    " folder(s) could not be listed, the first " + m_unlistedFolders.front() +
                    "; see LoadLog.txt");
        } else {
            std::unique_ptr<engine::MeasureRun> run =
                platform::ClassRegistry::instance()
                    .create<engine::MeasureRun, TQZBaseFunctionsInterface*>("TQZMeasure", this);
            if (!run) {
                // The run itself logs everything else it meets.
                const std::string text = "MeasureError: " + engine::notAvailable(Kind);
                // A log that cannot be written must not hide the real cause, so its exception is
                // dropped and the one about the unavailable job is still thrown.
                try {
                    platform::TextLog(platform::programFile("MeasureLog.txt")).writeLine(text);
                } catch (const platform::Exception&) {
                }
                throw platform::Exception(text);
            }
            run->StartCount(platform::programFolder(), SourceDBName, Mode);
        }
    } catch (...) {
        // Nobody waits at a batch job: its log holds the failure already, the
        // box goes to standard error, and it becomes the program's exit status.
        failed = true;
        std::string text = platform::currentExceptionText();
        try {
            platform::dialogs().showMessage(text, platform::DialogKind::Error);
        } catch (...) {
        }
    }
    // Must be set before ExitApplication, which reads it to choose between exit status 0 and 1 and
    // then resets it.
    m_jobFailed = failed;
    ExitApplication();
}

// Works in two stages, each with its own handler: first the window is built, shown and entered in
// the list and menus, then its content is loaded. A failure in the second stage has to undo the
// first, which discardWindow does.
std::string TQZBaseFunctions::openDocumentWindow(const std::string& Kind,
                                                 const std::string& FileName,
                                                 const std::string& SourceDBName, QObject* Sender,
                                                 const std::string& Mode) {
    const std::string className = "TQZ" + Kind;
    // The kind is part of the class name, so "View" asks for "TQZView". An unknown kind is
    // answered before a window name is drawn for it.
    if (!platform::ClassRegistry::instance().contains(className))
        return engine::notAvailable(Kind);
    TQZFormInterface* window = nullptr;
    try {
        const std::string name = m_windows.nextName(Kind);
        std::unique_ptr<TQZFormInterface> created =
            createForm(className, FileName, SourceDBName, name);
        if (!created)
            return engine::notAvailable(Kind);
        // The position has to be read before the new window becomes the current one. Each window
        // then opens 24 right and 24 down from the previous current one: after a window at (100,
        // 80) comes (124, 104), and with no current window (24, 24).
        const QPoint origin = m_currentWindow ? m_currentWindow->pos() : QPoint(0, 0);
        m_currentWindow = created.get();
        created->move(origin + QPoint(24, 24));
        // Width and height are applied separately, so a setting of zero or less leaves just that
        // side at the form's own size.
        if (m_windowWidth > 0)
            created->resize(m_windowWidth, created->height());
        if (m_windowHeight > 0)
            created->resize(created->width(), m_windowHeight);
        if (m_loadDisabled)
            created->Load1->setEnabled(false);
        created->show();
        // From here on the window belongs to the main form (or, without one, to
        // the engine's list until the engine goes).
        window = created.release();
        // The reference, not the name, identifies the window in the menus from now on, so a later
        // rename still finds its items.
        const std::int64_t reference = m_windows.add(name, window);
        // Taken after the add, so the copy includes the new window. With A and B open, a new C
        // first gets items for A and B; the second loop then adds an item for C to A, B and C
        // itself.
        const std::vector<engine::WindowList::Entry> open = m_windows.entries();
        for (const engine::WindowList::Entry& entry : open) {
            if (entry.window != window)
                window->AddWindowMenuItem(engine::windowItemName(entry.reference), entry.name);
        }
        for (const engine::WindowList::Entry& entry : open) {
            if (TQZFormInterface* form = formOf(entry))
                form->AddWindowMenuItem(engine::windowItemName(reference), name);
        }
    } catch (...) {
        std::string text = platform::currentExceptionText();
        QZError("TQZBaseFunctions.NewWindow", text);
        return "TQZBaseFunctions.NewWindow: " + text;
    }
    try {
        window->RefreshContent(nullptr, Sender, Mode);
    } catch (...) {
        // A window that cannot show its content goes again; the program stays.
        std::string text = "TQZBaseFunctions.NewWindow: " + platform::currentExceptionText();
        discardWindow(window);
        return text;
    }
    return {};
}

// Takes a window out without its close handling: out of the list, out of the other windows' menus,
// hidden, then queued for deletion.
void TQZBaseFunctions::discardWindow(TQZFormInterface* window) {
    if (window == nullptr)
        return;
    // The entry must be fetched before the removal, because its reference is needed afterwards to
    // find the menu items.
    std::optional<engine::WindowList::Entry> entry = m_windows.find(window);
    m_windows.remove(window);
    if (m_currentWindow == window)
        m_currentWindow = nullptr;
    if (entry) {
        for (const engine::WindowList::Entry& other : m_windows.entries()) {
            if (TQZFormInterface* form = formOf(other))
                form->DeleteWindowMenuItem(engine::windowItemName(entry->reference));
        }
    }
    // Deletion waits for the event loop, so hiding makes the window disappear at once.
    window->hide();
    releaseLater(window);
}

void TQZBaseFunctions::releaseLater(TQZFormInterface* window) {
    // Pointers whose window has been deleted meanwhile are dropped, which keeps the list down to
    // windows still waiting. Whatever remains at the end is deleted by
    // releaseWindowsAndControllers.
    std::erase_if(m_released, [](const QPointer<TQZFormInterface>& gone) { return !gone; });
    m_released.emplace_back(window);
    // The object stays valid until control is back in the event loop, so code of the window that
    // is still on the call stack can finish.
    window->deleteLater();
}

// Mode carries the language number as text, which selects the editor's settings. The controller
// lives for this one request, whereas the spreadsheet and diagram controllers are kept between
// requests.
std::string TQZBaseFunctions::ShowInEditor(const std::string& Kind, const std::string& /*FileName*/,
                                           const std::string& SourceDBName, QObject* Sender,
                                           const std::string& Mode) {
    const std::string className = "TQZ" + Kind;
    if (!platform::ClassRegistry::instance().contains(className))
        return engine::notAvailable(Kind);
    try {
        std::int32_t languageID = parseLanguageID(Mode);
        std::string startCommand;
        std::string editorName;
        std::string findKeys;
        if (!GetEditorSettings(languageID, startCommand, editorName, findKeys))
            return "LanguageID " + Mode + " not found";
        // The form's file name argument carries the editor's start command and its window name
        // argument the editor's name.
        std::unique_ptr<TQZFormInterface> created =
            createForm(className, startCommand, SourceDBName, editorName);
        if (!created)
            return engine::notAvailable(Kind);
        ControllerScope controller(m_editorController, std::move(created));
        controller->RefreshContent(ConnectDB(SourceDBName, false), Sender, findKeys);
    } catch (...) {
        return "TQZBaseFunctions.ShowInEditor: " + platform::currentExceptionText();
    }
    return {};
}

std::string TQZBaseFunctions::ShowInExcel(const std::string& Kind, const std::string& FileName,
                                          const std::string& SourceDBName, QObject* Sender,
                                          const std::string& Mode) {
    try {
        // Created on the first request and kept for later ones. The slot turns null by itself if
        // the controller is destroyed, and the next request then builds a new one.
        if (!m_excelController) {
            std::unique_ptr<TQZFormInterface> created =
                createForm("TQZExcelController", "", SourceDBName, "");
            if (!created)
                return engine::notAvailable(Kind);
            m_excelController = created.release();
        }
        const std::string command = engine::spreadsheetCommand(Kind, FileName, Mode);
        TQZDataAccessInterface* db = ConnectDB(SourceDBName, false);
        // Declared after the connection succeeds and before the request, so the connection is
        // given back on a normal return and also when RefreshContent throws.
        Disconnect done(db);
        m_excelController->RefreshContent(db, Sender, command);
    } catch (...) {
        return "TQZBaseFunctions.ShowInExcel: " + platform::currentExceptionText();
    }
    return {};
}

std::string TQZBaseFunctions::ShowInVisio(const std::string& Kind, const std::string& FileName,
                                          const std::string& SourceDBName, QObject* Sender,
                                          const std::string& Mode) {
    // The controller is built with an empty file name on first use. Each request sets FileName
    // before RefreshContent, which gets no data-access object here.
    try {
        if (!m_visioController) {
            std::unique_ptr<TQZFormInterface> created =
                createForm("TQZVisioController", "", SourceDBName, "");
            if (!created)
                return engine::notAvailable(Kind);
            m_visioController = created.release();
        }
        // The document that File > Open chose; the controller keeps one for all requests.
        m_visioController->FileName = FileName;
        m_visioController->RefreshContent(nullptr, Sender, Mode);
    } catch (...) {
        return "TQZBaseFunctions.ShowInVisio: " + platform::currentExceptionText();
    }
    return {};
}

void TQZBaseFunctions::WindowActivated(QObject* Sender) {
    m_currentWindow = qobject_cast<TQZFormInterface*>(Sender);
}

// Sender is the Window menu item. Its object name holds the window's reference in the form
// windowItemName builds, so the visible caption plays no part in finding the window.
void TQZBaseFunctions::ActivateWindow(QObject* Sender) {
    if (Sender == nullptr)
        return;
    std::optional<std::int64_t> reference =
        engine::windowReferenceOf(Sender->objectName().toStdString());
    if (!reference)
        return;
    // An item left behind by a closed window finds nothing and does nothing.
    std::optional<engine::WindowList::Entry> entry = m_windows.findReference(*reference);
    if (!entry)
        return;
    auto* window = qobject_cast<QWidget*>(entry->window.data());
    if (window == nullptr)
        return;
    // A hidden window must be shown before it can come forward, and a minimized one must be
    // restored; raising and activating then put it on top with the focus.
    window->show();
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

void TQZBaseFunctions::WindowNameChanged(QObject* Sender, const std::string& NewName) {
    // The sender becomes the current window even when it is not in the list; the renaming below
    // applies to listed windows only.
    m_currentWindow = qobject_cast<TQZFormInterface*>(Sender);
    std::optional<engine::WindowList::Entry> entry = m_windows.find(Sender);
    if (!entry)
        return;
    m_windows.rename(Sender, NewName);
    // The sender is still in the list, so its own menu changes along with the others. The
    // reference stays the same, which is how each menu finds the item to relabel.
    for (const engine::WindowList::Entry& other : m_windows.entries()) {
        if (TQZFormInterface* form = formOf(other))
            form->ChangeWindowMenuItem(engine::windowItemName(entry->reference), NewName);
    }
}

void TQZBaseFunctions::WindowFontChanged(const std::string& FontName, std::int32_t FontSize) {
    // The font is stored before it is handed to the open windows, so the engine's own values are
    // current while each SetFont runs.
    WindowFontName = FontName;
    WindowFontSize = FontSize;
    for (const engine::WindowList::Entry& entry : m_windows.entries()) {
        if (TQZFormInterface* form = formOf(entry))
            form->SetFont(FontName, FontSize);
    }
}

// Called by a window that is closing. A listed window leaves the list and the menus and is queued
// for deletion; an unlisted one only becomes the current window, for ExitApplication to release.
void TQZBaseFunctions::WindowClosed(QObject* Sender) {
    try {
        m_currentWindow = qobject_cast<TQZFormInterface*>(Sender);
        if (std::optional<engine::WindowList::Entry> entry = m_windows.find(Sender)) {
            m_windows.remove(Sender);
            m_currentWindow = nullptr;
            // Never inside the window's own close handling.
            if (auto* window = qobject_cast<TQZFormInterface*>(Sender))
                releaseLater(window);
            else
                Sender->deleteLater();
            for (const engine::WindowList::Entry& other : m_windows.entries()) {
                // Each window has its own handler, so one menu that fails does not leave the stale
                // item in all the rest.
                try {
                    if (TQZFormInterface* form = formOf(other))
                        form->DeleteWindowMenuItem(engine::windowItemName(entry->reference));
                } catch (...) {
                }
            }
        }
        // Closing the last window ends the program. While ExitApplication is closing windows
        // itself the list also runs empty, and m_exiting keeps that from asking for another exit.
        if (m_windows.empty() && !m_exiting)
            ExitApplication();
    } catch (...) {
        QZError("TQZBaseFunctions.WindowClosed", platform::currentExceptionText());
    }
}

void TQZBaseFunctions::TileWindows(QObject* Sender) {
    try {
        m_currentWindow = qobject_cast<TQZFormInterface*>(Sender);
        const std::vector<engine::WindowList::Entry> open = m_windows.entries();
        // Stays empty when the sender is not a listed window. A place without an index then stands
        // for the sender itself, which is how such a window is still arranged.
        std::optional<std::size_t> senderIndex;
        for (std::size_t i = 0; i < open.size(); ++i) {
            if (open[i].window == Sender)
                senderIndex = i;
        }
        for (const engine::TilePlace& place : engine::tilePlaces(open.size(), senderIndex)) {
            QWidget* window = place.index ? qobject_cast<QWidget*>(open[*place.index].window.data())
                                          : qobject_cast<QWidget*>(Sender);
            if (window == nullptr)
                continue;
            // One value serves as both x and y, so the windows step down a diagonal: position 48
            // puts a window at (48, 48).
            window->move(place.position, place.position);
            if (place.focus) {
                window->raise();
                window->activateWindow();
            }
        }
    } catch (...) {
        QZError("TQZBaseFunctions.TileWindows", platform::currentExceptionText());
    }
}

// The command is compared exactly, including case; any other text leaves the windows as they are.
void TQZBaseFunctions::HandleAllWindows(const std::string& Command) {
    try {
        for (const engine::WindowList::Entry& entry : m_windows.entries()) {
            auto* window = qobject_cast<QWidget*>(entry.window.data());
            if (window == nullptr)
                continue;
            if (Command == "Minimize")
                window->showMinimized();
            else if (Command == "Show")
                window->show();
        }
    } catch (...) {
        QZError("TQZBaseFunctions.HandleAllWindows", platform::currentExceptionText());
    }
}

void TQZBaseFunctions::OpenToolWindow(const std::string& Name) {
    try {
        // Looks for the active window when no current one is known. If none is active, the loop
        // runs out and the last entry of the list remains the current window.
        if (!m_currentWindow) {
            for (const engine::WindowList::Entry& entry : m_windows.entries()) {
                m_currentWindow = formOf(entry);
                if (m_currentWindow && m_currentWindow->isActiveWindow())
                    break;
            }
        }
        const engine::ToolDialog* tool = engine::toolDialogOf(Name);
        if (tool == nullptr)
            return;
        auto& registry = platform::ClassRegistry::instance();
        QWidget* owner = m_currentWindow.data();
        // The dialog gets the current window as its owner, or none, while the unique_ptr holds it
        // too. Some dialogs also take the engine as a constructor argument, and the table entry
        // says which.
        std::unique_ptr<QDialog> dialog =
            tool->takesEngine ? registry.create<QDialog, QWidget*, TQZBaseFunctions*>(
                                    tool->className, owner, this)
                              : registry.create<QDialog, QWidget*>(tool->className, owner);
        if (!dialog) {
            platform::dialogs().showMessage(engine::notAvailable(Name));
            return;
        }
        if (m_currentWindow) {
            dialog->move(engine::toolDialogLeft(m_currentWindow->x(), m_currentWindow->width(),
                                                dialog->width()),
                         m_currentWindow->y() + 100);
        }
        // exec runs its own event loop, in which the owner can be deleted together with its
        // dialogs. This pointer then turns null, and letting go of the unique_ptr avoids a second
        // delete.
        QPointer<QDialog> alive = dialog.get();
        dialog->exec();
        // Closing its owner while the dialog ran took the dialog with it.
        if (!alive)
            (void)dialog.release();
    } catch (...) {
        QZError("TQZBaseFunctions.OpenToolWindow " + Name, platform::currentExceptionText());
    }
}

// Shows the dialog and then carries out what was chosen in it. Unlike the window requests it has
// no handler of its own, so an exception reaches the caller.
void TQZBaseFunctions::ShowObjectInformation(const std::string& SourceDBName,
                                             const std::string& ObjectName, std::int32_t FileID,
                                             std::int32_t ObjectID) {
    std::unique_ptr<engine::ObjectInformationDialog> dialog;
    {
        // The inner block ends the wait cursor as soon as the dialog is built, before anything
        // waits for the user.
        platform::WaitCursor hourglass;
        dialog = platform::ClassRegistry::instance()
                     .create<engine::ObjectInformationDialog, QWidget*, TQZBaseFunctionsInterface*,
                             std::string, std::string, std::int32_t, std::int32_t>(
                         "TQZObjectInformation", nullptr, this, SourceDBName, ObjectName, FileID,
                         ObjectID);
    }
    if (!dialog)
        throw platform::Exception(engine::notAvailable("ObjectInformation"));
    if (!dialog->found()) {
        // The dialog is never shown in this case and is freed before the question appears.
        dialog.reset();
        LogUse(nowText(), "ObjectInformation", "Object not found");
        if (platform::dialogs().askYesNo("Object not found in database " + SourceDBName +
                                         ". Show contents in new View?")) {
            std::string answer =
                NewWindow("View", "", SourceDBName, nullptr, "DistributionTopDown");
            if (!answer.empty())
                platform::dialogs().showMessage(answer);
        }
        return;
    }
    // Places the dialog against the right screen edge. QRect::right() is left plus width minus
    // one, hence the added 1: on a 1920 wide screen starting at 0, a 400 wide frame goes to 1919 +
    // 1 - 400 = 1520.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        dialog->move(screen->geometry().right() + 1 - dialog->frameGeometry().width(), 24);
    dialog->exec();
    LogUse(nowText(), "ObjectInformation", dialog->windowTitle().toStdString());
    // Read after exec has returned, from the dialog object that is still alive although closed. An
    // empty name means there is nothing more to do.
    const engine::ObjectInformationDialog::Makro first = dialog->makro(0);
    if (first.name.empty())
        return;
    TQZItems items;
    // The object is handed over as the sender of the request. The list is a local variable, but
    // NewWindow fills the window before it returns, so it lives long enough for that.
    items.AddItem(dialog->fileID(), 0, 0, 0, 0, dialog->objectID(), 0, 0, 0);
    // The view comes first, because NewWindow makes it the current window before the first macro
    // runs. View, first macro and second macro form a chain that stops at the first non-empty
    // answer.
    std::string answer = NewWindow("View", "", SourceDBName, &items, "DependenciesTopDown");
    if (!answer.empty()) {
        platform::dialogs().showMessage(answer);
        return;
    }
    answer = DoMakro(first.name, first.param1, first.param2);
    if (!answer.empty()) {
        platform::dialogs().showMessage(answer);
        return;
    }
    const engine::ObjectInformationDialog::Makro second = dialog->makro(1);
    if (second.name.empty())
        return;
    answer = DoMakro(second.name, second.param1, second.param2);
    if (!answer.empty())
        platform::dialogs().showMessage(answer);
}

void TQZBaseFunctions::ExitApplication() {
    // A close that ends in WindowClosed must not start a second exit inside this one.
    if (m_exiting)
        return;
    m_exiting = true;
    bool refused = false;
    while (!m_windows.empty()) {
        // The list is read anew in each round, since closing a window changes it. Windows go in
        // reverse order, the one at the end of the list first.
        const engine::WindowList::Entry last = m_windows.entries().back();
        auto* window = qobject_cast<TQZFormInterface*>(last.window.data());
        bool closed = true;
        try {
            // QWidget::close() gives false when the window's close handling refused. An entry
            // without a form counts as closed and is just taken off the list below.
            closed = window == nullptr || window->close();
        } catch (...) {
            // A failure is ignored: the window goes without its close handling.
        }
        if (!closed) {
            // The window kept itself open (its question about unsaved changes was
            // answered No): the user stays, so the exit ends here.
            refused = true;
            break;
        }
        // A window that reported its closing through WindowClosed is already gone from the list.
        // Any other must be removed here, or the loop would meet the same entry for ever.
        if (!m_windows.find(last.window))
            continue;
        // Closed without telling the engine, or no document window at all.
        if (window != nullptr)
            discardWindow(window);
        else
            m_windows.remove(last.window.data());
    }
    // Reset on both ways out, so that after a refused exit the next closing of a last window can
    // end the program again.
    m_exiting = false;
    // Windows closed before the refusal stay closed; the main form is left alone and a failed job
    // no longer counts towards a later exit.
    if (refused) {
        m_jobFailed = false;
        return;
    }
    // Listed windows have cleared this pointer on their way out, so what is left here is a form
    // outside the list, such as one that only reported itself as activated or closed.
    if (m_currentWindow) {
        releaseLater(m_currentWindow);
        m_currentWindow = nullptr;
    }
    // With the search bar shown the main form stays, and the program goes on without any document
    // window.
    if (m_owner != nullptr && !searchBarShown()) {
        m_exitStatus = m_jobFailed ? 1 : 0;
        setProperty("exitStatus", m_exitStatus);
        // Releasing the main form ends the program; the engine goes with it.
        m_owner->deleteLater();
    }
    m_jobFailed = false;
}

// Deletes at once rather than through the event loop, which may no longer run at this point.
// Deleting null does nothing, so windows and controllers that are already gone need no test.
void TQZBaseFunctions::releaseWindowsAndControllers() {
    for (const engine::WindowList::Entry& entry : m_windows.entries())
        delete entry.window.data();
    // These were closed earlier but their queued deletion may not have happened yet; the pointers
    // of those already deleted are null.
    for (const QPointer<TQZFormInterface>& window : m_released)
        delete window.data();
    m_released.clear();
    m_currentWindow = nullptr;
    delete m_editorController.data();
    delete m_excelController.data();
    delete m_visioController.data();
}
