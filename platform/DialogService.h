#pragma once
// Message boxes and questions, the only way code of the system talks to the user
// in a modal box. The service in use is the Qt one by default; tests and batch
// runs install a scripted one that answers and records every text shown.
// Nothing else calls QMessageBox.

#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class DialogKind { Information, Warning, Error, Confirmation };
enum class DialogButton { Ok, Cancel, Yes, No };

// What one box asks: its text, kind, the buttons offered and which of them is
// the default (the answer Enter gives, and the one a run without a display takes).
struct DialogRequest {
    std::string text;
    DialogKind kind = DialogKind::Information;
    std::vector<DialogButton> buttons{DialogButton::Ok};
    DialogButton defaultButton = DialogButton::Ok;
};

class DialogService {
public:
    virtual ~DialogService() = default;

    // Shows the box and answers the button chosen.
    virtual DialogButton ask(const DialogRequest& request) = 0;

    // A box with one OK button.
    void showMessage(const std::string& text, DialogKind kind = DialogKind::Information);
    // A yes/no question; true for Yes.
    bool askYesNo(const std::string& text, bool defaultYes = true);
};

// The service in use.
DialogService& dialogs();

// Puts a service in place for the life of the object (a test, a batch run),
// then restores the one before.
class ScopedDialogService {
public:
    explicit ScopedDialogService(DialogService& service);
    ~ScopedDialogService();
    ScopedDialogService(const ScopedDialogService&) = delete;
    ScopedDialogService& operator=(const ScopedDialogService&) = delete;

private:
    DialogService* m_previous;
};

} // namespace platform
