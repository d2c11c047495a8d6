#include "ViewTreeWidget.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

ViewTreeWidget::ViewTreeWidget(QWidget* parent) : QTreeWidget(parent) {}

void ViewTreeWidget::mousePressEvent(QMouseEvent* event) {
    // A right press leaves the selection to the popup's opening, so a message
    // node is never selected and a press inside the selection keeps it.
    if (event->button() != Qt::RightButton)
        QTreeWidget::mousePressEvent(event);
    if (afterPress)
        afterPress(event);
}

void ViewTreeWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    if (afterDoubleClick)
        afterDoubleClick();
}

void ViewTreeWidget::contextMenuEvent(QContextMenuEvent* event) {
    if (PopupMenu != nullptr)
        PopupMenu->popup(event->globalPos());
}
