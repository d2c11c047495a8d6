#pragma once
// The Load dialog: for one target source database it shows the repository
// scripts and the source folders a load of that database uses (the rows of its
// table QZLOAD), lets the user add and delete them, switch either group on or
// off, choose a load option and start the load, which the engine runs while the
// dialog stays open and reports to a progress window the dialog owns.
//
// The engine opens it by the tool name "Load" with the current document window
// as owner, shows it modally and frees it. The data-access object is the
// engine's shared one for the target and only borrowed here. Every change to
// QZLOAD is committed at once, except a script row being added, which stays
// uncommitted until Save or Cancel. The rules that need no widget live in
// LoadRules.h.

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class TQZBaseFunctions;
class TQZBaseFunctionsInterface;
class TQZDataAccessInterface;
class TQZLoadProgress;
class TQZLoadRow;
class TQZRepositoryRow;

class TQZLoad : public QDialog {
    Q_OBJECT
public:
    QLabel* Label1;
    QComboBox* ddDATABASE;
    QGroupBox* gbFrom;
    QCheckBox* cbREP;
    QGroupBox* gbFromReps;
    QPushButton* cbAdd_REP;
    QPushButton* cbDelete_REP;
    QPushButton* cbCancel_REP;
    QPushButton* cbSave_REP;
    QCheckBox* cbFOLDER;
    QGroupBox* gbFromFolders;
    QPushButton* cbAdd_FOLDER;
    QPushButton* cbDelete_FOLDER;
    QPushButton* cbCancel_FOLDER;
    QPushButton* cbSave_FOLDER;
    QCheckBox* cbFROMDB;
    QComboBox* ddFROMDB;
    QLabel* lblOptions;
    QComboBox* cbOptions;
    QPushButton* cbLoad;
    QPushButton* cbClose;

    TQZBaseFunctionsInterface* Engine;            // borrowed; the main form owns the engine
    TQZDataAccessInterface* DataAccess = nullptr; // the target's, the engine's; null unconnected
    std::int32_t LastDBIndex = 0; // position in ddDATABASE last connected without failure
    std::string LastFolder;       // start of the next folder browse, path of a new folder row
    std::int32_t LoadTable = 0;   // handles in DataAccess, valid until the next connection
    std::int32_t LoadTypeField = 0;
    std::int32_t LoadFromField = 0;
    std::int32_t SystemNameField = 0;
    std::int32_t ComputerTypeField = 0;
    std::int32_t ComputerLocationField = 0;
    std::int32_t ApplicationNameField = 0;
    QScrollArea* frFolders = nullptr;    // recreated by every refresh of the folders
    std::vector<TQZLoadRow*> FolderRows; // in display order; a row being added is last
    QScrollArea* frReps = nullptr;       // recreated by every refresh of the scripts
    std::vector<TQZRepositoryRow*> RepRows;
    QPointer<TQZLoadProgress> ProgressWindow; // the last load's; the dialog owns it

    // Owner: the current document window, whose source database is the first
    // target; without one (or without its database) the default source
    // database is. The source-database store is the engine's.
    TQZLoad(QWidget* AOwner, TQZBaseFunctions* Engine);
    ~TQZLoad() override;

    void RefreshLoadRows(const std::string& Which);
    void AddFolderRow(bool IsNew);
    void AddRepRow();

public slots:
    void ConnectToDB();
    void cbREPClick();
    void cbFOLDERClick();
    void cbFROMDBClick();
    void cbLoadClick();
    void cbCloseClick();
    void FormActivate();
    void cbAdd_FOLDERClick();
    void cbSave_FOLDERClick();
    void cbCancel_FOLDERClick();
    void cbDelete_FOLDERClick();
    void Set_cbDelete_FOLDER_State(QObject* Sender);
    void cbAdd_REPClick();
    void cbSave_REPClick();
    void cbCancel_REPClick();
    void cbDelete_REPClick();
    void Set_cbDelete_REP_State(QObject* Sender);

public:
    void LOADCloseQuery(QObject* Sender, bool& CanClose);
    void reject() override;

protected:
    bool event(QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    // A handler's body: a failure is shown and goes no further, since no
    // exception may reach the event loop.
    template <class Body> void guarded(Body&& body);
    void build();
    bool requireConnection();
    std::vector<std::string> storedPaths(const std::string& type);
    void refreshFolders();
    void refreshReps();
    void clearFolders();
    void clearReps();
    // Load and its option list are usable while a group is ticked and neither
    // group is being added to or has rows marked.
    void enableLoadAsState();
    void endAddingFolder();
    void endAddingRep();

    bool m_fallingBack = false; // ConnectToDB is returning to the database shown before
};
