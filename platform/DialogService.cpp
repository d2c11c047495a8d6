/*
 * Turns messages and yes/no questions into a DialogRequest for ask(), and picks the service that
 * dialogs() answers with. One atomic pointer, shared by the whole process, holds the installed
 * service.
 */
#include "DialogService.h"

#include "QtDialogService.h"

#include <atomic>

namespace platform {

namespace {

DialogService& defaultService() {
    static QtDialogService service;
    return service;
}

std::atomic<DialogService*>& installed() {
    static std::atomic<DialogService*> service{nullptr};
    return service;
}

} // namespace

void DialogService::showMessage(const std::string& text, DialogKind kind) {
    ask(DialogRequest{text, kind, {DialogButton::Ok}, DialogButton::Ok});
}

bool DialogService::askYesNo(const std::string& text, bool defaultYes) {
    DialogRequest request{text,
                          DialogKind::Confirmation,
                          {DialogButton::Yes, DialogButton::No},
                          defaultYes ? DialogButton::Yes : DialogButton::No};
    return ask(request) == DialogButton::Yes;
}

DialogService& dialogs() {
    // Null means that none is installed; only then is the Qt service built, once.
    DialogService* service = installed().load();
    return service ? *service : defaultService();
}

// Guards must end in reverse order, since each puts back the pointer it found.
ScopedDialogService::ScopedDialogService(DialogService& service)
    : m_previous(installed().exchange(&service)) {}

ScopedDialogService::~ScopedDialogService() {
    installed().store(m_previous);
}

} // namespace platform
