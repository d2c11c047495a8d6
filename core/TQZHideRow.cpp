/*
 * Lays out a fixed-size row with a caption, a text field and a pair of radio buttons, which the
 * frame owns as their parent.
 */
#include "TQZHideRow.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

template <class Widget> Widget* bold(Widget* widget, const char* name, int left, int top) {
    widget->setObjectName(name);
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
    widget->move(left, top);
    // Comes after the bold font is set, since the size is computed from the font in use.
    widget->adjustSize();
    return widget;
}

} // namespace

TQZHideRow::TQZHideRow(QWidget* Owner) : QFrame(Owner) {
    setObjectName("QZHideRow");
    setFixedSize(645, 21);
    lblText =
        bold(new QLabel("Hide Line of Code in Statements containing:", this), "lblText", 4, 4);
    edtContains = new QLineEdit(this);
    edtContains->setObjectName("edtContains");
    edtContains->setGeometry(260, 0, 281, 21);
    rbAnd = bold(new QRadioButton("And", this), "rbAnd", 546, 3);
    rbEnd = bold(new QRadioButton("End", this), "rbEnd", 598, 3);
    // Radio buttons under one parent exclude each other, so checking "And" later clears this one.
    rbEnd->setChecked(true);
}
