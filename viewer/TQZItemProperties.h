#pragma once
// "Item Properties": the kind, name, file or description link, icon and
// identifiers of one item, and for systems, computers and applications (not of
// icon 49) the change of name and icon (the rules: viewer::ItemProperties).
// Two button states: clean (Close shown) and changed (Save and Cancel). The
// view makes it on its connection, shows it modally unless the item's kind is
// not supported, reads Saved afterwards and frees it.

#include "ItemProperties.h"

#include <QDialog>
#include <QIcon>

#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TQZDataAccessInterface;

class TQZItemProperties : public QDialog {
    Q_OBJECT
public:
    QGroupBox* gbItem;
    QLabel* lblType;
    QLabel* lblName;
    QLineEdit* tbItemName;
    QLabel* lblFile;
    QPlainTextEdit* mmInFile;
    QPushButton* cbSave;
    QPushButton* cbClose;
    QLabel* lblIcon;
    QComboBox* cbeIcon; // images only; each item's data is its image number
    QLineEdit* tbItemType;
    QLineEdit* tbVNID;
    QLabel* lblVNID;
    QPushButton* cbCancel;
    std::vector<QIcon> imgIcons;

    TQZDataAccessInterface* DataAccess; // the view's; not owned
    std::string SavedName;
    int SavedIconIndex = -1;
    bool Saved = false;
    // The item's kind is not supported: "Unsupported Itemtype" was shown and
    // the dialog is not to be shown.
    bool Unsupported = false;

    // Failures while filling pass on as "TQZItemProperties.Constructor: " + text.
    TQZItemProperties(QWidget* AOwner, const TQZItem& Item, TQZDataAccessInterface* DataAccess);
    ~TQZItemProperties() override;

    void OnChange(QObject* Sender);
    void cbSaveClick(QObject* Sender);
    void cbCancelClick(QObject* Sender);
    void cbCloseClick(QObject* Sender);

protected:
    // Escape cancels the changes while changed and closes while clean.
    void reject() override;

private:
    void build();
    void fill();
    void showClean();
    static void setEditable(QWidget* field, bool editable);

    std::unique_ptr<viewer::ItemProperties> m_model;
    bool m_filling = false; // the constructor and Cancel set fields: no change
};
