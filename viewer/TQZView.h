#pragma once
// The document window of kind "View": one source database as a lazily expanded
// tree, either its distribution (what contains what) or its dependencies (what
// uses what), top-down or bottom-up, from a chosen View By level. The form holds
// the controls, menus and handlers; the rules live in plain classes of the
// viewer (ViewSettings, ViewTree, MouseBookkeeping, TrackRules, CrudState,
// ExpandAllDriver), and tvMain mirrors the ViewTree. The view holds one use of
// its source database's shared data-access object while it is connected and
// gives it up when it reconnects or goes. It belongs to the main form and
// borrows the engine.

#include "DataFlow.h"
#include "DependencyReading.h"
#include "FilterSql.h"
#include "MouseBookkeeping.h"
#include "SourceReads.h"
#include "TrackRules.h"
#include "TreeMirror.h"
#include "ViewHandles.h"
#include "ViewSettings.h"
#include "ViewTree.h"

#include <core/TQZFormInterface.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QRadioButton;
class TQZFilter;
class TQZItems;
class TQZLanguageDefinitionsInterface;
class ViewTreeWidget;

class TQZView : public TQZFormInterface {
    Q_OBJECT
public:
    // The settings panel.
    QWidget* plViewTypes;
    QPushButton* cbRefreshView;
    QGroupBox* gbType;
    QRadioButton* rbDistribution;
    QRadioButton* rbDependencies;
    QGroupBox* gbViewTrackDirection;
    QRadioButton* rbTopDown;
    QRadioButton* rbBottomUp;
    QGroupBox* gbViewBy;
    QComboBox* cbViewBy;
    QGroupBox* gbFilter;
    QRadioButton* rbFilterOff;
    QRadioButton* rbFilterOn;
    QPushButton* cbSetFilter;
    QGroupBox* gbLimit;
    QLineEdit* tbRootItemLimit;
    QPushButton* btnQuery;
    QLabel* lblUserHint;
    QCheckBox* cbOption;
    QLabel* lblOption;
    // The tree panel.
    QWidget* plMain;
    ViewTreeWidget* tvMain;

    // The view's own menus, merged into the base form's menu bar; mnuView owns
    // their items, the track items among them.
    QObject* mnuView;
    QMenu* View1;
    QMenu* Type1;
    QAction* Distribution1;
    QAction* Dependencies1;
    QMenu* TrackDirection1;
    QAction* TopDown1;
    QAction* BottomUp1;
    QMenu* By1;
    std::vector<QAction*> ByItems; // System1 .. Data1, by level
    QAction* Refresh1;
    QMenu* Filter1;
    QAction* SetRootItemFilter1;
    QAction* ClearRootItemFilter1;
    QMenu* Tracks1;
    QAction* AutoCompleteTrack1;
    QAction* AddTrack1;
    QAction* N7;

    // The tree's popup menu.
    QMenu* pmnuView;
    QAction* ExpandAll1;
    QAction* ExpandAllwithinObject1;
    QAction* ExpandAllwithinPackage1;
    QAction* AutoCompleteTrackfromSelection1;
    QAction* AddTracktoTracks1;

    // The root-item filter dialog; made anew by every connection, owned here
    // (its Qt parent is the view only so that it centres on it).
    std::unique_ptr<TQZFilter> FilterDialog;
    // Where texts of the applied filter, rebuilt by SetFilter.
    std::string ObjectFilterWhere, EntryFilterWhere, RowFilterWhere, WordFilterWhere;
    std::vector<TTrack> TrackList;
    viewer::ViewHandles Handles; // bound by AssignDBPointers
    bool ExpandAllActive = false;     // a plain Expand All is running
    std::int32_t ExpandFileID = 0;    // bounds of Expand All within Object or Package,
    std::int32_t ExpandPackageID = 0; // 0 while no such command runs
    std::int32_t ExpandObjectID = 0;
    std::int32_t ExpandCount = 0; // items expanded by the running Expand All; -1: declined
    viewer::MouseBookkeeping Mouse; // NodeToggled, ClickSelected, PopupNode
    // What the last dependency reading found, the ranges of the last
    // execution-order reading and the steps of the last data-flow reading.
    std::vector<TDependencyRecord> Dependencies;
    std::vector<TCalledEntry> CalledEntries;
    std::vector<TDataFlow> DataFlowItems;
    // The language of the variable last followed; borrowed, the engine owns it.
    TQZLanguageDefinitionsInterface* LanguageDefinition = nullptr;

    TQZView(QWidget* Owner, TQZBaseFunctionsInterface* BaseFunctions, const std::string& FileName,
            const std::string& SourceDBName, const std::string& WindowName);
    ~TQZView() override;

    void ConnectToDB() override;
    void RefreshContent(TQZDataAccessInterface* DataAccess, QObject* Sender,
                        const std::string& Command) override;
    void SetFont(const std::string& FontName, std::int32_t FontSize) override;
    void FormActivated(QObject* Sender) override;

    void AssignDBPointers();
    void RefreshCurrentView();
    void SyncMenuItems();
    void SetUserHint();
    // What the tree is built from: the settings panel as it stands now.
    viewer::ViewSettings CurrentSettings() const;

    void MenuChoice(QObject* Sender);
    void ViewTypeChanged(QObject* Sender);
    void tbLimitChange(QObject* Sender);
    void cbQueryClick(QObject* Sender);
    void FormCreate(QObject* Sender);
    void FormResize(QObject* Sender);

    // The tree's handlers.
    void NodeExpanded(QObject* Sender, viewer::ViewNode* Node);
    void tvMainCollapsed(QObject* Sender, viewer::ViewNode* Node);
    void OnMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                     int Y);
    void OnDbClick(QObject* Sender);
    void NodeSelected(QObject* Sender, viewer::ViewNode* Node);
    bool CheckRecursion(viewer::ViewNode* Node);
    std::int32_t GetCRUDIcon(std::int32_t Current, std::int32_t UseType);
    void ExpandAll1Click(QObject* Sender);

    // The root-item filter.
    void SetFilter1Click(QObject* Sender);
    void ClearFilter1Click(QObject* Sender);
    // At the root-item limit: offers the filter; true when the user took it.
    // The refresh that asked opens the filter dialog once its build is done.
    bool HintAboutFilter(std::int32_t Count);
    // Builds the where texts and selects the cursors the root items read;
    // true when the filter holds a package condition.
    bool SetFilter();
    void AppendFilterString(std::int32_t Index, std::string& Text);
    // The hand-over list becomes filter rows; Command ("DependenciesTopDown")
    // sets the view type and direction.
    void ActivateFilter(const TQZItems& Items, const std::string& Command);

    // The root items and the two expansions.
    void ShowRootItems(std::int32_t BottomUp, std::int32_t Distribution);
    void ShowDistribution(viewer::ViewNode* Node, std::int32_t Direction);
    // The files that share the file's name prefix, as a where text on QZFILE.
    std::string GetSubObjectFilter(std::int32_t FileID);
    std::string BugFixGetRestOfCobolType(std::int32_t FileID, std::int32_t StatementID,
                                         std::int32_t WordID);
    void ShowDependencies(viewer::ViewNode* Node, std::int32_t Direction);
    // The dependency reading of an item and the data flow of a variable.
    bool GetDependencies(const TQZItem& Item, std::int32_t Direction, bool TestOnly,
                         std::int32_t Icon, viewer::ViewNode* ParentNode);
    std::string AddCalledEntrysWithinObject(const std::string& List, std::int32_t FileID,
                                            std::int32_t ObjectID, std::int32_t EntryID);
    std::string AddCallingEntrysWithinObject(const std::string& List, std::int32_t FileID,
                                             std::int32_t ObjectID, std::int32_t EntryID);
    void GetCalledEntrysWithinObject(std::int32_t FileID, std::int32_t ObjectID,
                                     std::int32_t EntryID, std::int32_t HighStatementID,
                                     std::int32_t CallDepth);
    bool GetDataFlow(const TQZDataItem& DataItem, std::int32_t Direction, bool TestOnly);

    // Tracks.
    bool CheckValidTrackInSelection(bool SkipParentCheck, bool SelectMissingParents);
    void Tracks1Click(QObject* Sender);
    void AddTrack1Click(QObject* Sender);
    void AddTracktoTracks1Click(QObject* Sender);
    void AutoCompleteTrack1Click(QObject* Sender);
    void AutoCompleteTrackfromSelection1Click(QObject* Sender);
    void ShowTrack(QObject* Sender);
    bool DataItemExistsInTrack(viewer::ViewNode* Node);

    // The popup menu and the commands that hand the selection or a track to
    // other windows (the lists: ViewHandOvers.h; the enabling: PopupRules.h).
    void PopUpActivated(QObject* Sender);
    void NewView1Click(QObject* Sender);
    void FormViewer1Click(QObject* Sender);
    void Editor1Click(QObject* Sender);
    void ObjectInformation1Click(QObject* Sender);
    void ShowRowsAround1Click(QObject* Sender);
    void ShowRulesforRow1Click(QObject* Sender);
    void NewQuery1Click(QObject* Sender);
    void AddTracktoDiagram1Click(QObject* Sender);
    void AddtoWorkList1Click(QObject* Sender);
    void AddtoWorkListAs1Click(QObject* Sender);
    void btnQueryClick(QObject* Sender);
    // Shows a modal dialog of the view (rows around, rules for row). Tests put
    // their own in place.
    std::function<void(QDialog&)> runModal;

    // The commands on the tree as a whole (the rules: TreeCommands.h, TreePrint.h)
    // and the two dialogs on the selection.
    void Print1Click(QObject* Sender) override;
    void Edit1Click(QObject* Sender) override;
    void Copy1Click(QObject* Sender) override;
    void SelectAll1Click(QObject* Sender) override;
    void ClearSelection1Click(QObject* Sender) override;
    void Find1Click(QObject* Sender) override;
    void FindDialog1Find(QObject* Sender) override;
    void ChangeSelectedItems1Click(QObject* Sender);
    void CountSelectedItems1Click(QObject* Sender);
    void ShowDependentRows1Click(QObject* Sender);
    void Properties2Click(QObject* Sender);
    // Where the next search goes on: the Serial of a node (0 none), looked up
    // before each use, as refreshes and expansions replace nodes while a find
    // dialog stays open.
    std::uint64_t FindNode = 0;
    // Asks which printer, with how many copies; false when the user cancels.
    // Tests put their own in place.
    std::function<bool(QPrinter&)> choosePrint;

    // View codes and the wizard macros (ViewMacros.h).
    std::string DoMakro(const std::string& Name, const std::string& Param1,
                        const std::string& Param2) override;

    // The view document (its format: ViewDocument.h).
    void Open1Click(QObject* Sender) override;
    void Save1Click(QObject* Sender) override;
    void SaveAs1Click(QObject* Sender) override;
    void SaveViewDoc(const std::string& FileName);
    void OpenViewDoc(const std::string& FileName);
    // The file Save As writes, asked with the preset name in the folder; none
    // when the user cancels. Tests put their own in place.
    std::function<std::optional<std::string>(const std::string& Preset, const std::string& Folder)>
        chooseSaveFile;

    // The tree as the view holds it, and the widget that mirrors it; a change
    // made to the tree shows once MirrorTree runs.
    viewer::ViewTree& Tree() { return m_tree; }
    void MirrorTree();
    // The node of a widget item of tvMain.
    viewer::ViewNode* NodeOf(const class QTreeWidgetItem* item) const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void buildSettingsPanel();
    // Connects the popup's hand-over items and the query button.
    void bindCommands();
    // A selection the user or a macro makes ends what the last right press pointed at.
    void selectionChanged() { Mouse.PopupNode = nullptr; }
    QAction* popupItem(const char* name) const;
    void handOver(const std::string& kind, int command, const std::string& mode);
    std::optional<TQZItem> firstSelectedItem() const;
    // Shows the dialog made on the first selected node's item modally and frees it.
    void showItemDialog(const std::function<std::unique_ptr<QDialog>(const TQZItem&)>& make);
    void showModal(QDialog& dialog);
    // The macros' steps.
    std::string wizard(const std::string& Name, const std::string& Param1,
                       const std::string& Param2);
    std::string viewCode(const std::string& Name, const std::string& Param1,
                         const std::string& Param2);
    void selectFirstNode();
    void selectFirstTrack();
    void expandFirstNode();
    std::optional<std::string> askSaveFile(const std::string& Preset, const std::string& Folder);
    void buildMenus();
    void buildPopupMenu();
    void showMessageTree(const std::string& caption);
    void removeTracks();
    // Appends the track to TrackList with its item at the end of the Tracks menu.
    void addTrack(TTrack track);
    void applyOptionBox(const viewer::OptionBox& box);
    TQZDataAccessInterface& connection() const;
    // The SQL of the applied filter as the panel stands.
    viewer::FilterSql filterSql() const;
    void pullSelection();
    void expandNode(viewer::ViewNode& node);
    QAction* viewByItem(viewer::Level level) const;

    // The readings of the tree over the view's connection.
    viewer::SourceReads reads();
    viewer::DependencyReading dependencyReading();
    viewer::DataFlowReading dataFlowReading();

    // Held while an expansion, an Expand All, a blink or the restore of a track
    // lets events be handled with nodes of the tree in hand: no command may
    // rebuild the tree then (rebuildRefused).
    class Pumping {
    public:
        explicit Pumping(TQZView& view) : m_view(view) { ++m_view.m_pumping; }
        ~Pumping() { --m_view.m_pumping; }
        Pumping(const Pumping&) = delete;
        Pumping& operator=(const Pumping&) = delete;

    private:
        TQZView& m_view;
    };
    // True, with the reason in the user hint, while a Pumping is held.
    bool rebuildRefused();

    viewer::ViewTree m_tree;
    std::int32_t m_pumping = 0;      // Pumping objects held, 0 or more
    bool m_filterAfterBuild = false; // the user took the filter offered by a build
    std::unique_ptr<viewer::TreeMirror> m_mirror;
};
