#pragma once
// One repository script of the Load dialog: its path and a Delete box. Like
// TQZLoadRow it has no behaviour of its own; TQZLoad fills and wires it.

#include <QFrame>

class QCheckBox;
class QLineEdit;

class TQZRepositoryRow : public QFrame {
    Q_OBJECT
public:
    QLineEdit* tbGetCommand;
    QCheckBox* cbDelete;

    explicit TQZRepositoryRow(QWidget* Owner);
};
