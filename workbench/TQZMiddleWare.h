#pragma once
// The Middleware dialog: lists the middleware rules of the engine's store, and
// adds, edits, deletes and tests them. After every save and delete the rules go
// to the rules file that VN.ini names, or without one to "QZLIB0140.bin". The
// engine opens it by the tool name "Middleware".

#include <platform/MemoryTable.h>

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TQZBaseFunctions;

class TQZMiddleWare : public QDialog {
    Q_OBJECT
public:
    QListWidget* dblMiddleWare;
    QGroupBox* gbEdit;
    QLineEdit* dbeQZMiddleWare;
    QLineEdit* dbeQZWord;
    QComboBox* dbdQZWordType;
    QLineEdit* dbeQZHardIdentifier;
    QLineEdit* dbeQZOffsetToObjectIdentifier;
    QLineEdit* dbeQZOffsetToTableIdentifier;
    QComboBox* cboCRUD;
    QLineEdit* dbeQZSkipPrefix;
    QLineEdit* dbeQZAddPrefix;
    QLineEdit* dbeQZSkipSuffix;
    QLineEdit* dbeQZHardEntryName;
    QLineEdit* dbeQZOffsetToEntryName;
    QComboBox* dbdQZAttribute1;
    QLineEdit* dbeQZAttribute2;
    QPushButton* btnTest;
    QPushButton* cbAdd_MW;
    QPushButton* cbDelete_MW;
    QPushButton* cbCancel_MW;
    QPushButton* cbSave;
    QPushButton* cbClose;

    TQZBaseFunctions* BaseFunctions;
    platform::MemoryTable& Rules;     // the engine's CDS_MIDDLEWARE
    platform::MemoryTable& DataBases; // the engine's CDS_DATABASES
    std::string RulesFileName;        // VN.ini [LOAD] MIDDLEWARESETTINGS

    TQZMiddleWare(QWidget* AOwner, TQZBaseFunctions* BaseFunctions);

    void SaveCDS_MIDDLEWAREToFile(const std::string& FileName);

public slots:
    void cbAdd_MWClick();
    void cbDelete_MWClick();
    void cbCancel_MWClick();
    void cbSaveClick();
    void cbCloseClick();
    void btnTestClick();
    void dbdQZAttribute1Change();
    void StateChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool MWCloseQuery();
    void showCurrent();
    void fillList();
    void beginEdit();
    void writeRules();
    void error(const std::string& text, QWidget* focus = nullptr);

    bool m_showing = false;         // filling the edits from the store, not typing
    bool m_rulesFileIncomplete = false; // the rules file did not read completely at start
};
