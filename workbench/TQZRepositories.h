#pragma once
// The "Repositories" dialog: a fixed list of version-control and development
// systems beside an empty list of paths. It stores nothing; both buttons close
// it. The engine opens it by the tool name "Repositories".

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

class TQZRepositories : public QDialog {
    Q_OBJECT
public:
    QLabel* Label1;
    QListWidget* CheckListBox1;
    QLabel* Label2;
    QTableWidget* DBGrid1;
    QPushButton* ConfirmButton;
    QPushButton* BitBtn1;

    explicit TQZRepositories(QWidget* AOwner);

public slots:
    void ConfirmButtonClick();
    void BitBtn1Click();
};
