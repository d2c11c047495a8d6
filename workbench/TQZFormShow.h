#pragma once
// The form viewer: a loaded screen map redrawn as the screen it describes, one
// read-only field for every field and literal, placed by line and column. The
// words of the object go to the builder of its language; any other language
// shows one line saying it is not supported. Escape closes the window.

#include "ScreenMapBuilders.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QScrollArea;
class TQZDataAccessInterface;
class TQZItem;

namespace core {
class DataSet;
}

class TQZFormShow : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kUnsupported = "FormViewer does not support this objects Language";

    // Of the item only the file and object are used. Note the order: the data
    // access comes before the item.
    TQZFormShow(QWidget* AOwner, TQZDataAccessInterface* DataAccess, const TQZItem& Item);

    // Escape (27) closes the window; every other key is left alone.
    void OnKeyDown(int Key);

    void VAG45_BuildForm(core::DataSet& Words, TQZDataAccessInterface& DataAccess,
                         const TQZItem& Item);
    void BMS_BuildForm(core::DataSet& Words, TQZDataAccessInterface& DataAccess,
                       const TQZItem& Item);
    void FMT_BuildForm(core::DataSet& Words, TQZDataAccessInterface& DataAccess,
                       const TQZItem& Item);
    void NAT_BuildForm(core::DataSet& Words, TQZDataAccessInterface& DataAccess,
                       const TQZItem& Item);

    // The fields on the window, in the order they were made.
    const std::vector<QLineEdit*>& fields() const { return m_fields; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(const std::vector<workbench::MapField>& Fields);
    QLineEdit* addField();

    QScrollArea* m_scroll;
    QWidget* m_canvas;
    std::vector<QLineEdit*> m_fields;
};
