#pragma once
// The modal root-item filter dialog of a view: a column of criterion rows
// (TQZQueryRow frames in a scrolling area) with Apply, Clear, Cancel and Case
// sensitive. The rows' logic and what Apply leaves behind live in a
// viewer::FilterRows; the frames mirror it, and what the user picks, types or
// checks in a frame goes into it. The view creates one dialog per connection,
// with itself as parent so that the dialog centres on it, and frees it. The
// data-access object is the view's: the dialog only takes its handles and
// never gives up a use of it.

#include "FilterRows.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QScrollArea;
class TQZDataAccessInterface;
class TQZQueryRow;

class TQZFilter : public QDialog {
    Q_OBJECT
public:
    QGroupBox* gbWhere;
    QCheckBox* cbCaseSensitive;
    QPushButton* cbClear;
    QPushButton* cbApply;
    QPushButton* cbCancel;
    QScrollArea* frWhere;           // the row area
    std::vector<TQZQueryRow*> Rows; // top to bottom; row i has RowIndex i

    TQZFilter(QWidget* Owner, TQZDataAccessInterface* DataAccess);

    // The filter last applied, one part per row.
    TQZWhereClause& WhereClause() { return m_rows.WhereClause; }
    const TQZWhereClause& WhereClause() const { return m_rows.WhereClause; }
    // '', "Cleared" or "Changed": what the last opening decided.
    const std::string& FilterResult() const { return m_rows.FilterResult; }
    bool CaseSensitive() const { return m_rows.CaseSensitive; }
    const std::string& FilterLevel() const { return m_rows.FilterLevel; }
    const viewer::FilterRows& rows() const { return m_rows; }

    void InitFilter(const std::string& Level);
    // Positions in the full lists (-1 none); Join 1 And, 2 Or on the row above.
    void AddFilterRow(std::int32_t Attribute, std::int32_t Operator, const std::string& Value,
                      std::int32_t Join);
    TQZQueryRow* GetQueryRow(std::int32_t Index) const { return Rows.at(Index); }
    // Shows what the last row lacks and focuses it; true when it is complete.
    bool CheckFilterRow();
    void CheckBrackets();

    // True when the rows were applied (or cleared) and the dialog closed; a
    // refused Apply shows why, stays open and keeps the filter last applied.
    bool cbApplyClick(QObject* Sender);
    void cbClearClick(QObject* Sender);
    void cbCancelClick(QObject* Sender);
    void cbCaseSensitiveClick(QObject* Sender);
    void RadioButtonClicked(QObject* Sender);
    void AttributeClicked(QObject* Sender);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    // Makes the frames show the rows, without running their handlers.
    void showRows();
    TQZQueryRow* addFrame();
    void refuse(const viewer::RowCheck& check);
    std::int32_t rowOf(const QObject* control) const;

    TQZDataAccessInterface* DataAccess; // the view's; borrowed
    viewer::FilterHandles m_handles;
    viewer::FilterRows m_rows;
    QWidget* m_rowArea;     // inside frWhere
    bool m_showing = false; // showRows is setting the frames
};
