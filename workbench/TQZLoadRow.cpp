#include "TQZLoadRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionComboBox>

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

// The width a box needs to show Text whole, frame and arrow included.
int boxWidthFor(const QComboBox* box, const QString& text) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    const QSize content(box->fontMetrics().horizontalAdvance(text), box->fontMetrics().height());
    return box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, box).width();
}

// Room beside a list's longest entry for its scroll bar and margins.
constexpr int kListExtra = 24;

} // namespace

TQZLoadRow::TQZLoadRow(QWidget* Owner) : QFrame(Owner) {
    setFixedSize(kLineWidth, 54);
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

    fitBoxes();
}

void TQZLoadRow::fitBoxes() {
    QComboBox* const boxes[] = {cbSystemName, cbComputerType, cbComputerLocation,
                                cbApplicationName};
    int boxWidths[4] = {};
    for (int b = 0; b < 4; ++b) {
        QComboBox* box = boxes[b];
        int longest = boxWidthFor(box, box->currentText());
        int longestItem = 0;
        for (int i = 0; i < box->count(); ++i) {
            longest = std::max(longest, boxWidthFor(box, box->itemText(i)));
            longestItem =
                std::max(longestItem, box->fontMetrics().horizontalAdvance(box->itemText(i)));
        }
        boxWidths[b] = std::clamp(longest, kMinBoxWidth, kMaxBoxWidth);
        // The list shows its entries whole, also those the box itself cuts.
        box->view()->setMinimumWidth(
            std::min(longestItem + 2 * box->view()->frameWidth() + kListExtra, kMaxListWidth));
    }

    // The second line: each label as wide as its text in the font in use, each
    // box as wide as its longest entry; the row grows beyond its first line's
    // width when they need more, and the folder area scrolls sideways.
    int x = 0;
    auto place = [&x](QWidget* control, int controlWidth, int top, int controlHeight) {
        control->setGeometry(x, top, controlWidth, controlHeight);
        x += controlWidth;
    };
    auto placeLabel = [&](QLabel* shown) {
        place(shown, shown->fontMetrics().horizontalAdvance(shown->text()) + 4, 28, 21);
    };
    placeLabel(Label1);
    place(cbSystemName, boxWidths[0], 28, 21);
    placeLabel(Label2);
    place(cbComputerType, boxWidths[1], 28, 21);
    placeLabel(lblAt);
    place(cbComputerLocation, boxWidths[2], 28, 21);
    placeLabel(Label3);
    place(cbApplicationName, boxWidths[3], 28, 21);
    setFixedSize(std::max(kLineWidth, x + 1), 54);
}
