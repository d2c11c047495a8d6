#pragma once
// The "Other Settings" dialog: the single-value keys of VN.ini (window size and
// font, splash and search bar, the logs, the hidden query columns, the
// middleware rules file, the measurement database). Every change is written at
// once; the rules live in workbench::OtherSettingsModel. The engine opens it by
// the tool name "OtherSettings".

#include "OtherSettingsModel.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <utility>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TQZBaseFunctions;
class TQZBaseFunctionsInterface;

class TQZOtherSettings : public QDialog {
    Q_OBJECT
public:
    QGroupBox* GroupBox1; // " Windows: "
    QLineEdit* edtWidth;
    QLineEdit* edtHeight;
    QLineEdit* edtFont;
    QPushButton* btnFont;
    QGroupBox* GroupBox2; // " Startup: "
    QComboBox* cbSplash;
    QComboBox* cbWizard;
    QGroupBox* GroupBox3; // " Logging: "
    QComboBox* cbLoadDebugLog;
    QComboBox* cbUserLog;
    QGroupBox* GroupBox4; // " Query Result Columns: "
    QCheckBox* cbHideSystem;
    QCheckBox* cbHideComputer;
    QCheckBox* cbHideApplication;
    QGroupBox* GroupBox5; // " MiddleWare: "
    QLineEdit* edtMWSFile;
    QPushButton* btnMWSFile;
    QGroupBox* GroupBox6; // " Measure Database for APM: "
    QLineEdit* edtConnectionString;
    QPushButton* cbClose;

    TQZBaseFunctionsInterface* BaseFunctions;
    bool Loading = false; // set while the constructor fills the controls

    // A font dialog preset to (name, size): the chosen (name, size), or nothing
    // when the user cancels. The platform's dialog unless a test puts its own.
    std::function<std::optional<std::pair<std::string, int>>(const std::string&, int)> chooseFont;
    // A file dialog: (filter, start folder) -> the full path, or nothing.
    std::function<std::optional<std::string>(const std::string&, const std::string&)> chooseFile;

    TQZOtherSettings(QWidget* AOwner, TQZBaseFunctionsInterface* Engine);
    // How the engine opens it.
    TQZOtherSettings(QWidget* AOwner, TQZBaseFunctions* Engine);

    workbench::OtherSettingsModel& model() { return m_model; }

public slots:
    void SaveChange(QObject* Sender);
    void CheckNumeric(QObject* Sender);
    void btnFontClick();
    void btnMWSFileClick();
    void cbCloseClick();

private:
    void build();
    void fill();
    std::string engineFont() const;

    workbench::OtherSettingsModel m_model;
};
