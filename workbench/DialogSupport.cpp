/*
 * Builds and fills widgets for dialogs, ends their closes and switches the source database they
 * read from. The switch keeps its state in the caller's variables: DataAccess, LastIndex and
 * FallingBack are passed by reference, so nothing is remembered here between calls. Failures
 * become messages at two levels: runGuarded wraps a whole handler, while connectShownDatabase
 * catches around the connect and the bind, then calls itself once to return to the entry that last
 * worked.
 */
#include "DialogSupport.h"

#include <core/TQZBaseFunctionsInterface.h>
#include <core/TQZDataAccessInterface.h>
#include <platform/DialogService.h>
#include <platform/Exception.h>
#include <platform/MemoryTable.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace workbench {

QLabel* boldLabel(const char* name, const QString& caption, QWidget* parent, QRect where) {
    return boldAt(new QLabel(caption, parent), name, where);
}

QPlainTextEdit* rowsMemo(const char* name, QDialog* dialog) {
    auto* memo = new QPlainTextEdit(dialog);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo);
    return memo;
}

void boldCaption(QGroupBox* group) {
    QFont font = group->parentWidget()->font();
    group->setFont(bold(font));
    font.setBold(false);
    // findChildren goes down through every level, so controls inside inner panels get the plain
    // font as well.
    for (QWidget* child : group->findChildren<QWidget*>())
        child->setFont(font);
}

void runGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        // The text comes from the exception in flight, so this call has to stay inside the catch
        // block.
        platform::dialogs().showMessage(platform::currentExceptionText(),
                                        platform::DialogKind::Error);
    }
}

void showNames(QListWidget* list, const std::vector<std::string>& names) {
    // Blocks the list until return, so a caller that needs the first entry handled as a choice
    // must do that itself. Names are appended: the list is not cleared here.
    QSignalBlocker quiet(list);
    for (const std::string& name : names)
        list->addItem(qt(name));
    list->setCurrentRow(list->count() > 0 ? 0 : -1);
}

void finishClose(QDialog& dialog, QCloseEvent* event, bool canClose) {
    if (!canClose) {
        event->ignore();
        return;
    }
    event->accept();
    // Accepting the event only lets the window close; done sets the result that exec returns.
    dialog.done(QDialog::Rejected);
}

std::string firstDatabase(const platform::MemoryTable& DataBases,
                          const std::string& OwnerDatabase) {
    if (!OwnerDatabase.empty())
        return OwnerDatabase;
    std::string name;
    // Every row counts, whatever look-up filtered the store before.
    DataBases.forEachRow([&](const platform::MemoryTable::RowView& row) {
        if (row.value("QZ_DBDEFAULT").toBool())
            name = row.value("QZ_DBNAME").toString();
        // The name stays empty until a default row gives one, and false then ends the walk: with
        // rows 2 and 5 marked default, row 2 wins.
        return name.empty();
    });
    return name;
}

void connectShownDatabase(TQZBaseFunctionsInterface& Engine, QComboBox& List,
                          TQZDataAccessInterface*& DataAccess, std::int32_t& LastIndex,
                          bool& FallingBack, const std::function<void()>& Bind,
                          const std::function<void()>& AfterFailure) {
    if (DataAccess != nullptr) {
        TQZDataAccessInterface* previous = DataAccess;
        // Cleared before the disconnect, so a throw from it can't leave the dialog holding the
        // object it was giving back.
        DataAccess = nullptr;
        previous->DisConnect(true, false);
    }
    const std::string name = List.currentText().toStdString();
    try {
        DataAccess = Engine.ConnectDB(name, false);
        Bind();
        // Moves only after Bind has returned too: a connection whose handles could not be read
        // counts as failed.
        LastIndex = List.currentIndex();
    } catch (...) {
        // The return to the previous database fails quietly: its own failure was told.
        if (!FallingBack)
            platform::dialogs().showMessage("Connection to DataBase " + name +
                                            " failed: " + platform::currentExceptionText());
        // Set at this point only when the connect worked and Bind threw. An error while giving it
        // back is dropped, so that the clean-up and the return below still run.
        if (DataAccess != nullptr) {
            try {
                DataAccess->DisConnect(true, false);
            } catch (...) {
            }
        }
        // Nothing may be added to or read from a database that is not connected.
        DataAccess = nullptr;
        if (AfterFailure)
            AfterFailure();
        // With entry 0 connected and entry 3 failing, the list goes back to 0 and 0 is connected
        // again. If that fails as well, the index equals LastIndex and FallingBack is set, so
        // there is no third try.
        if (List.currentIndex() != LastIndex && !FallingBack) {
            List.setCurrentIndex(LastIndex);
            FallingBack = true;
            connectShownDatabase(Engine, List, DataAccess, LastIndex, FallingBack, Bind,
                                 AfterFailure);
            FallingBack = false;
        }
    }
}

} // namespace workbench
