#pragma once
// The About dialog: one line per installed package that has a role (the core,
// the viewer, the query, the office and the diagram packages) with the version
// the package carries. The engine opens it by the tool name "About".

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

class TQZAbout : public QDialog {
    Q_OBJECT
public:
    QListWidget* cbPackages;
    QPushButton* cbClose;

    explicit TQZAbout(QWidget* Owner);

    // The lines for the packages of a folder, in the order of their file names:
    // role padded to ten characters, " version ", the version; packages without
    // a role, and files that are not loaded packages, give none.
    static std::vector<std::string> packageLines(const std::string& folder);

public slots:
    void cbCloseClick();
};
