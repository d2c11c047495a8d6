/*
 * Draws one frame for each criterion row held in m_rows and sends what the user does in a frame
 * back to it. Picks and typed text go straight into m_rows; actions that can change other rows or
 * their number are followed by showRows, which sets the frames from m_rows again. While it does so
 * m_showing is true, so the signals it causes are not taken for user input. Apply closes the
 * dialog only when m_rows reports an outcome; a failed check goes to refuse, which shows the
 * message and focuses the field.
 */
#include "TQZFilter.h"

#include <core/TQZDataAccessInterface.h>
#include <core/TQZQueryRow.h>

#include <platform/DialogService.h>
#include <platform/Exception.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>

namespace {

// Without a data-access object the handles stay unbound, which lets the constructor's initializer
// list run with a null pointer.
viewer::FilterHandles handlesOf(TQZDataAccessInterface* db) {
    viewer::FilterHandles handles;
    if (db != nullptr)
        handles.bind(*db);
    return handles;
}

// No exception may cross into Qt's event loop: a failure is shown and the
// handler ends there.
template <class Body> void guarded(Body&& body) {
    try {
        body();
    } catch (...) {
        platform::dialogs().showMessage(platform::currentExceptionText(),
                                        platform::DialogKind::Error);
    }
}

QPushButton* button(QWidget* parent, const char* name, const char* caption,
                    QStyle::StandardPixmap glyph, int left) {
    auto* control = new QPushButton(parent->style()->standardIcon(glyph), caption, parent);
    control->setObjectName(name);
    control->setGeometry(left, 166, 73, 25);
    return control;
}

// The entries a list shows, to see whether it has to be filled again.
QStringList entries(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

} // namespace

// m_handles is declared before m_rows and so is built first; swapping the two members would hand
// m_rows handles that are not yet constructed.
TQZFilter::TQZFilter(QWidget* Owner, TQZDataAccessInterface* DataAccess)
    : QDialog(Owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      DataAccess(DataAccess), m_handles(handlesOf(DataAccess)), m_rows(m_handles) {
    setObjectName("QZFilter");
    setWindowTitle("RootItem Filter");
    setModal(true);
    setFixedSize(682, 200);

    gbWhere = new QGroupBox(" Show only: ", this);
    gbWhere->setObjectName("gbWhere");
    gbWhere->setGeometry(4, 4, 675, 157);
    QFont bold = gbWhere->font();
    bold.setBold(true);
    gbWhere->setFont(bold);
    // Children inherit the group box's bold font, so the row area and the check box are given this
    // plain copy.
    QFont plain = bold;
    plain.setBold(false);

    frWhere = new QScrollArea(gbWhere);
    frWhere->setObjectName("frWhere");
    frWhere->setGeometry(2, 22, 670, 110);
    frWhere->setFrameShape(QFrame::NoFrame);
    frWhere->setFont(plain);
    m_rowArea = new QWidget;
    m_rowArea->setObjectName("frWhereRows");
    frWhere->setWidget(m_rowArea);

    cbCaseSensitive = new QCheckBox("Case sensitive", gbWhere);
    cbCaseSensitive->setObjectName("cbCaseSensitive");
    cbCaseSensitive->setFont(plain);
    cbCaseSensitive->move(12, 134);
    cbCaseSensitive->adjustSize();

    // Clear comes before Cancel, so the Esc key presses Clear.
    cbClear = button(this, "cbClear", "Clear", QStyle::SP_DialogResetButton, 424);
    cbApply = button(this, "cbApply", "Apply", QStyle::SP_DialogApplyButton, 508);
    cbCancel = button(this, "cbCancel", "Cancel", QStyle::SP_DialogCancelButton, 592);
    cbApply->setDefault(true);

    connect(cbClear, &QPushButton::clicked, this,
            [this] { guarded([&] { cbClearClick(cbClear); }); });
    connect(cbApply, &QPushButton::clicked, this,
            [this] { guarded([&] { (void)cbApplyClick(cbApply); }); });
    connect(cbCancel, &QPushButton::clicked, this,
            [this] { guarded([&] { cbCancelClick(cbCancel); }); });
    connect(cbCaseSensitive, &QCheckBox::toggled, this,
            [this] { guarded([&] { cbCaseSensitiveClick(cbCaseSensitive); }); });
    // The toggled signal comes only with a change, so the starting state has to be copied once by
    // hand.
    m_rows.CaseSensitive = cbCaseSensitive->isChecked();
}

void TQZFilter::InitFilter(const std::string& Level) {
    m_rows.InitFilter(Level);
    showRows();
}

void TQZFilter::AddFilterRow(std::int32_t Attribute, std::int32_t Operator,
                             const std::string& Value, std::int32_t Join) {
    m_rows.AddFilterRow(Attribute, Operator, Value, Join);
    showRows();
}

bool TQZFilter::CheckFilterRow() {
    const viewer::RowCheck check = m_rows.CheckFilterRow();
    if (!check.ok())
        refuse(check);
    return check.ok();
}

void TQZFilter::CheckBrackets() {
    m_rows.CheckBrackets();
    showRows();
}

// An empty outcome means nothing was applied. The dialog then stays open, with a message only if a
// row failed its check.
bool TQZFilter::cbApplyClick(QObject* /*Sender*/) {
    const viewer::FilterRows::ApplyResult result = m_rows.cbApplyClick();
    if (result.outcome.empty()) {
        if (!result.check.ok())
            refuse(result.check);
        return false;
    }
    accept();
    return true;
}

void TQZFilter::cbClearClick(QObject* /*Sender*/) {
    m_rows.cbClearClick();
    showRows();
}

void TQZFilter::cbCancelClick(QObject* /*Sender*/) {
    reject();
}

void TQZFilter::cbCaseSensitiveClick(QObject* /*Sender*/) {
    m_rows.CaseSensitive = cbCaseSensitive->isChecked();
}

void TQZFilter::RadioButtonClicked(QObject* Sender) {
    const std::int32_t row = rowOf(Sender);
    if (row < 0)
        return;
    const TQZQueryRow* frame = Rows[static_cast<std::size_t>(row)];
    // A sender that is neither And nor Or of its frame counts as End.
    const viewer::Join join = Sender == frame->rbAnd  ? viewer::Join::And
                              : Sender == frame->rbOr ? viewer::Join::Or
                                                      : viewer::Join::End;
    const viewer::RowCheck check = m_rows.RadioButtonClicked(row, join);
    // The frames are refreshed before any refusal, so the radio buttons show the join m_rows kept
    // and refuse finds a frame for the row it has to focus.
    showRows();
    if (!check.ok())
        refuse(check);
}

void TQZFilter::AttributeClicked(QObject* Sender) {
    const std::int32_t row = rowOf(Sender);
    if (row < 0)
        return;
    m_rows.AttributeClicked(row);
    showRows();
}

// Finds the row by the control's direct parent, so a widget nested deeper in a frame is not found.
// Null and foreign controls give -1, which callers treat as nothing to do.
std::int32_t TQZFilter::rowOf(const QObject* control) const {
    for (std::size_t k = 0; k < Rows.size(); ++k)
        if (control != nullptr && control->parent() == Rows[k])
            return static_cast<std::int32_t>(k);
    return -1;
}

void TQZFilter::refuse(const viewer::RowCheck& check) {
    platform::dialogs().showMessage(viewer::missingMessage(check.missing));
    // The message is shown in any case; only the focus needs a frame, and a check may name a row
    // that has none.
    if (check.row < 0 || check.row >= static_cast<std::int32_t>(Rows.size()))
        return;
    TQZQueryRow* frame = Rows[static_cast<std::size_t>(check.row)];
    QWidget* missing = check.missing == viewer::Missing::Attribute  ? frame->cbAttribute
                       : check.missing == viewer::Missing::Operator ? frame->cbOperator
                                                                    : frame->cbValue;
    missing->setFocus();
}

// The operators are added before the signals are connected, in the order of kFilterOperators, so
// that a list index is also the operator's position there.
TQZQueryRow* TQZFilter::addFrame() {
    auto* frame = new TQZQueryRow(m_rowArea);
    frame->cbOperator->clear();
    for (std::size_t op = 0; op < viewer::kFilterOperators.size(); ++op)
        frame->addChoice(frame->cbOperator, viewer::kFilterOperators[op].caption,
                         viewer::FilterHandles::operatorChoice(static_cast<std::int32_t>(op)));
    // The history is the rows' own; an Enter in the value box adds nothing to it.
    frame->cbValue->setInsertPolicy(QComboBox::NoInsert);
    for (QRadioButton* join : {frame->rbAnd, frame->rbOr, frame->rbEnd})
        connect(join, &QRadioButton::toggled, this, [this, join](bool on) {
            // Changing the choice toggles two buttons, one off and one on. Only the one going on
            // is handled, so a click is passed on once.
            if (on && !m_showing)
                guarded([&] { RadioButtonClicked(join); });
        });
    connect(frame->cbAttribute, &QComboBox::currentIndexChanged, this, [this, frame](int index) {
        if (!m_showing)
            m_rows.selectAttribute(frame->RowIndex, index);
    });
    connect(frame->cbOperator, &QComboBox::currentIndexChanged, this, [this, frame](int index) {
        if (!m_showing)
            m_rows.selectOperator(frame->RowIndex, index);
    });
    connect(frame->cbValue, &QComboBox::editTextChanged, this, [this, frame](const QString& text) {
        if (!m_showing)
            m_rows.setValue(frame->RowIndex, text.toStdString());
    });
    frame->cbAttribute->installEventFilter(this);
    frame->show();
    return frame;
}

// Brings the number of frames in line with m_rows, then copies each row into its frame. Existing
// frames are reused from the top: going from one row to three adds two frames, and going back
// deletes the last two.
void TQZFilter::showRows() {
    m_showing = true;
    // The destructor resets the flag even when something below throws; otherwise the dialog would
    // ignore the user's input from then on.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_showing};

    const auto count = static_cast<std::size_t>(m_rows.count());
    while (Rows.size() > count) {
        // The dialog frees the rows it drops; none of them is the sender of the
        // click that drops it.
        delete Rows.back();
        Rows.pop_back();
    }
    while (Rows.size() < count)
        Rows.push_back(addFrame());

    QStringList history;
    for (const std::string& value : m_rows.history())
        history << QString::fromStdString(value);
    for (std::size_t k = 0; k < count; ++k) {
        const viewer::FilterRow& row = m_rows.GetQueryRow(static_cast<std::int32_t>(k));
        TQZQueryRow* frame = Rows[k];
        frame->RowIndex = static_cast<std::int32_t>(k);
        // Frames are stacked 22 pixels apart, so row 2 sits at 44.
        frame->move(4, static_cast<int>(k) * 22);

        QStringList attributes;
        for (std::int32_t attribute : row.attributes)
            attributes << viewer::kFilterAttributes[static_cast<std::size_t>(attribute)].caption;
        // The list is rebuilt only when its captions differ; an unchanged one keeps its entries.
        if (entries(frame->cbAttribute) != attributes) {
            frame->cbAttribute->clear();
            for (std::int32_t attribute : row.attributes)
                frame->addChoice(
                    frame->cbAttribute,
                    viewer::kFilterAttributes[static_cast<std::size_t>(attribute)].caption,
                    m_handles.attributeChoice(attribute));
        }
        // row.attribute is a position in the full attribute list, but the box offers only this
        // row's selection. With row.attributes {0, 2, 5}, attribute 5 is index 2; one that is not
        // offered shows as no choice. The operator below needs no such mapping.
        const auto selected =
            std::find(row.attributes.begin(), row.attributes.end(), row.attribute);
        frame->cbAttribute->setCurrentIndex(
            selected == row.attributes.end() ? -1
                                             : static_cast<int>(selected - row.attributes.begin()));
        frame->cbOperator->setCurrentIndex(row.op);
        if (entries(frame->cbValue) != history) {
            frame->cbValue->clear();
            frame->cbValue->addItems(history);
        }
        // Dropping the current entry also clears the edit text, so the row's value has to be set
        // after it. Typed values need not occur in the history.
        frame->cbValue->setCurrentIndex(-1);
        frame->cbValue->setEditText(QString::fromStdString(row.value));

        frame->cbAttribute->setEnabled(row.enabled);
        frame->cbOperator->setEnabled(row.enabled);
        frame->cbValue->setEnabled(row.enabled);
        QRadioButton* checked = row.join == viewer::Join::And  ? frame->rbAnd
                                : row.join == viewer::Join::Or ? frame->rbOr
                                                               : frame->rbEnd;
        checked->setChecked(true);
        frame->lblBracketStart->setVisible(row.bracketStart);
        frame->lblBracketEnd->setVisible(row.bracketEnd);
    }
    // Five rows take 110 pixels, exactly the height of frWhere, so the sixth makes it scroll. The
    // width of 652 leaves 18 of its 670 pixels for the scroll bar.
    m_rowArea->resize(652, std::max<int>(1, static_cast<int>(count) * 22));
}

bool TQZFilter::eventFilter(QObject* Watched, QEvent* Event) {
    // The attribute list is refilled for the level just before it opens.
    if (rowOf(Watched) >= 0 && qobject_cast<QComboBox*>(Watched) != nullptr) {
        bool opens = Event->type() == QEvent::MouseButtonPress;
        if (Event->type() == QEvent::KeyPress) {
            const auto* press = static_cast<QKeyEvent*>(Event);
            const bool alt = press->modifiers().testFlag(Qt::AltModifier);
            opens = press->key() == Qt::Key_F4 || press->key() == Qt::Key_Space ||
                    (alt && (press->key() == Qt::Key_Down || press->key() == Qt::Key_Up));
        }
        // The refill happens before the event is passed on below, so the box opens with the new
        // entries.
        if (opens)
            guarded([&] { AttributeClicked(Watched); });
    }
    return QDialog::eventFilter(Watched, Event);
}

// QDialog would close on a plain Esc. Taking the key here and clicking the button runs the same
// guarded handler as a mouse click and leaves the dialog open.
void TQZFilter::keyPressEvent(QKeyEvent* Event) {
    if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
        cbClear->click();
        return;
    }
    QDialog::keyPressEvent(Event);
}
