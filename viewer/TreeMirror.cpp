/*
 * Builds widget items from the tree's nodes and keeps a map from each node's Serial to the node
 * and its item. Going from node to item and from item to node both use that map, so every step
 * that makes or deletes items has to update it in the same call. Items are built detached, added
 * to the widget together and only then expanded and selected. Signals are blocked while the mirror
 * rebuilds or selects, so such changes do not come back as user events.
 */
#include "TreeMirror.h"

#include "CrudState.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace viewer {

namespace {

constexpr int kNodeRole = Qt::UserRole;
constexpr int kStateRole = Qt::UserRole + 1;
constexpr int kStateWidth = 18; // a 16 pixel picture and a gap

// A null item gives 0, as does an item without the role, because an empty QVariant converts to 0.
std::uint64_t serialOfItem(const QTreeWidgetItem* item) {
    return item == nullptr ? 0 : item->data(0, kNodeRole).value<quint64>();
}

// Draws the state picture of a node left of its icon: the widget has only one
// picture per item.
class StateDelegate : public QStyledItemDelegate {
public:
    // The delegate keeps a reference to the picture list, which must therefore outlive the
    // widget's use of it.
    StateDelegate(QObject* parent, const std::vector<QIcon>& states)
        : QStyledItemDelegate(parent), m_states(states) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int picture = statePictureOf(index.data(kStateRole).toInt());
        if (picture < 0 || picture >= static_cast<int>(m_states.size())) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // Centres the 16 pixel picture in the row: a row 20 pixels high leaves 2 above it.
        const QRect place(option.rect.left(), option.rect.top() + (option.rect.height() - 16) / 2,
                          16, 16);
        m_states[static_cast<std::size_t>(picture)].paint(painter, place);
        // The rest of the item is drawn by the base class in a rectangle that begins 18 pixels
        // further right, so icon and caption do not cover the picture.
        QStyleOptionViewItem rest(option);
        rest.rect.adjust(kStateWidth, 0, 0, 0);
        QStyledItemDelegate::paint(painter, rest, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Must widen the item by the same amount that paint shifts it, or the end of the caption
        // would be cut.
        if (statePictureOf(index.data(kStateRole).toInt()) >= 0)
            size.rwidth() += kStateWidth;
        return size;
    }

private:
    const std::vector<QIcon>& m_states;
};

} // namespace

TreeMirror::TreeMirror(QTreeWidget& widget, ViewTree& tree, const std::vector<QIcon>& icons,
                       const std::vector<QIcon>& states)
    : m_widget(widget), m_tree(tree), m_icons(icons) {
    // A view does not take ownership of its delegate; the widget deletes this one as its parent.
    m_widget.setItemDelegate(new StateDelegate(&m_widget, states));
}

TreeMirror::~TreeMirror() = default;

// Builds the whole subtree bottom up and registers every node in it. The item is not in the widget
// yet, so expansion cannot be set here and is left to applyExpansion.
QTreeWidgetItem* TreeMirror::makeItem(ViewNode& node) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(node.Caption));
    if (node.Icon >= 0 && node.Icon < static_cast<std::int32_t>(m_icons.size()))
        item->setIcon(0, m_icons[static_cast<std::size_t>(node.Icon)]);
    item->setData(0, kNodeRole, QVariant::fromValue(quint64{node.Serial}));
    if (node.StateIndex >= 0)
        item->setData(0, kStateRole, node.StateIndex);
    m_items[node.Serial] = {&node, item};
    if (!node.Children.empty()) {
        QList<QTreeWidgetItem*> children;
        children.reserve(static_cast<qsizetype>(node.Children.size()));
        for (const auto& child : node.Children)
            children.append(makeItem(*child));
        item->addChildren(children);
    }
    return item;
}

// Finds the entries through the items and not through the nodes, which may have gone already. It
// needs the item's children, so it has to run before the item is deleted.
void TreeMirror::forget(QTreeWidgetItem* item) {
    m_items.erase(serialOfItem(item));
    for (int i = 0; i < item->childCount(); ++i)
        forget(item->child(i));
}

// Expects the node's whole subtree to be registered, since at throws for an unknown Serial. New
// items start collapsed, so collapsed nodes need no call.
void TreeMirror::applyExpansion(const ViewNode& node) {
    if (node.Expanded && !node.Children.empty())
        m_items.at(node.Serial).item->setExpanded(true);
    for (const auto& child : node.Children)
        applyExpansion(*child);
}

void TreeMirror::rebuild() {
    const QSignalBlocker quiet(&m_widget);
    m_widget.setUpdatesEnabled(false);
    m_widget.clear();
    m_items.clear();
    QList<QTreeWidgetItem*> roots;
    roots.reserve(static_cast<qsizetype>(m_tree.roots().size()));
    for (const auto& root : m_tree.roots())
        roots.append(makeItem(*root));
    m_widget.addTopLevelItems(roots);
    for (const auto& root : m_tree.roots())
        applyExpansion(*root);
    m_widget.setUpdatesEnabled(true);
    // The blocker above is still in force here, and the one in showSelection restores that blocked
    // state, so during a rebuild afterSelectionShown runs with the widget's signals blocked.
    showSelection();
}

void TreeMirror::clear() {
    const QSignalBlocker quiet(&m_widget);
    m_widget.clear();
    // The widget has just deleted its items; entries left in the map would point to them.
    m_items.clear();
}

void TreeMirror::refreshChildren(const ViewNode& node) {
    QTreeWidgetItem* item = itemOf(node);
    if (item == nullptr)
        return;
    const QSignalBlocker quiet(&m_widget);
    // The old entries go before makeItem registers the new ones: a child that is still there keeps
    // its Serial, and forgetting it later would erase its new entry.
    for (QTreeWidgetItem* child : item->takeChildren()) {
        forget(child);
        delete child;
    }
    QList<QTreeWidgetItem*> children;
    for (const auto& child : node.Children)
        children.append(makeItem(*child));
    item->addChildren(children);
    // Restores expansion below the node, but not the node's own. The new items are unselected
    // until showSelection runs.
    for (const auto& child : node.Children)
        applyExpansion(*child);
}

void TreeMirror::refreshNode(const ViewNode& node) {
    QTreeWidgetItem* item = itemOf(node);
    if (item == nullptr)
        return;
    item->setText(0, QString::fromStdString(node.Caption));
    if (node.Icon >= 0 && node.Icon < static_cast<std::int32_t>(m_icons.size()))
        item->setIcon(0, m_icons[static_cast<std::size_t>(node.Icon)]);
    // An empty QVariant removes a state set earlier; makeItem can leave the role out because its
    // item is new.
    item->setData(0, kStateRole, node.StateIndex >= 0 ? QVariant(node.StateIndex) : QVariant());
}

void TreeMirror::showSelection() {
    {
        // The inner block ends before the callback, so a direct call runs afterSelectionShown with
        // signals back in the state the caller had.
        const QSignalBlocker quiet(&m_widget);
        m_widget.clearSelection();
        for (ViewNode* node : m_tree.selection())
            if (QTreeWidgetItem* item = itemOf(*node))
                item->setSelected(true);
    }
    if (afterSelectionShown)
        afterSelectionShown();
}

void TreeMirror::setExpanded(const ViewNode& node, bool expanded) {
    if (QTreeWidgetItem* item = itemOf(node))
        item->setExpanded(expanded);
}

QTreeWidgetItem* TreeMirror::itemOf(const ViewNode& node) const {
    auto found = m_items.find(node.Serial);
    return found == m_items.end() ? nullptr : found->second.item;
}

ViewNode* TreeMirror::nodeOf(const QTreeWidgetItem* item) const {
    auto found = m_items.find(serialOfItem(item));
    return found == m_items.end() ? nullptr : found->second.node;
}

} // namespace viewer
