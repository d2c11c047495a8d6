/*
 * Starts an external editor for one item and, where a find sequence is given, works the editor's
 * find dialog with simulated keys. RefreshContent resolves the target through the bound handles
 * and startEditor launches the process; typeIntoEditor follows when the start succeeded, there is
 * a text to find and a desktop could be opened. Typing goes in two rounds, the find shortcut into
 * the editor's window and then a paste and Enter into its dialog. Both go through typeSteps, which
 * gives up at the next key press once the focus has moved.
 */
#include "TQZEditorController.h"

#include "EditorDesktop.h"

#include <core/TQZBaseFunctionsInterface.h>
#include <core/TQZDataAccessInterface.h>
#include <core/TQZItems.h>

#include <platform/Clock.h>
#include <platform/DialogService.h>
#include <platform/DosDateTime.h>
#include <platform/Exception.h>
#include <platform/Process.h>

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using office::EditorDesktop;
using office::EditorKeyStep;

std::string nowText() {
    return platform::formatLocalTime(std::chrono::system_clock::to_time_t(platform::Clock::now()));
}

// Types Steps into the window Target, which must keep the keyboard focus:
// before every key pressed the focus is looked at again, and the keys stop
// when it moved, so no key lands in a window the user turned to meanwhile.
// Keys that are down are let go whatever happens, so none stays held.
// Answers false when the keys stopped.
bool typeSteps(EditorDesktop& Desktop, EditorDesktop::WindowId Target,
               const std::vector<EditorKeyStep>& Steps) {
    // The keys now down, in the order they were pressed. They are let go backwards, so with
    // Control and then V down, V goes up before Control.
    std::vector<EditorKeyStep> held;
    auto release = [&] {
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            Desktop.send({EditorKeyStep::Action::Up, it->key, it->character});
        held.clear();
    };
    for (const EditorKeyStep& step : Steps) {
        if (step.action == EditorKeyStep::Action::Pause) {
            TQZEditorController::Delay(office::kKeyPauseMilliseconds);
            continue;
        }
        if (step.key == office::EditorKey::Character && !Desktop.hasKey(step)) {
            // A key-down is told once; its key-up then passes silently.
            if (step.action == EditorKeyStep::Action::Down)
                platform::dialogs().showMessage(
                    "No key of the keyboard types \"" +
                    QString::fromUcs4(&step.character, 1).toStdString() + "\"; it is left out");
            continue;
        }
        // Key-ups are sent without looking at the focus, because holding one back would leave that
        // key pressed.
        if (step.action == EditorKeyStep::Action::Down) {
            if (Desktop.foreground() != Target) {
                release();
                platform::dialogs().showMessage(
                    "The editor's window lost the keyboard focus; the keys were not all typed");
                return false;
            }
            held.push_back(step);
        } else {
            // Character keys all share EditorKey::Character, so the character is compared too;
            // otherwise letting go of one would drop another from the list.
            std::erase_if(held, [&](const EditorKeyStep& down) {
                return down.key == step.key && down.character == step.character;
            });
        }
        Desktop.send(step);
    }
    // Lets go of keys whose sequence has a Down without a matching Up.
    release();
    return true;
}

// The clipboard's content for the time of a paste; put back when done.
class SavedClipboard {
public:
    // The bytes of each format are copied, since the clipboard owns its QMimeData and that object
    // may be gone once new content is set.
    SavedClipboard() {
        if (const QMimeData* current = QGuiApplication::clipboard()->mimeData()) {
            for (const QString& format : current->formats())
                m_saved->setData(format, current->data(format));
        }
    }
    // setMimeData takes ownership, hence release(). An empty copy means there was nothing to keep,
    // so the clipboard is cleared of the pasted text.
    ~SavedClipboard() {
        if (m_saved->formats().isEmpty())
            QGuiApplication::clipboard()->clear();
        else
            QGuiApplication::clipboard()->setMimeData(m_saved.release());
    }
    SavedClipboard(const SavedClipboard&) = delete;
    SavedClipboard& operator=(const SavedClipboard&) = delete;

private:
    std::unique_ptr<QMimeData> m_saved = std::make_unique<QMimeData>();
};

} // namespace

TQZEditorController::TQZEditorController(QWidget* Owner, TQZBaseFunctionsInterface* BaseFunctions,
                                         const std::string& FileName,
                                         const std::string& SourceDBName,
                                         const std::string& WindowName)
    : TQZFormInterface(Owner, BaseFunctions, FileName, SourceDBName, WindowName),
      StartCommand(FileName) {
    setObjectName("QZEditorController");
    setWindowTitle("Veltrane - EditorController");
}

// DataAccess stays set after RefreshContent and is disconnected here. Exceptions end here because
// one leaving a destructor would terminate the program.
TQZEditorController::~TQZEditorController() {
    if (DataAccess != nullptr) {
        try {
            DataAccess->DisConnect(false, false);
        } catch (...) {
        }
    }
}

void TQZEditorController::AssignDBPointers() { Handles.bind(*DataAccess); }

// The timer is armed before the loop runs and ends it. Other events are handled meanwhile, so
// callers must look at windows and focus afresh after each wait.
void TQZEditorController::Delay(std::uint32_t Milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(Milliseconds), &loop, &QEventLoop::quit);
    loop.exec();
}

void TQZEditorController::RefreshContent(TQZDataAccessInterface* DataAccess, QObject* Sender,
                                         const std::string& Command) {
    // The parameter hides the member of the same name. The member is set before the null check, so
    // after the throw the destructor finds null and disconnects nothing.
    this->DataAccess = DataAccess;
    if (DataAccess == nullptr)
        throw platform::Exception("No source database to read the item from");
    // TQZItem is no QObject: the item comes as the one entry of a hand-over list.
    const auto* items = dynamic_cast<const TQZItems*>(Sender);
    // Stays a default item when Sender is no item list or an empty one; the lookup then decides
    // whether a file is found.
    TQZItem handed;
    if (items != nullptr && items->Count() > 0)
        handed = items->GetItem(0);
    AssignDBPointers();
    const office::EditorTarget target = office::editorTarget(*DataAccess, Handles, handed);
    // startEditor is tested before the search text and the command, so the editor opens even when
    // there is nothing to type.
    if (!target.fileFound) {
        platform::dialogs().showMessage("SourceFile for the Item not found");
    } else if (startEditor(target) && !target.searchText.empty() && !Command.empty()) {
        if (std::unique_ptr<office::EditorDesktop> desktop = office::EditorDesktop::open())
            typeIntoEditor(*desktop, target, Command);
    }
    // Reached also when the file was not found or the editor did not start, so those requests are
    // logged too.
    BaseFunctions->LogUse(nowText(), "ShowInEditor", target.fileKey);
}

bool TQZEditorController::startEditor(const office::EditorTarget& Target) {
    try {
        std::vector<std::string> arguments =
            office::editorArguments(StartCommand, Target.path, Target.line, Target.column);
        // The first word is the program and must leave the list, or the program would get its own
        // name as an argument.
        const std::string program = arguments.front();
        arguments.erase(arguments.begin());
        platform::startDetached(program, arguments);
    } catch (const platform::Exception& failure) {
        // Nothing was started, so there is no window to look for.
        platform::dialogs().showMessage(office::editorStartFailure(StartCommand, failure.what()));
        return false;
    }
    return true;
}

void TQZEditorController::typeIntoEditor(office::EditorDesktop& Desktop,
                                         const office::EditorTarget& Target,
                                         const std::string& Command) {
    // Window id 0 stands for "none yet". The editor gets up to ten rounds of 500 ms, about 5
    // seconds, to show a window whose title matches.
    EditorDesktop::WindowId editor = 0;
    for (int round = 0; round < 10 && editor == 0; ++round) {
        Delay(500);
        std::vector<EditorDesktop::Window> windows = Desktop.windows();
        // Built in the order of windows, so an index into the titles is also the index of the
        // window.
        std::vector<std::string> titles;
        for (const EditorDesktop::Window& window : windows)
            titles.push_back(window.title);
        if (std::optional<std::size_t> found =
                office::editorWindowIndex(titles, WindowName, Target.fileKey))
            editor = windows[*found].id;
    }
    if (editor == 0) {
        platform::dialogs().showMessage(office::editorWindowMissing(WindowName, Target.fileKey));
        return;
    }
    Desktop.activate(editor);
    // Waits at most 20 times 50 ms, one second. If the window still is not in front, typeSteps
    // stops at its first key press and tells the user.
    for (int round = 0; round < 20 && Desktop.foreground() != editor; ++round)
        Delay(50);
    if (!typeSteps(Desktop, editor, office::editorKeySteps(Command)))
        return;

    // The dialog is looked for in the foreground window alone, for up to ten rounds of 200 ms; a
    // round with no foreground window counts as used.
    EditorDesktop::WindowId dialog = 0;
    for (int round = 0; round < 10 && dialog == 0; ++round) {
        Delay(200);
        const EditorDesktop::WindowId front = Desktop.foreground();
        if (front == 0)
            continue;
        if (std::optional<std::string> title = Desktop.title(front);
            title && office::isFindDialogTitle(*title))
            dialog = front;
    }
    if (dialog == 0) {
        platform::dialogs().showMessage("Could not identify Find/Search-Dialog");
        return;
    }
    using Action = EditorKeyStep::Action;
    using office::EditorKey;
    // Must be built before setText replaces the content. It lives to the end of the function, so
    // each return below puts the old clipboard back.
    SavedClipboard saved;
    QGuiApplication::clipboard()->setText(QString::fromStdString(Target.searchText));
    if (!typeSteps(Desktop, dialog,
                   {{Action::Down, EditorKey::Control},
                    {Action::Down, EditorKey::Character, U'V'},
                    {Action::Up, EditorKey::Character, U'V'},
                    {Action::Up, EditorKey::Control}}))
        return;
    // Gives the dialog time to take in the paste before Enter starts the search.
    Delay(200);
    if (typeSteps(Desktop, dialog, {{Action::Down, EditorKey::Enter}, {Action::Up, EditorKey::Enter}}))
        Delay(200); // the editor may still be reading the pasted text
}
