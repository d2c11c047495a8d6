#pragma once
// The dialog service on a desktop: a modal QMessageBox over the active window.
// Without a display (the offscreen platform, or no QApplication at all) and in
// a batch job a box is not answered, so its text goes to standard error and the
// default button is taken.

#include "DialogService.h"

namespace platform {

class QtDialogService : public DialogService {
public:
    DialogButton ask(const DialogRequest& request) override;
};

// True when no person can answer a box: no QApplication, or a platform without
// a screen (offscreen, minimal).
bool runsWithoutDisplay();

// Marks the process as running a batch job, which nobody watches even on a
// display: from then on no box waits for a click.
void setUnattended(bool on);
// True when a box takes its default answer and goes to standard error: a batch
// job, or a run without a display.
bool runsUnattended();

} // namespace platform
