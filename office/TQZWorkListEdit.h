#pragma once
// The row dialog of "Add to WorkList as...": the user completes what the new
// work-list row says (type, description, reason, to-do text, assignee) before
// the controller writes it. The controller fills it, shows it modally, reads
// it and frees it within one command; it belongs to the controller (its Qt
// parent) and has no behaviour beyond closing.

#include <QDialog>

#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TQZWorkListEdit : public QDialog {
    Q_OBJECT
public:
    QGroupBox* GroupBox1; // "System As-is"
    QLabel* Label1;
    QComboBox* cbType;
    QLabel* Label3;
    QLineEdit* tbObject;
    QLabel* Label4;
    QLineEdit* tbEntry;
    QLabel* Label5;
    QPlainTextEdit* mmoFuncDesc;
    QGroupBox* GroupBox2; // "System To-be"
    QLabel* Label6;
    QComboBox* cbReason; // the reasons of the open business analysis, in sheet order
    QLabel* Label9;
    QPlainTextEdit* mmoTodo;
    QLabel* Label7;
    QComboBox* cbAssignto; // free text
    QPushButton* cbSave;
    QPushButton* cbCancel;

    std::int32_t RowId = 0;     // the Id the new row gets
    std::int32_t RowNumber = 0; // the sheet row it is written to
    bool Saved = false;         // set by Save; Cancel and the window frame leave it

    explicit TQZWorkListEdit(QWidget* AOwner);

    void cbSaveClick();
    void cbCancelClick();
};
