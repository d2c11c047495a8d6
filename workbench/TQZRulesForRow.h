#pragma once
// "Rules for Row": the conditions that lead to one statement and the entries
// that call its entry, as a read-only tree; a calling line expands once into
// the calling statement with its own rules. The viewer and the search window
// create it for a selected statement, show it modally and free it.

#include "RulesForRowModel.h"

#include <QDialog>

#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class TQZDataAccessInterface;
class TQZItem;

class TQZRulesForRow : public QDialog {
    Q_OBJECT
public:
    QTreeWidget* tvRulesForRow;
    std::vector<QIcon> imgIcons;

    // The item stays the caller's.
    TQZRulesForRow(QWidget* AOwner, const TQZItem& Item, TQZDataAccessInterface* DataAccess);
    ~TQZRulesForRow() override;

    workbench::RulesForRowModel& model() { return *m_model; }

public slots:
    void NodeExpanded(QTreeWidgetItem* Node);

private:
    void fill(QTreeWidgetItem* parent, workbench::RulesNode& node);
    void addChildren(QTreeWidgetItem* parent, workbench::RulesNode& node);

    std::unique_ptr<workbench::RulesForRowModel> m_model;
};
