/*
 * Puts one fixed Yes/No warning through the platform's dialog service and reduces the reply to a
 * bool, so that any reply but Yes counts as a refusal.
 */
#include "UnsavedChanges.h"

#include <platform/DialogService.h>

namespace workbench {

bool closeAnyway() {
    using platform::DialogButton;
    const platform::DialogRequest question{"Unsaved changes will be lost. Close anyway?",
                                           platform::DialogKind::Warning,
                                           {DialogButton::Yes, DialogButton::No},
                                           DialogButton::Yes};
    return platform::dialogs().ask(question) == DialogButton::Yes;
}

} // namespace workbench
