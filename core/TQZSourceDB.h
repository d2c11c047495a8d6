#pragma once
// The source-database chooser of a document window: the user picks another
// source database for the window, sees when it was last loaded and last
// changed, and may edit and save its description. It talks only to the engine;
// the calling window fills the list, acts on Accepted when the chooser closes,
// and frees it after its one modal showing.

#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TQZBaseFunctionsInterface;

class TQZSourceDB : public QDialog {
    Q_OBJECT
public:
    QLabel* Label2;
    QComboBox* cbSourceDB;
    QLabel* Label5;
    QLineEdit* tbLastLoaded;
    QLabel* Label1;
    QLineEdit* tbLastChange;
    QLabel* Label4;
    QPlainTextEdit* moDescription;
    QPushButton* cbCancel;
    QPushButton* cbOKSave;

    TQZBaseFunctionsInterface* BaseFunctions; // borrowed
    std::string SavedDescription; // the description as last read from or saved to the engine
    bool Accepted = false;        // the user left with OK

    TQZSourceDB(QWidget* Owner, TQZBaseFunctionsInterface* BaseFunctions);

    // The chosen database changed: its dates and description are read again.
    void SourceDBChanged(QObject* Sender);
    void DescriptionChanged(QObject* Sender);
    // "Save" saves the description and stays open; "OK" accepts and closes.
    void cbOKSaveClick(QObject* Sender);
    void cbCancelClick(QObject* Sender);

    // Escape and the window's close are the Cancel button: while it is disabled
    // they do nothing, and Cancel itself never closes the chooser.
    void reject() override;

private:
    std::string chosenName() const;
};
