#pragma once
// "Show Dependent Rows": the source rows through which two items of the
// dependencies tree depend on each other, one line each, in a read-only memo
// (the lines: DependentRows). The view makes it, fills it, shows it modally and
// frees it.

#include <QDialog>

#include <string>

class QPlainTextEdit;

class TQZDependentRows : public QDialog {
    Q_OBJECT
public:
    QPlainTextEdit* mmoRows;

    explicit TQZDependentRows(QWidget* AOwner);

    void AddRow(const std::string& Row);
};
