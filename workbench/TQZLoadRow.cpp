#include "TQZLoadRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

QComboBox* comboBox(const char* name, const QStringList& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    // Typed text is taken as well as the list's items.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    box->setCurrentIndex(-1);
    return box;
}

QLabel* label(const char* name, const QString& text, QWidget* parent) {
    auto* shown = new QLabel(text, parent);
    shown->setObjectName(name);
    return shown;
}

} // namespace

TQZLoadRow::TQZLoadRow(QWidget* Owner) : QFrame(Owner) {
    setFixedSize(649, 54);
    tbLoadFrom = new QLineEdit(this);
    tbLoadFrom->setObjectName("tbLoadFrom");
    tbLoadFrom->setGeometry(0, 2, 578, 21);
    tbLoadFrom->setReadOnly(true);
    cbDelete = new QCheckBox("Delete", this);
    cbDelete->setObjectName("cbDelete");
    cbDelete->setGeometry(584, 4, 62, 17);

    Label1 = label("Label1", "Systems Name:", this);
    cbSystemName = comboBox("cbSystemName", {"MySysName"}, this);
    QFont bold = cbSystemName->font();
    bold.setBold(true);
    cbSystemName->setFont(bold);
    cbSystemName->setMaxVisibleItems(9);
    Label2 = label("Label2", "Computers Type and Location:", this);
    cbComputerType =
        comboBox("cbComputerType", {"Client", "Server", "WorkStation", "MainFrame"}, this);
    lblAt = label("lblAt", "@", this);
    QFont at = lblAt->font();
    at.setPointSize(12);
    at.setBold(true);
    lblAt->setFont(at);
    cbComputerLocation = comboBox("cbComputerLocation", {"MyCompany"}, this);
    Label3 = label("Label3", "Applications Name:", this);
    cbApplicationName = comboBox("cbApplicationName", {"MyAppName"}, this);

    // The second line: each label as wide as its text in the font in use, the
    // four boxes sharing what is left of the row's width.
    QLabel* const labels[] = {Label1, Label2, lblAt, Label3};
    int labelsWidth = 0;
    for (QLabel* shown : labels)
        labelsWidth += shown->fontMetrics().horizontalAdvance(shown->text()) + 4;
    const int boxWidth = std::max(40, (width() - labelsWidth) / 4);
    int x = 0;
    auto place = [&x](QWidget* control, int controlWidth, int top, int controlHeight) {
        control->setGeometry(x, top, controlWidth, controlHeight);
        x += controlWidth;
    };
    auto placeLabel = [&](QLabel* shown) {
        place(shown, shown->fontMetrics().horizontalAdvance(shown->text()) + 4, 28, 21);
    };
    placeLabel(Label1);
    place(cbSystemName, boxWidth, 28, 21);
    placeLabel(Label2);
    place(cbComputerType, boxWidth, 28, 21);
    placeLabel(lblAt);
    place(cbComputerLocation, boxWidth, 28, 21);
    placeLabel(Label3);
    place(cbApplicationName, boxWidth, 28, 21);
}
