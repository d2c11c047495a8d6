// The view window's commands on its tree as a whole and on its selection: the
// Edit menu (copy, select all, clear selection, find), printing, the change
// and the count of the selection, and the two dialogs on selected nodes
// (dependent rows, item properties). The rules live in TreeCommands,
// TreePrint, DependentRows and ItemProperties; these handlers read the widgets,
// call them and show the result.

#include "TQZView.h"

#include "DependentRows.h"
#include "TQZChangeSelection.h"
#include "TQZDependentRows.h"
#include "TQZItemProperties.h"
#include "TreeCommands.h"
#include "TreePrint.h"
#include "ViewTreeWidget.h"

#include <core/FindDialog.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/DialogService.h>
#include <platform/Exception.h>
#include <platform/WaitCursor.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

using viewer::ViewNode;

namespace {

// The places of a printout are in units of 1/600 inch, as on a common printer.
constexpr int kPrintResolution = 600;

} // namespace

void TQZView::showModal(QDialog& dialog) {
    if (runModal)
        runModal(dialog);
    else
        dialog.exec();
}

void TQZView::Edit1Click(QObject* /*Sender*/) {
    const bool any = !m_tree.selection().empty();
    Copy1->setEnabled(any);
    ClearSelection1->setEnabled(any);
    SelectAll1->setEnabled(true);
    Find1->setEnabled(true);
}

void TQZView::Copy1Click(QObject* /*Sender*/) {
    tvMain->setFocus();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    const std::string text = viewer::copyText(m_tree);
    if (!text.empty())
        clipboard->setText(QString::fromStdString(text));
}

void TQZView::SelectAll1Click(QObject* /*Sender*/) {
    viewer::selectAll(m_tree);
    m_mirror->showSelection();
    if (!m_tree.empty())
        btnQuery->setFocus();
}

void TQZView::ClearSelection1Click(QObject* /*Sender*/) {
    m_tree.clearSelection();
    m_mirror->showSelection();
}

void TQZView::Find1Click(QObject* /*Sender*/) {
    tvMain->setFocus();
    // Owned by the window and freed with it; every opening makes another one.
    auto* dialog = new core::FindDialog(this);
    dialog->onFind = [this, dialog] { runHandler([&] { FindDialog1Find(dialog); }); };
    dialog->onClose = [this, dialog] { runHandler([&] { FindDialog1Close(dialog); }); };
    FindNode = m_tree.selection().size() == 1 ? m_tree.selection().front()->Serial : 0;
    dialog->show();
}

void TQZView::FindDialog1Find(QObject* Sender) {
    const auto* dialog = qobject_cast<const core::FindDialog*>(Sender);
    if (dialog == nullptr)
        return;
    // A node gone with a refresh or an expansion is not where the search goes on.
    ViewNode* hit = viewer::findNode(m_tree, m_tree.find(FindNode),
                                     {dialog->text(), dialog->down(), dialog->matchCase()});
    if (hit == nullptr) {
        platform::dialogs().showMessage("Text not found");
        return;
    }
    m_tree.clearSelection();
    m_tree.select(*hit);
    FindNode = hit->Serial;
    m_mirror->showSelection();
    if (QTreeWidgetItem* item = m_mirror->itemOf(*hit))
        tvMain->scrollToItem(item);
}

void TQZView::ChangeSelectedItems1Click(QObject* /*Sender*/) {
    TQZChangeSelection dialog(this);
    dialog.move(x() + 200, y() + 200);
    showModal(dialog);
    // The change is made however the dialog was closed.
    viewer::changeSelection(m_tree, dialog.edtItemText->text().toStdString(),
                            dialog.cbChangeType->currentIndex() == 1);
    m_mirror->showSelection();
}

void TQZView::CountSelectedItems1Click(QObject* /*Sender*/) {
    platform::dialogs().showMessage(viewer::countText(m_tree.selection().size()));
}

void TQZView::Print1Click(QObject* /*Sender*/) {
    QPrinter& target = printer();
    const bool chosen = choosePrint ? choosePrint(target)
                                    : QPrintDialog(&target, this).exec() == QDialog::Accepted;
    if (!chosen)
        return;
    platform::WaitCursor hourglass;
    target.setPageOrientation(QPageLayout::Portrait);
    target.setResolution(kPrintResolution);
    target.setDocName(QString::fromStdString(WindowName));
    QPainter painter;
    if (!painter.begin(&target))
        throw platform::Exception("The printer could not start the document");
    viewer::drawPrint(viewer::planPrint(m_tree, WindowName, target.height()), target, painter);
    if (!painter.end())
        throw platform::Exception("The printer could not finish the document");
}

void TQZView::ShowDependentRows1Click(QObject* /*Sender*/) {
    const std::vector<ViewNode*>& selection = m_tree.selection();
    if (selection.size() != 2)
        return;
    // The parent of the other is the upper node, whichever was selected first.
    ViewNode* upper = selection[0]->Parent == selection[1] ? selection[1] : selection[0];
    ViewNode* lower = upper == selection[0] ? selection[1] : selection[0];
    const std::optional<TQZItem> upperItem = viewer::nodeItem(*upper);
    const std::optional<TQZItem> lowerItem = viewer::nodeItem(*lower);
    if (lower->Parent != upper || !upperItem || !lowerItem)
        return;
    const bool bottomUp = !rbTopDown->isChecked();
    viewer::DependentRowsResult rows;
    {
        platform::WaitCursor hourglass;
        viewer::DependentRows reading(connection(), Handles);
        rows = reading.collect(*upperItem, *lowerItem, bottomUp,
                               cbViewBy->currentText().toStdString(),
                               [&]() -> const std::vector<TDependencyRecord>& {
                                   GetDependencies(*upperItem, bottomUp ? 1 : 0, false, upper->Icon,
                                                   upper->Parent);
                                   return Dependencies;
                               });
    }
    if (!rows.message.empty()) {
        platform::dialogs().showMessage(rows.message);
        return;
    }
    TQZDependentRows window(this);
    for (const std::string& line : rows.lines)
        window.AddRow(line);
    showModal(window);
}

void TQZView::Properties2Click(QObject* /*Sender*/) {
    const std::optional<TQZItem> item = firstSelectedItem();
    if (!item)
        return;
    std::unique_ptr<TQZItemProperties> dialog;
    {
        platform::WaitCursor hourglass;
        dialog = std::make_unique<TQZItemProperties>(this, *item, DataAccess);
    }
    if (dialog->Unsupported)
        return;
    showModal(*dialog);
    if (dialog->Saved)
        RefreshContent(DataAccess, nullptr, "");
}
