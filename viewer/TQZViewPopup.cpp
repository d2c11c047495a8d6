// The view window's popup menu and the commands that reach other windows: the
// form's side of PopupRules (what the menu allows) and ViewHandOvers (what each
// command hands over). Other windows are reached only through the engine; the
// three workbench dialogs are made here, on the view's connection.

#include "TQZView.h"

#include "PopupRules.h"
#include "ViewHandOvers.h"
#include "ViewTreeWidget.h"

#include <workbench/TQZFormShow.h>
#include <workbench/TQZRowsAround.h>
#include <workbench/TQZRulesForRow.h>

#include <core/TQZBaseFunctionsInterface.h>
#include <core/TQZDataAccessInterface.h>
#include <core/TQZItems.h>

#include <platform/Clock.h>
#include <platform/DosDateTime.h>
#include <platform/Exception.h>
#include <platform/WaitCursor.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <chrono>
#include <memory>

using viewer::HandOver;
using viewer::ViewNode;

namespace {

std::string useTime() {
    return platform::formatLocalTime(std::chrono::system_clock::to_time_t(platform::Clock::now()));
}

// The engine answers with a text that is empty on success. Throwing the others lets a failed
// hand-over leave a command like any other error, and DoMakro turns it back into an answer.
void report(const std::string& answer) {
    if (!answer.empty())
        throw platform::Exception(answer);
}

} // namespace

QAction* TQZView::popupItem(const char* name) const {
    // The search goes down through submenus too, and the result is null if there is no action of
    // that name.
    return pmnuView->findChild<QAction*>(name);
}

// Connects the popup entries, their keys and the query button to the handlers. The names must
// exist in pmnuView, because bind uses the found action without a test. It is meant to run once
// per window: a second run would connect the handlers again, and one click would execute a command
// twice.
void TQZView::bindCommands() {
    const auto bind = [this](const char* name, void (TQZView::*handler)(QObject*)) {
        QAction* action = popupItem(name);
        // The action is passed on as the Sender, which NewQuery1Click needs to tell its two
        // entries apart.
        connect(action, &QAction::triggered, this,
                [this, action, handler] { runHandler([&] { (this->*handler)(action); }); });
        return action;
    };
    // The keys act on the states the menu last showed, also while it is closed.
    const struct {
        const char* name;
        void (TQZView::*handler)(QObject*);
        Qt::Key key;
    } showIn[] = {{"NewView1", &TQZView::NewView1Click, Qt::Key_F1},
                  {"FormViewer1", &TQZView::FormViewer1Click, Qt::Key_F2},
                  {"Editor1", &TQZView::Editor1Click, Qt::Key_F3},
                  {"ObjectInformation1", &TQZView::ObjectInformation1Click, Qt::Key_F4}};
    for (const auto& entry : showIn) {
        QAction* action = bind(entry.name, entry.handler);
        action->setShortcut(QKeySequence(entry.key));
        action->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works through the widgets its action belongs to; adding the action to the
        // window makes the key work without the menu.
        addAction(action);
    }
    bind("ShowRowsAround1", &TQZView::ShowRowsAround1Click);
    bind("ShowRulesforRow1", &TQZView::ShowRulesforRow1Click);
    // This entry and the next share a handler, which decides by the object name of the sender.
    bind("QuerySelectionforStatements1", &TQZView::NewQuery1Click);
    bind("QueryTrackforStatements1", &TQZView::NewQuery1Click);
    bind("AddTracktoDiagram1", &TQZView::AddTracktoDiagram1Click);
    bind("AddtoWorkList1", &TQZView::AddtoWorkList1Click);
    bind("AddtoWorkListAs1", &TQZView::AddtoWorkListAs1Click);
    bind("ShowDependentRows1", &TQZView::ShowDependentRows1Click);
    bind("Properties2", &TQZView::Properties2Click);
    bind("ChangeSelectedItems1", &TQZView::ChangeSelectedItems1Click);
    bind("CountSelectedItems1", &TQZView::CountSelectedItems1Click);
    // The Edit menu's commands, on the keys and here.
    bind("Copy2", &TQZView::Copy1Click);
    bind("SelectAll2", &TQZView::SelectAll1Click);
    bind("ClearSelection2", &TQZView::ClearSelection1Click);
    connect(btnQuery, &QPushButton::clicked, this,
            [this] { runHandler([&] { btnQueryClick(btnQuery); }); });
    // The states are worked out just before the menu appears, from the selection at that moment.
    connect(pmnuView, &QMenu::aboutToShow, this,
            [this] { runHandler([&] { PopUpActivated(pmnuView); }); });
    // What the right press pointed at counts for this opening only.
    connect(pmnuView, &QMenu::aboutToHide, this, [this] { selectionChanged(); });
}

// Tidies the selection, asks the popup rules what it allows and sets the entries accordingly. It
// also serves btnQueryClick, where no menu is shown.
void TQZView::PopUpActivated(QObject* /*Sender*/) {
    platform::WaitCursor hourglass;
    // Must come before popupItems, which judges the selection as it is left here; the widget is
    // redrawn only if something changed.
    if (viewer::cleanSelection(m_tree, Mouse.PopupNode))
        m_mirror->showSelection();
    // The rules know nothing of the database, so the lookup in QZPACKAGE is passed in. For FileID
    // 12 and ObjectID 34 it selects "QZObjectFileID = 12 AND QZObjectID = 34"; without DataAccess
    // the answer is no.
    const viewer::PopupItems items =
        viewer::popupItems(m_tree, [this](const TQZItem& item) {
            return DataAccess != nullptr &&
                   DataAccess->SelectBegin(Handles.QZPACKAGE.Table,
                                           "QZObjectFileID = " + std::to_string(item.FileID) +
                                               " AND QZObjectID = " + std::to_string(item.ObjectID));
        });
    // A submenu is enabled through its own menu action, so the table below cannot cover it.
    if (auto* showIn = pmnuView->findChild<QMenu*>("Showin1"))
        showIn->menuAction()->setEnabled(items.ShowIn);
    const struct {
        const char* name;
        bool enabled;
    } states[] = {{"NewView1", items.ShowIn},
                  {"FormViewer1", items.FormViewer},
                  {"Editor1", items.Editor},
                  {"ObjectInformation1", items.ObjectInformation},
                  {"ShowDependentRows1", items.ShowDependentRows},
                  {"ShowRowsAround1", items.ShowRowsAround},
                  {"ShowRulesforRow1", items.ShowRulesforRow},
                  {"Properties2", items.Properties},
                  {"ExpandAll1", items.ExpandAll},
                  {"ExpandAllwithinObject1", items.ExpandAllwithinObject},
                  {"ExpandAllwithinPackage1", items.ExpandAllwithinPackage},
                  {"QuerySelectionforStatements1", items.QuerySelection},
                  {"QueryTrackforStatements1", items.QueryTrack},
                  {"AutoCompleteTrackfromSelection1", items.AutoCompleteTrack},
                  {"AddTracktoTracks1", items.AddTrack},
                  {"AddTracktoDiagram1", items.AddTrack},
                  {"AddtoWorkList1", items.AddtoWorkList},
                  {"AddtoWorkListAs1", items.AddtoWorkList}};
    // A name the menu does not have is passed over here, unlike in bindCommands.
    for (const auto& state : states)
        if (QAction* action = popupItem(state.name))
            action->setEnabled(state.enabled);
    // These two actions are held as members and follow the same rules as their counterparts in the
    // popup.
    AutoCompleteTrack1->setEnabled(items.AutoCompleteTrack);
    AddTrack1->setEnabled(items.AddTrack);
}

// Common path of the commands that pass nodes to another window. The command is the number of a
// HandOver enumerator and decides what fillHandOver puts in the list; the kind names the receiving
// window and the mode tells it what to do. A refusal by the engine is thrown by report.
void TQZView::handOver(const std::string& kind, int command, const std::string& mode) {
    TQZItems list;
    viewer::fillHandOver(m_tree, static_cast<HandOver>(command), list);
    // The list lives until the receiving window has read it.
    report(BaseFunctions->NewWindow(kind, "", SourceDBName, &list, mode));
}

namespace {

viewer::ModeChoices choicesOf(const TQZView& view) {
    viewer::ModeChoices choices;
    choices.distribution = view.rbDistribution->isChecked();
    choices.topDown = view.rbTopDown->isChecked();
    choices.viewBy = view.cbViewBy->currentText().toStdString();
    // A ticked box that is hidden counts as off. isHidden is asked rather than isVisible, which
    // would also be false while the window itself is not shown.
    choices.optionOn = !view.cbOption->isHidden() && view.cbOption->isChecked();
    return choices;
}

} // namespace

// The flag passed to newViewMode is true when the tree widget itself is the sender, as opposed to
// the menu entry or its key.
void TQZView::NewView1Click(QObject* Sender) {
    handOver("View", static_cast<int>(HandOver::NewView),
             viewer::newViewMode(choicesOf(*this), Sender == tvMain));
}

// A sender that is null or has another name means the selection; only the track entry passes a
// mode.
void TQZView::NewQuery1Click(QObject* Sender) {
    if (Sender != nullptr && Sender->objectName() == "QueryTrackforStatements1")
        handOver("Query", static_cast<int>(HandOver::QueryTrack),
                 viewer::queryTrackMode(choicesOf(*this)));
    else
        handOver("Query", static_cast<int>(HandOver::QuerySelection), "");
}

void TQZView::AddTracktoDiagram1Click(QObject* /*Sender*/) {
    platform::WaitCursor hourglass;
    handOver("Diagram", static_cast<int>(HandOver::Diagram), viewer::diagramMode(choicesOf(*this)));
}

void TQZView::AddtoWorkList1Click(QObject* /*Sender*/) {
    platform::WaitCursor hourglass;
    handOver("WorkList", static_cast<int>(HandOver::WorkList), "AddToWorkList");
}

void TQZView::AddtoWorkListAs1Click(QObject* /*Sender*/) {
    platform::WaitCursor hourglass;
    // Differs from AddtoWorkList1Click in the mode alone; the list is filled in the same way.
    handOver("WorkList", static_cast<int>(HandOver::WorkList), "AddToWorkListAs");
}

void TQZView::btnQueryClick(QObject* /*Sender*/) {
    // Brings the states of the entries up to date first, since the menu may have been shown last
    // for another selection. The track query is then preferred wherever it is allowed.
    PopUpActivated(btnQuery);
    NewQuery1Click(popupItem("QueryTrackforStatements1")->isEnabled()
                       ? popupItem("QueryTrackforStatements1")
                       : popupItem("QuerySelectionforStatements1"));
}

// Gives the item of the node at the front of the selection. The result is empty if nothing is
// selected or if the node has no item, so callers must test it.
std::optional<TQZItem> TQZView::firstSelectedItem() const {
    if (m_tree.selection().empty())
        return std::nullopt;
    return viewer::nodeItem(*m_tree.selection().front());
}

void TQZView::Editor1Click(QObject* /*Sender*/) {
    const std::optional<TQZItem> item = firstSelectedItem();
    if (!item)
        return;
    // Stays empty if there is no data access or the file has no row in QZFILE; the editor is then
    // opened without a language.
    std::string language;
    if (DataAccess != nullptr &&
        DataAccess->SelectBegin(Handles.QZFILE.Table, "QZFileID = " + std::to_string(item->FileID)))
        language = std::to_string(
            DataAccess->GetFieldValue(Handles.QZFILE.Table, Handles.QZFILE.QZLanguageID).toInt32());
    // The one item travels as the single entry of a hand-over list: a sender is an object.
    TQZItems sender;
    sender.Items.push_back(*item);
    report(BaseFunctions->NewWindow("EditorController", "", SourceDBName, &sender, language));
}

void TQZView::ObjectInformation1Click(QObject* /*Sender*/) {
    if (const std::optional<TQZItem> item = firstSelectedItem())
        BaseFunctions->ShowObjectInformation(SourceDBName, "", item->FileID, item->ObjectID);
}

void TQZView::FormViewer1Click(QObject* /*Sender*/) {
    const std::optional<TQZItem> item = firstSelectedItem();
    if (!item)
        return;
    platform::WaitCursor hourglass;
    // Owned by the view and freed with it; every use opens another one.
    auto* viewer = new TQZFormShow(this, DataAccess, *item);
    viewer->move(x() + 100, y() + 100);
    viewer->setWindowTitle(QString::fromStdString(m_tree.selection().front()->Caption));
    // Not modal, so the view stays usable and several viewers can be open side by side. That is
    // why it is made with new: it must outlive this call.
    viewer->setModal(false);
    viewer->show();
    // Logged after show, so a viewer whose construction failed leaves no entry.
    BaseFunctions->LogUse(useTime(), "FormViewer", viewer->windowTitle().toStdString());
}

// Frame shared by the dialogs on one item: it finds the item, has make build the dialog and runs
// it modally. The dialog belongs to the unique_ptr here and is destroyed on return, although the
// view is its parent.
void TQZView::showItemDialog(
    const std::function<std::unique_ptr<QDialog>(const TQZItem&)>& make) {
    const std::optional<TQZItem> item = firstSelectedItem();
    if (!item)
        return;
    std::unique_ptr<QDialog> dialog;
    {
        // The constructor fills the dialog.
        platform::WaitCursor hourglass;
        // The wait cursor covers the construction only; its block ends before the dialog runs, so
        // the user does not work under an hourglass.
        dialog = make(*item);
    }
    // When runModal is set it takes the place of exec, so the dialog is run by the hook and not by
    // its own event loop.
    if (runModal)
        runModal(*dialog);
    else
        dialog->exec();
}

void TQZView::ShowRowsAround1Click(QObject* /*Sender*/) {
    // The lambda runs before showItemDialog returns, so capturing this is enough, and the dialog
    // reads through the view's own DataAccess.
    showItemDialog([this](const TQZItem& item) {
        return std::make_unique<TQZRowsAround>(this, item, DataAccess);
    });
}

void TQZView::ShowRulesforRow1Click(QObject* /*Sender*/) {
    showItemDialog([this](const TQZItem& item) {
        return std::make_unique<TQZRulesForRow>(this, item, DataAccess);
    });
}
