#pragma once
// The "Source Databases" dialog: lists the source-database store, edits its
// rows, fills connection strings for database files and creates a new database
// file from the empty template. The rules live in workbench::SourceDatabasesModel;
// the form moves values between its boxes and the store's current row. The
// engine opens it by the tool name "SourceDatabases".

#include "SourceDatabasesModel.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TQZBaseFunctions;

class TQZSourceDatabases : public QDialog {
    Q_OBJECT
public:
    QLabel* Label1;
    QTreeWidget* dblDATABASE;
    QGroupBox* GroupBox1;
    QLabel* Label2;
    QLineEdit* dbeQZ_DBNAME;
    QLabel* Label3;
    QComboBox* dbdQZ_DBTYPE;
    QLabel* lblConnString;
    QLineEdit* dbeQZ_DBCONNSTRING;
    QPushButton* btnGetDBFile;
    QCheckBox* dbcQZ_DBDEFAULT;
    QPushButton* cbCreate;
    QLabel* lblTips;
    QPushButton* cbAdd_DB;
    QPushButton* cbDelete_DB;
    QPushButton* cbCancel_DB;
    QPushButton* cbSave;
    QPushButton* cbClose;

    // Picks a database file: (filter, start folder) -> the full path, or nothing
    // when the user cancels. A file dialog unless a test puts its own.
    std::function<std::optional<std::string>(const std::string&, const std::string&)> chooseFile;

    TQZSourceDatabases(QWidget* AOwner, platform::MemoryTable& Databases,
                       const std::vector<std::string>& FunctionClasses);
    // How the engine opens it: its store and its function classes.
    TQZSourceDatabases(QWidget* AOwner, TQZBaseFunctions* Engine);
    ~TQZSourceDatabases() override;

    workbench::SourceDatabasesModel& model() { return m_model; }

public slots:
    void dblDBChoosed();
    void cbAdd_DBClick();
    void cbDelete_DBClick();
    void cbCancel_DBClick();
    void cbSaveClick();
    void StateChanged();
    void cbCloseClick();
    void DBCloseQuery(QObject* Sender, bool& CanClose);
    void DBTypeChanged(QObject* Sender);
    void btnGetDBFileClick();
    void cbCreateClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void fillList();
    void showRow();
    void showConnection();
    void focus(workbench::SourceDatabasesModel::Focus target);
    // Runs a handler; a failure is shown and the dialog goes on.

    workbench::SourceDatabasesModel m_model;
    bool m_closed = false;
};
