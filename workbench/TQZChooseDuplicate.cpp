/*
 * Shows two parallel lists and keeps their selected lines at the same position. A mouse press or
 * click in either list runs keepInStep with that list as the source and the other as the target; a
 * double click or OK accepts the dialog. The choice is read from the object list, so one made in
 * the file list counts only because it is copied across. The lists must be filled with matching
 * lines in the same order.
 */
#include "TQZChooseDuplicate.h"

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <functional>

namespace {

// A list box that reports every mouse button press once the list has handled
// it, so the selection the press made is already there.
class PressReportingList : public QListWidget {
public:
    PressReportingList(QWidget* parent, std::function<void()> pressed)
        : QListWidget(parent), m_pressed(std::move(pressed)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        QListWidget::mousePressEvent(event);
        m_pressed();
    }

private:
    std::function<void()> m_pressed;
};

} // namespace

TQZChooseDuplicate::TQZChooseDuplicate(QWidget* AOwner) : QDialog(AOwner) {
    setWindowTitle("Duplicate Object Names");
    setFont(QFont("MS Sans Serif", 8));
    setFixedSize(969, 160);

    lblChoose = new QLabel("More than one Object match this Name, choose one:", this);
    lblChoose->setObjectName("lblChoose");
    QFont bold = lblChoose->font();
    bold.setBold(true);
    lblChoose->setFont(bold);
    lblChoose->setGeometry(8, 8, 600, 16);

    // The callback runs on a later press, after both list members have been assigned, so the
    // handler may use them.
    lbChooseObject = new PressReportingList(this, [this] { lbChooseObjectMouseDown(); });
    lbChooseObject->setObjectName("lbChooseObject");
    lbChooseObject->setGeometry(8, 28, 266, 97);
    lbChooseFileName = new PressReportingList(this, [this] { lbChooseFileNameMouseDown(); });
    lbChooseFileName->setObjectName("lbChooseFileName");
    // The left list spans 8 to 274, so this one starts at 274 and the two touch; it ends at 963,
    // within the fixed width of 969.
    lbChooseFileName->setGeometry(274, 28, 689, 97);
    for (QListWidget* list : {lbChooseObject, lbChooseFileName})
        list->setSelectionMode(QAbstractItemView::SingleSelection);

    cbOK = new QPushButton("OK", this);
    cbOK->setObjectName("cbOK");
    cbOK->setDefault(true);
    cbOK->setGeometry(447, 131, 75, 25);

    connect(lbChooseObject, &QListWidget::itemClicked, this,
            &TQZChooseDuplicate::lbChooseObjectClick);
    connect(lbChooseFileName, &QListWidget::itemClicked, this,
            &TQZChooseDuplicate::lbChooseFileNameClick);
    connect(lbChooseObject, &QListWidget::itemDoubleClicked, this,
            &TQZChooseDuplicate::lbChooseObjectDblClick);
    connect(lbChooseFileName, &QListWidget::itemDoubleClicked, this,
            &TQZChooseDuplicate::lbChooseFileNameDblClick);
    connect(cbOK, &QPushButton::clicked, this, &TQZChooseDuplicate::cbOKClick);
}

int TQZChooseDuplicate::chosenLine() const {
    for (int i = 0; i < lbChooseObject->count(); ++i)
        if (lbChooseObject->item(i)->isSelected())
            return i;
    return -1;
}

void TQZChooseDuplicate::keepInStep(const QListWidget& From, QListWidget& To) {
    for (int i = 0; i < From.count(); ++i) {
        if (!From.item(i)->isSelected())
            continue;
        // With row 2 selected in From, row 2 is selected in To and its old selection cleared. A
        // shorter To is left alone, and a line already selected is not set again. setCurrentRow
        // does not emit itemClicked, so the two lists do not keep calling each other.
        if (i < To.count() && !To.item(i)->isSelected())
            To.setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
        return;
    }
}

void TQZChooseDuplicate::lbChooseObjectClick() {
    keepInStep(*lbChooseObject, *lbChooseFileName);
}

void TQZChooseDuplicate::lbChooseObjectMouseDown() {
    keepInStep(*lbChooseObject, *lbChooseFileName);
}

void TQZChooseDuplicate::lbChooseFileNameClick() {
    keepInStep(*lbChooseFileName, *lbChooseObject);
}

void TQZChooseDuplicate::lbChooseFileNameMouseDown() {
    keepInStep(*lbChooseFileName, *lbChooseObject);
}

void TQZChooseDuplicate::lbChooseObjectDblClick() {
    accept();
}

void TQZChooseDuplicate::lbChooseFileNameDblClick() {
    accept();
}

void TQZChooseDuplicate::cbOKClick() {
    accept();
}
