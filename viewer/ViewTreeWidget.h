#pragma once
// The view's tree widget tvMain: an ordinary tree widget that reports a mouse
// press after its own handling of it (so an expand button has already expanded
// or collapsed its node, as the view's mouse rules expect) and a double click
// after its own toggle, and that shows its popup menu only while it has one.

#include <QTreeWidget>

#include <functional>

class QMenu;

class ViewTreeWidget : public QTreeWidget {
public:
    explicit ViewTreeWidget(QWidget* parent);

    QMenu* PopupMenu = nullptr; // none: no popup menu; the view owns the menu
    std::function<void(QMouseEvent*)> afterPress;
    std::function<void()> afterDoubleClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
