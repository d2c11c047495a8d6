#pragma once
// The modal "Object Information" dialog: everything the source database knows
// of one object, with the objects that use it and those it uses. Its buttons
// leave a request that the engine carries out once the dialog has closed, or
// act at once through the engine and the form viewer. The engine creates it by
// class name, shows it and frees it; it reads the database and writes nothing.
// What it shows comes from workbench::ObjectInformationModel.

#include "ObjectInformationModel.h"

#include <engine/ObjectInformationDialog.h>

#include <platform/StringList.h>

#include <QIcon>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TQZBaseFunctionsInterface;
class TQZDataAccessInterface;

class TQZObjectInformation : public engine::ObjectInformationDialog {
    Q_OBJECT
public:
    QGroupBox* gbDescription;
    QLabel* lblObjectIs;
    QLineEdit* tbObjectIs;
    QLabel* lblPartOf;
    QLineEdit* tbPartOf;
    QLabel* lblComputer;
    QLineEdit* tbComputer;
    QLabel* lblSystem;
    QLineEdit* tbSystem;
    QLabel* lblLOC;
    QLineEdit* tbLOC;
    QLabel* lblNoOfEntrysOrFields;
    QLineEdit* tbNoOfEntrysOrFields;
    QPushButton* btnEntryOrFieldsView;
    QLabel* lblLoadTime;
    QLineEdit* tbLoadTime;
    QLabel* Label1;
    QLineEdit* tbLoadFrom;
    QGroupBox* gbComments;
    QListWidget* lbComments;
    QPushButton* btnCodeView;
    QPushButton* btnFormView;
    QPushButton* btnQueryThisObject;
    QGroupBox* gbDependencies;
    QLabel* lblUsedBy;
    QTreeWidget* tvBottomUp;
    QLabel* lblUses;
    QTreeWidget* tvTopDown;
    QPushButton* btnObjectBUView;
    QPushButton* btnQueryObjectBUView;
    QPushButton* btnObjectTDView;
    QPushButton* btnQueryObjectTDView;
    QCheckBox* cbExecOrder;
    QPushButton* cbClose;
    std::vector<QIcon> imgIcons; // 56 pictures of 16 x 16, by icon number
    QMenu* pmnuBUView;
    QAction* ShowinNewViewBU;
    QAction* ShowinFormViewerBU;
    QAction* ShowinEditorBU;
    QMenu* pmnuTDView;
    QAction* ShowinNewViewTD;
    QAction* ShowinFormViewerTD;
    QAction* ShowinEditorTD;

    TQZBaseFunctionsInterface* BaseFunctions;     // borrowed; the engine
    TQZDataAccessInterface* DataAccess = nullptr; // the engine's shared object, one user ours
    std::unique_ptr<platform::StringList> SQL;    // only while a gathering runs
    std::int32_t LanguageID = 0;
    std::int32_t NoOfEntrys = 0;
    std::int32_t NoOfFields = 0;
    bool ExecOrder = false;
    bool Found = false;
    std::int32_t FileID = 0;
    std::int32_t ObjectID = 0;
    std::string SourceDBName;
    std::string ViewCode;
    std::string ViewCodeParameter1;
    std::string ViewCodeParameter2;
    std::string FollowUpMacro;
    std::string FollowUpParameter1;
    std::string FollowUpParameter2;

    TQZObjectInformation(QWidget* AOwner, TQZBaseFunctionsInterface* BaseFunctions,
                         std::string SourceDBName, std::string ObjectName, std::int32_t FileID,
                         std::int32_t ObjectID);
    ~TQZObjectInformation() override;

    bool GetInformation(const std::string& ObjectName, std::int32_t FileID, std::int32_t ObjectID);

    // What the engine reads after the modal run.
    bool found() const override { return Found; }
    std::int32_t fileID() const override { return FileID; }
    std::int32_t objectID() const override { return ObjectID; }
    Makro makro(int index) const override;

    // The packed load time in the user's short date and long time format;
    // empty for a file never loaded (0) or a value that is no date.
    static QString loadTimeText(std::int32_t packed);
    // The identifiers a tree node carries; a null node gives an empty item.
    static TQZItem itemOf(const QTreeWidgetItem* node);
    static int pictureOf(const QTreeWidgetItem* node);

public slots:
    void EntryFieldsClick();
    void CodeClick();
    void ObjectTDClick();
    void ObjectBUClick();
    void btnQueryObjectBUViewClick();
    void btnQueryObjectTDViewClick();
    void btnFormViewClick();
    void cbCloseClick();
    void btnQueryThisObjectClick();
    void cbExecOrderClick();
    void tvBottomUpDblClick();
    void tvTopDownDblClick();
    // A right-button press at Position (viewport coordinates) selects the node there.
    void tvBottomUpMouseDown(const QPoint& Position);
    void tvTopDownMouseDown(const QPoint& Position);
    void pmnuBUViewPopup();
    void pmnuTDViewPopup();
    void ShowinNewViewClick(QObject* Sender);
    void ShowinFormViewerClick(QObject* Sender);
    void ShowinEditorClick(QObject* Sender);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void buildForm();
    void buildTree(QTreeWidget* tree, QMenu* menu, QAction* items[3], const char* suffix);
    void resetControls();
    void showModel();
    void fillTree(QTreeWidget* tree, const workbench::ObjectTree& model);
    void setRequest(workbench::RequestButton button);
    void treeDblClick(QTreeWidget* tree);
    void treeMouseDown(QTreeWidget* tree, const QPoint& position);
    void popup(QTreeWidget* tree, QAction* formViewer);
    QTreeWidget* treeOf(QObject* sender) const;

    std::unique_ptr<workbench::ObjectInformationModel> m_model;
};
