/*
 * Shows the nodes of a RulesForRowModel as a tree. The constructor builds the model and copies its
 * nodes into tree lines through fill and addChildren, which call each other down to the leaves.
 * Each line made this way carries a pointer to its model node; when the user expands a line,
 * NodeExpanded hands that node to the model and rebuilds the children if the model says they
 * changed.
 */
#include "TQZRulesForRow.h"

#include <core/TQZFormInterface.h>
#include <core/TQZItem.h>

#include <platform/DialogService.h>
#include <platform/Exception.h>
#include <platform/WaitCursor.h>

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The model line a tree line shows.
constexpr int kNodeRole = Qt::UserRole + 1;

// Gives null for an item that carries no node, because an empty variant converts to a null
// pointer.
workbench::RulesNode* nodeOf(QTreeWidgetItem* item) {
    return static_cast<workbench::RulesNode*>(item->data(0, kNodeRole).value<void*>());
}
} // namespace

TQZRulesForRow::TQZRulesForRow(QWidget* AOwner, const TQZItem& Item,
                               TQZDataAccessInterface* DataAccess)
    : QDialog(AOwner) {
    if (DataAccess == nullptr)
        throw platform::Exception("TQZRulesForRow.Create: no source database");
    setWindowTitle("Rules for Row");
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(QFont("MS Sans Serif", 8));
    resize(697, 477);
    tvRulesForRow = new QTreeWidget(this);
    tvRulesForRow->setObjectName("tvRulesForRow");
    tvRulesForRow->setHeaderHidden(true);
    tvRulesForRow->setIndentation(19);
    tvRulesForRow->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvRulesForRow->setIconSize(QSize(16, 16));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tvRulesForRow);
    // Loaded before the tree is filled, because fill takes its pictures from this list.
    imgIcons = TQZFormInterface::ItemIcons();

    m_model = std::make_unique<workbench::RulesForRowModel>(Item, *DataAccess);
    addChildren(tvRulesForRow->invisibleRootItem(), m_model->root());
    // Only top-level lines are compared with the model's selected node, by address and not by
    // text.
    for (int i = 0; i < tvRulesForRow->topLevelItemCount(); ++i)
        if (nodeOf(tvRulesForRow->topLevelItem(i)) == m_model->selected())
            tvRulesForRow->setCurrentItem(tvRulesForRow->topLevelItem(i));
    // Connected last, so filling the tree and setting the current line cannot trigger an
    // expansion.
    connect(tvRulesForRow, &QTreeWidget::itemExpanded, this, &TQZRulesForRow::NodeExpanded);
}

TQZRulesForRow::~TQZRulesForRow() = default;

void TQZRulesForRow::fill(QTreeWidgetItem* item, workbench::RulesNode& node) {
    item->setText(0, QString::fromStdString(node.text));
    // A bare pointer into the model: it is valid only as long as the model keeps that node at the
    // same address.
    item->setData(0, kNodeRole, QVariant::fromValue(static_cast<void*>(&node)));
    // A picture number of -1, or one equal to the list's size, is out of range and leaves the line
    // without an icon.
    if (node.picture >= 0 && node.picture < static_cast<int>(imgIcons.size()))
        item->setIcon(0, imgIcons[static_cast<std::size_t>(node.picture)]);
    addChildren(item, node);
}

void TQZRulesForRow::addChildren(QTreeWidgetItem* parent, workbench::RulesNode& node) {
    for (const auto& child : node.children)
        fill(new QTreeWidgetItem(parent), *child);
}

void TQZRulesForRow::NodeExpanded(QTreeWidgetItem* Node) {
    workbench::RulesNode* node = nodeOf(Node);
    if (node == nullptr)
        return;
    try {
        platform::WaitCursor hourglass;
        // False means there is nothing new to show, and the existing lines stay.
        if (!m_model->NodeExpanded(*node))
            return;
        // Keeps the tree from emitting its own signals while the child lines are being replaced.
        const QSignalBlocker quiet(tvRulesForRow);
        // takeChildren only detaches the lines, so they have to be deleted here.
        qDeleteAll(Node->takeChildren());
        addChildren(Node, *node);
    } catch (const std::exception& failure) {
        platform::dialogs().showMessage(failure.what(), platform::DialogKind::Error);
    }
}
