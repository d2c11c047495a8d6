#pragma once
// The small pieces the dialogs of this folder are built from: component names,
// bold captions, the one way a handler's failure is shown, the end of a close
// that a close query answered, and the source database a dialog starts on.

#include <QFont>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCloseEvent;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QWidget;

class TQZBaseFunctionsInterface;
class TQZDataAccessInterface;

namespace platform {
class MemoryTable;
}

namespace workbench {

inline QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

inline QFont bold(QFont font) {
    font.setBold(true);
    return font;
}

// Tests and the engine find components by their object name.
template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// The widget named, in bold, at a fixed place on its parent.
template <class Widget> Widget* boldAt(Widget* widget, const char* name, QRect where) {
    widget->setObjectName(name);
    widget->setFont(bold(widget->font()));
    widget->setGeometry(where);
    return widget;
}

QLabel* boldLabel(const char* name, const QString& caption, QWidget* parent, QRect where);

// The read-only memo that fills a dialog with rows of source: no wrapping,
// both scroll bars always shown, laid out over the whole dialog.
QPlainTextEdit* rowsMemo(const char* name, QDialog* dialog);

// Only the group's caption is bold: its controls say so explicitly, since they
// would take the group's font. For a group whose controls are all made.
void boldCaption(QGroupBox* group);

// No exception may cross into Qt's event loop: a failure is shown as an error
// and the handler ends there.
void runGuarded(const std::function<void()>& handler);

// The names in their order, the first one current, without signalling a choice.
void showNames(QListWidget* list, const std::vector<std::string>& names);

// A refused close leaves the dialog open; otherwise it ends as rejected.
void finishClose(QDialog& dialog, QCloseEvent* event, bool canClose);

// The name that takes the first entry of a dialog's source-database list: the
// owner's database, or without one the first row of DataBases marked default,
// which is the database the engine connects for an empty name. A dialog shows
// the database it works on by name; empty only when no row is marked default.
std::string firstDatabase(const platform::MemoryTable& DataBases, const std::string& OwnerDatabase);

// Connects the source database the list shows, after giving back DataAccess,
// and lets Bind read the new object's handles (they are valid only for the
// object that gave them). A failure is told, leaves DataAccess empty, runs
// AfterFailure and goes back once, without a second message, to the entry
// LastIndex names; LastIndex follows every connection that succeeds.
// FallingBack is true while that return runs.
void connectShownDatabase(TQZBaseFunctionsInterface& Engine, QComboBox& List,
                          TQZDataAccessInterface*& DataAccess, std::int32_t& LastIndex,
                          bool& FallingBack, const std::function<void()>& Bind,
                          const std::function<void()>& AfterFailure = {});

} // namespace workbench
