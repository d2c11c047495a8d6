/*
 * Shows a request as a modal message box and translates buttons to Qt's values and back. Before
 * any widget is made, it asks whether somebody can answer; if not, the text goes to standard error
 * and the default button is returned. That decision joins a process-wide flag with a test of the
 * Qt application and its platform, made afresh for each request.
 */
#include "QtDialogService.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <atomic>
#include <cstdio>

namespace platform {

namespace {

QMessageBox::StandardButton toQt(DialogButton button) {
    switch (button) {
    case DialogButton::Ok:
        return QMessageBox::Ok;
    case DialogButton::Cancel:
        return QMessageBox::Cancel;
    case DialogButton::Yes:
        return QMessageBox::Yes;
    case DialogButton::No:
        return QMessageBox::No;
    }
    // Reached only for a value outside the enumeration; the switch has no default label, so
    // compilers can warn when a new button is not handled.
    return QMessageBox::Ok;
}

QMessageBox::Icon iconOf(DialogKind kind) {
    switch (kind) {
    case DialogKind::Information:
        return QMessageBox::Information;
    case DialogKind::Warning:
        return QMessageBox::Warning;
    case DialogKind::Error:
        return QMessageBox::Critical;
    case DialogKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

const char* labelOf(DialogKind kind) {
    switch (kind) {
    case DialogKind::Information:
        return "Information";
    case DialogKind::Warning:
        return "Warning";
    case DialogKind::Error:
        return "Error";
    case DialogKind::Confirmation:
        return "Confirm";
    }
    return "";
}

} // namespace

namespace {
// Atomic, so one thread may set it while another is about to show a box.
std::atomic<bool> unattended{false};
}

void setUnattended(bool on) {
    unattended = on;
}

bool runsUnattended() {
    return unattended || runsWithoutDisplay();
}

bool runsWithoutDisplay() {
    // The cast gives null both without an application object and for one that is not a
    // QApplication; neither can show widgets.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return true;
    QString platform = QGuiApplication::platformName();
    return platform == "offscreen" || platform == "minimal";
}

DialogButton QtDialogService::ask(const DialogRequest& request) {
    // This must precede the QMessageBox, since constructing a widget without a QApplication aborts
    // the program.
    if (runsUnattended()) {
        std::fprintf(stderr, "%s: %s\n", labelOf(request.kind), request.text.c_str());
        return request.defaultButton;
    }
    QMessageBox box(iconOf(request.kind), QStringLiteral("Veltrane"),
                    QString::fromStdString(request.text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    for (DialogButton button : request.buttons)
        box.addButton(toQt(button));
    box.setDefaultButton(toQt(request.defaultButton));
    // exec returns the value of the standard button pressed, so the offered buttons are translated
    // again to find the match.
    int chosen = box.exec();
    for (DialogButton button : request.buttons) {
        if (chosen == toQt(button))
            return button;
    }
    // Closed by Escape or the window's close button: the cancelling answer.
    for (DialogButton button : {DialogButton::Cancel, DialogButton::No}) {
        // Cancel is looked for before No, so a box offering Yes, No and Cancel answers Cancel, and
        // only an offered button is returned.
        for (DialogButton offered : request.buttons)
            if (offered == button)
                return button;
    }
    // Without a match and without Cancel or No, the default is the remaining answer.
    return request.defaultButton;
}

} // namespace platform
