#pragma once
// The "Editors" dialog: per language, the editor that opens a statement's
// source (its start command, its name in the window title, the keys of its
// Find). It edits those columns of the language store's current row and writes
// the store at Save. The engine opens it by the tool name "Editors".

#include "LanguagesModel.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TQZBaseFunctions;

class TQZEditors : public QDialog {
    Q_OBJECT
public:
    QLabel* Label1;
    QListWidget* dblLANGUAGES;
    QGroupBox* GroupBox1;
    QLabel* Label2;
    QLineEdit* dbeQZ_EDITORSTARTCOMMAND;
    QPushButton* btnGetExe;
    QLabel* lblPlaceholders; // what the start command may hold
    QLabel* Label3;
    QLineEdit* dbeQZ_EDITORNAME;
    QLabel* Label4;
    QComboBox* dblQZ_FINDSHORTCUTKEY;
    QPushButton* cbCancel_DB;
    QPushButton* cbSave;
    QPushButton* cbClose;

    static const char* const kPlaceholders;

    // Picks the editor's program: (filter, start folder) -> the full path, or
    // nothing when the user cancels. A file dialog unless a test puts its own.
    std::function<std::optional<std::string>(const std::string&, const std::string&)> chooseFile;

    // FunctionClasses is the engine's list, which the dialog does not use.
    TQZEditors(QWidget* AOwner, platform::MemoryTable& Languages,
               const std::vector<std::string>& FunctionClasses);
    TQZEditors(QWidget* AOwner, TQZBaseFunctions* Engine);
    ~TQZEditors() override;

    workbench::LanguageStore& store() { return m_store; }

public slots:
    void btnGetExeClick();
    void cbSaveClick();
    void cbCancel_DBClick();
    void cbCloseClick();
    void StateChanged();
    void DBCloseQuery(QObject* Sender, bool& CanClose);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void build();
    void showRow();
    void edited(const std::string& field, const QString& text);

    workbench::LanguageStore m_store;
    workbench::EditorSettings m_editor;
    bool m_closed = false;
};
