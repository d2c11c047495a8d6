#pragma once
// The dialog service on a desktop: a modal QMessageBox over the active window.
// Without a display (the offscreen platform, or no QApplication at all, as in a
// batch job) a box cannot be answered, so its text goes to standard error and
// the default button is taken.

#include "DialogService.h"

namespace platform {

class QtDialogService : public DialogService {
public:
    DialogButton ask(const DialogRequest& request) override;
};

// True when no person can answer a box: no QApplication, or a platform without
// a screen (offscreen, minimal).
bool runsWithoutDisplay();

} // namespace platform
