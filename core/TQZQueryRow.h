#pragma once
// One editable criterion line of the viewer's root-item filter and of the query
// window: attribute, operator, value, and how the next line joins. The owning
// window creates one frame per line, fills the lists (each entry carrying a
// TQZQueryRowChoice) and reads the controls when the criteria are applied. The
// frame itself only lays out its controls and starts the search on Enter: it
// clicks the owner's "cbSearch" and swallows the key, so the control neither
// beeps nor takes the Enter. The frame belongs to its owner (Qt parent).

#include "TQZQueryRowChoice.h"

#include <QFrame>
#include <QPointer>

#include <cstdint>
#include <deque>
#include <string>

class QComboBox;
class QLabel;
class QRadioButton;

class TQZQueryRow : public QFrame {
    Q_OBJECT
public:
    QLabel* lblBracketStart; // shown when the line opens a bracket
    QComboBox* cbAttribute;
    QComboBox* cbOperator; // "equals", "contains", "begins with", "ends with"
    QComboBox* cbValue;    // editable
    QLabel* lblBracketEnd; // shown when the line closes a bracket
    QRadioButton* rbAnd;
    QRadioButton* rbOr;
    QRadioButton* rbEnd; // the last line; selected at creation

    std::int32_t RowIndex = 0; // position in the owner's list of lines, set by the owner
    bool KeyHandled = false;

    explicit TQZQueryRow(QWidget* Owner);

    void OnKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void OnKeyPress(QObject* Sender, QChar& Key);

    // The choice carried by an entry of cbAttribute or cbOperator. The frame
    // keeps a copy; choiceAt answers null for an entry without one.
    void addChoice(QComboBox* List, const std::string& Text, const TQZQueryRowChoice& Choice);
    void attachChoice(QComboBox* List, int Index, const TQZQueryRowChoice& Choice);
    const TQZQueryRowChoice* choiceAt(const QComboBox* List, int Index) const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QPointer<QWidget> m_owner;               // the window whose "cbSearch" Enter clicks
    std::deque<TQZQueryRowChoice> m_choices; // entries refer to these by position
};
