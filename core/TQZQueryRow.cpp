/*
 * Builds one fixed-size row of a query form and lets Enter in it start the search. The constructor
 * lays out the child controls and installs the row as their event filter, so their key events
 * reach eventFilter first. That passes them through OnKeyDown and OnKeyPress, which share
 * KeyHandled: the first sets it for Enter, the second then blanks the character. Separately, list
 * items are tied to choice records by a position stored as item data, written by attachChoice and
 * read back by choiceAt.
 */
#include "TQZQueryRow.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

namespace {

QLabel* bracket(QWidget* parent, const char* name, const char* text, int left) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(12);
    label->setFont(font);
    label->setGeometry(left, 0, 12, 21);
    // Both brackets start hidden; their space in the row stays reserved because every control has
    // a fixed place.
    label->hide();
    return label;
}

QRadioButton* radio(QWidget* parent, const char* name, const char* caption, int left) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    button->move(left, 3);
    button->adjustSize();
    return button;
}

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TQZQueryRow::TQZQueryRow(QWidget* Owner) : QFrame(Owner), m_owner(Owner) {
    setObjectName("QZQueryRow");
    setFixedSize(648, 21);

    lblBracketStart = bracket(this, "lblBracketStart", "(", 0);
    cbAttribute = new QComboBox(this);
    cbAttribute->setObjectName("cbAttribute");
    cbAttribute->setGeometry(13, 0, 177, 21);
    cbAttribute->setMaxVisibleItems(9);
    cbOperator = new QComboBox(this);
    cbOperator->setObjectName("cbOperator");
    cbOperator->setGeometry(199, 0, 109, 21);
    cbOperator->addItems({"equals", "contains", "begins with", "ends with"});
    cbValue = new QComboBox(this);
    cbValue->setObjectName("cbValue");
    cbValue->setEditable(true);
    cbValue->setGeometry(317, 0, 177, 21);
    lblBracketEnd = bracket(this, "lblBracketEnd", ")", 500);
    rbAnd = radio(this, "rbAnd", "And", 515);
    rbOr = radio(this, "rbOr", "Or", 562);
    rbEnd = radio(this, "rbEnd", "End", 602);
    // Radio buttons with the same parent exclude each other, so checking this one gives the group
    // a defined start and a later click on another clears it.
    rbEnd->setChecked(true);

    for (QWidget* control : {static_cast<QWidget*>(cbAttribute), static_cast<QWidget*>(cbOperator),
                             static_cast<QWidget*>(cbValue), static_cast<QWidget*>(rbAnd),
                             static_cast<QWidget*>(rbOr), static_cast<QWidget*>(rbEnd)})
        control->installEventFilter(this);
}

void TQZQueryRow::OnKeyDown(QObject* /*Sender*/, int& Key, Qt::KeyboardModifiers /*Shift*/) {
    // Cleared on every call, so an Enter handled earlier does not swallow the key handled now.
    KeyHandled = false;
    if (!isEnter(Key))
        return;
    KeyHandled = true;
    // The lookup is by object name and as a plain QObject because the target may be a button or an
    // action, and an action is not a widget. Without an owner or a match, Enter is still marked
    // handled but starts nothing.
    QObject* search = m_owner ? m_owner->findChild<QObject*>("cbSearch") : nullptr;
    if (auto* button = qobject_cast<QAbstractButton*>(search))
        button->click();
    else if (auto* item = qobject_cast<QAction*>(search))
        item->trigger();
}

void TQZQueryRow::OnKeyPress(QObject* /*Sender*/, QChar& Key) {
    if (KeyHandled)
        Key = QChar();
}

bool TQZQueryRow::eventFilter(QObject* Watched, QEvent* Event) {
    const bool isList = Watched == cbAttribute || Watched == cbOperator || Watched == cbValue;
    if (Event->type() == QEvent::KeyPress) {
        auto* press = static_cast<QKeyEvent*>(Event);
        // The combo boxes handle the key going down; the radio buttons the key
        // coming up, so that Enter on a radio button counts once.
        if (isList) {
            int key = press->key();
            OnKeyDown(Watched, key, press->modifiers());
        }
        QChar character = press->text().isEmpty() ? QChar() : press->text().front();
        OnKeyPress(Watched, character);
        // Returning true keeps Enter from the control itself; other keys typed in a list leave
        // KeyHandled false and go on to it.
        if (KeyHandled)
            return true;
    } else if (Event->type() == QEvent::KeyRelease && !isList) {
        auto* release = static_cast<QKeyEvent*>(Event);
        // A held key sends repeated releases; skipping them makes one long Enter start one search.
        if (!release->isAutoRepeat()) {
            int key = release->key();
            OnKeyDown(Watched, key, release->modifiers());
        }
    }
    return QFrame::eventFilter(Watched, Event);
}

void TQZQueryRow::addChoice(QComboBox* List, const std::string& Text,
                            const TQZQueryRowChoice& Choice) {
    List->addItem(QString::fromStdString(Text));
    // The new item is the last one, so with three items already present it gets index 3.
    attachChoice(List, List->count() - 1, Choice);
}

void TQZQueryRow::attachChoice(QComboBox* List, int Index, const TQZQueryRowChoice& Choice) {
    m_choices.push_back(Choice);
    // Stores the position, not an address, so it stays right when m_choices grows. The first
    // record gets 0, the second 1.
    List->setItemData(Index, static_cast<qulonglong>(m_choices.size() - 1));
}

const TQZQueryRowChoice* TQZQueryRow::choiceAt(const QComboBox* List, int Index) const {
    QVariant slot = List->itemData(Index);
    // An item added without a choice, or an index outside the list such as -1 for no selection,
    // has no data and gives null.
    if (!slot.isValid())
        return nullptr;
    qulonglong position = slot.toULongLong();
    return position < m_choices.size() ? &m_choices[position] : nullptr;
}
