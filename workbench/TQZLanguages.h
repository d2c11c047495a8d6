#pragma once
// The "Languages" dialog: which file extensions belong to each source language.
// It edits QZFileExtensions of the language store and writes the store at each
// Save and Delete; the rules live in workbench::ExtensionList. The engine opens
// it by the tool name "Languages".

#include "LanguagesModel.h"

#include <QDialog>

#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class TQZBaseFunctions;

class TQZLanguages : public QDialog {
    Q_OBJECT
public:
    QLabel* Label1;
    QListWidget* dblLANGUAGES;
    QGroupBox* GroupBox1;
    QTableWidget* dbgEXTENSIONS;
    QPushButton* cbAdd_EXT;
    QPushButton* cbDelete_EXT;
    QPushButton* cbCancel_EXT;
    QPushButton* cbSave_EXT;
    QPushButton* cbClose_LANGUAGES;

    // FunctionClasses is the engine's list, which the dialog does not use.
    TQZLanguages(QWidget* AOwner, platform::MemoryTable& Languages,
                 const std::vector<std::string>& FunctionClasses);
    TQZLanguages(QWidget* AOwner, TQZBaseFunctions* Engine);
    ~TQZLanguages() override;

    workbench::LanguageStore& store() { return m_store; }
    workbench::ExtensionList& extensions() { return m_extensions; }

public slots:
    void cbAdd_EXTClick();
    void cbDelete_EXTClick();
    void cbCancel_EXTClick();
    void cbSave_EXTClick();
    void cbClose_LANGUAGESClick();
    void StateChanged();
    void LANGCloseQuery(QObject* Sender, bool& CanClose);
    void DataChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void build();
    void showExtensions();

    workbench::LanguageStore m_store;
    workbench::ExtensionList m_extensions;
    bool m_closed = false;
};
