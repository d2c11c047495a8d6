#pragma once
// "Show Rows Around": the loaded rows around one statement in a read-only text
// box; PageUp and PageDown load ten statements more above or below. The viewer
// and the search window create it for a selected item, show it modally and
// free it.

#include "RowsAroundModel.h"

#include <QDialog>

#include <memory>

class QKeyEvent;
class QPlainTextEdit;
class TQZDataAccessInterface;
class TQZItem;

class TQZRowsAround : public QDialog {
    Q_OBJECT
public:
    QPlainTextEdit* mmoRows;

    // Fails with "ShowRowsAround: Can not show rows for this Item" for an item
    // without statement, entry and object; the item stays the caller's.
    TQZRowsAround(QWidget* AOwner, const TQZItem& Item, TQZDataAccessInterface* DataAccess);
    ~TQZRowsAround() override;

    // Key-up of the text box: virtual key 33 pages up, 34 down.
    void OnKeyUp(int Key);

    workbench::RowsAroundModel& model() { return *m_model; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLines();

    std::unique_ptr<workbench::RowsAroundModel> m_model;
};
