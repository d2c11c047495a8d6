// The view window's macros: view codes and the wizard, run through the same
// controls and commands a user has (ViewMacros.h reads the codes).

#include "TQZView.h"

#include "TQZFilter.h"
#include "ViewMacros.h"
#include "ViewTreeWidget.h"

#include <core/TQZBaseFunctionsInterface.h>
#include <core/TQZDataAccessInterface.h>
#include <core/TQZQueryRow.h>

#include <platform/DialogService.h>
#include <platform/Exception.h>
#include <platform/WaitCursor.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

using viewer::Level;
using viewer::ViewNode;

namespace {

// Positions in viewer::kFilterAttributes; the caption found there is then looked up in the row's
// attribute box.
constexpr std::int32_t kObjectsName = 4;
constexpr std::int32_t kEntrysName = 6;
// Positions in the row's operator box, so they depend on the order of its entries.
constexpr std::int32_t kEquals = 0;
constexpr std::int32_t kBeginsWith = 2;

void setViewBy(QComboBox& box, Level level) {
    // Choosing the level runs no change handling.
    const QSignalBlocker quiet(&box);
    // The value of the enumerator is used as the index, so Level and the entries of the box must
    // keep the same order.
    box.setCurrentIndex(static_cast<int>(level));
}

} // namespace

// Sends a macro to the wizard, to one of two fixed commands or to the view codes. The answer is
// text, empty when there is nothing to report, and an exception is turned into its message instead
// of reaching the caller.
std::string TQZView::DoMakro(const std::string& Name, const std::string& Param1,
                             const std::string& Param2) {
    platform::WaitCursor hourglass;
    try {
        // Tests the beginning of the name: "Wizard ViewQuery" goes to the wizard as well, which
        // looks at the full name itself near its end.
        if (Name.rfind("Wizard", 0) == 0)
            return wizard(Name, Param1, Param2);
        if (Name == "ViewQuery") {
            selectFirstNode();
            ExpandAll1Click(ExpandAll1);
            // The track is looked for in the tree as the expansion left it, and btnQueryClick then
            // chooses its command from this selection.
            selectFirstTrack();
            btnQueryClick(btnQuery);
            return Param1.empty() ? std::string()
                                  : BaseFunctions->DoMakro("Wizard Search", Param1, "");
        }
        if (Name == "FormView") {
            selectFirstNode();
            FormViewer1Click(popupItem("FormViewer1"));
            return {};
        }
        return viewCode(Name, Param1, Param2);
    } catch (const std::exception& e) {
        return e.what();
    }
}

// selectionChanged is also called when the popup menu closes, to drop what the right press pointed
// at; calling it first keeps an earlier press from counting for the macro. An empty tree ends with
// nothing selected.
void TQZView::selectFirstNode() {
    selectionChanged();
    m_tree.clearSelection();
    if (!m_tree.empty())
        m_tree.select(*m_tree.roots().front());
    m_mirror->showSelection();
}

void TQZView::selectFirstTrack() {
    selectionChanged();
    m_tree.clearSelection();
    for (ViewNode* node : viewer::firstTrack(m_tree))
        m_tree.select(*node);
    m_mirror->showSelection();
}

void TQZView::expandFirstNode() {
    if (m_tree.empty())
        return;
    // There is a first root, since the empty tree has returned above.
    ViewNode& first = *m_tree.roots().front();
    if (!first.Expanded) {
        NodeExpanded(tvMain, &first);
        m_mirror->showSelection();
    }
}

std::string TQZView::viewCode(const std::string& Name, const std::string& Param1,
                              const std::string& Param2) {
    const std::optional<viewer::ViewCode> code = viewer::parseViewCode(Name);
    if (!code)
        return "TQZView.DoMakro: \"" + Name + "\" is no view code";
    // The name the hand-over filter wrote into the first row, read before anything changes.
    const std::string value =
        FilterDialog && FilterDialog->rows().count() > 0 ? FilterDialog->rows().GetQueryRow(0).value
                                                         : std::string();
    // Stands before the first change of a control, so a missing value leaves the view as it was.
    // Passing it with Param1 set also means that FilterDialog exists, because value can only have
    // come from its first row.
    if (!Param1.empty() && value.empty())
        return "TQZView.DoMakro: " + std::string(viewer::missingMessage(viewer::Missing::Value));
    // The level, the dependency kind and the direction are optional in a code; one that is absent
    // leaves its control as the user had it. The option below is set in either case.
    if (code->viewBy)
        setViewBy(*cbViewBy, *code->viewBy);
    if (code->dependencies)
        (*code->dependencies ? Dependencies1 : Distribution1)->trigger();
    if (code->topDown)
        (*code->topDown ? TopDown1 : BottomUp1)->trigger();
    cbOption->setChecked(code->option);
    if (!Param1.empty()) {
        // "FilterObject" filters by object name, and another non-empty Param1 by entry name.
        // Param2 "begins with" selects operator 2; other texts fall back to equality.
        const bool objects = Param1 == "FilterObject";
        FilterDialog->InitFilter(objects ? "Object" : "Entry");
        FilterDialog->cbClearClick(nullptr);
        TQZQueryRow* row = FilterDialog->GetQueryRow(0);
        row->cbAttribute->setCurrentIndex(row->cbAttribute->findText(
            viewer::kFilterAttributes[objects ? kObjectsName : kEntrysName].caption));
        row->cbOperator->setCurrentIndex(Param2 == "begins with" ? kBeginsWith : kEquals);
        row->cbValue->setEditText(QString::fromStdString(value));
        // A refused Apply leaves the filter as it was: no tree without it.
        if (!FilterDialog->cbApplyClick(nullptr))
            return "TQZView.DoMakro: the filter of \"" + Name + "\" was refused";
    }
    RefreshCurrentView();
    if (code->expandFirst && !m_tree.empty() && m_tree.roots().front()->Icon > 0)
        expandFirstNode();
    return {};
}

// Works in two passes: it first lists the objects of the given name top down, then chooses the
// direction from the first one found and builds the view again. "Wizard ViewQuery" goes on to a
// query and a search.
std::string TQZView::wizard(const std::string& Name, const std::string& Param1,
                            const std::string& Param2) {
    (void)connection();
    // An empty name would be refused by the filter; nothing is changed for it.
    if (Param1.empty())
        return "TQZView.DoMakro: " + std::string(viewer::missingMessage(viewer::Missing::Value));
    Dependencies1->trigger();
    TopDown1->trigger();
    setViewBy(*cbViewBy, Level::Object);
    cbOption->setChecked(false);
    FilterDialog->InitFilter("Object");
    FilterDialog->cbClearClick(nullptr);
    TQZQueryRow* row = FilterDialog->GetQueryRow(0);
    row->cbAttribute->setCurrentIndex(
        row->cbAttribute->findText(viewer::kFilterAttributes[kObjectsName].caption));
    row->cbOperator->setCurrentIndex(kEquals);
    row->cbValue->setEditText(QString::fromStdString(Param1));
    if (!FilterDialog->cbApplyClick(nullptr))
        return "TQZView.DoMakro: the filter of \"" + Name + "\" was refused";
    rbFilterOn->setChecked(true);
    RefreshCurrentView();

    std::int32_t found = 0;
    m_tree.walk([&found](ViewNode& node) {
        // Nodes whose Icon is 0 or less do not count, so a tree made only of such nodes is treated
        // as nothing found.
        found += node.Icon > 0 ? 1 : 0;
        return true;
    });
    if (found == 0) {
        // The user corrects the name in the filter dialog.
        SetFilter1Click(cbSetFilter);
        return {};
    }
    // A count above zero proves that the tree has a root.
    const ViewNode& first = *m_tree.roots().front();
    // Stays empty unless the first root has an item, its Icon is 16 and its file is found in
    // QZFILE; wizardDirection has to cope with that.
    std::optional<std::int32_t> language;
    if (const TQZItem* item = first.item(); item != nullptr && first.Icon == 16 &&
                                            DataAccess->SelectBegin(Handles.QZFILE.Table,
                                                                    "QZFileID = " + std::to_string(
                                                                                        item->FileID)))
        language =
            DataAccess->GetFieldValue(Handles.QZFILE.Table, Handles.QZFILE.QZLanguageID).toInt32();
    // Decided before the refresh below, because first refers into the tree that is refreshed
    // there.
    const viewer::WizardDirection direction = viewer::wizardDirection(first.Icon, language);
    if (direction == viewer::WizardDirection::None)
        return {};
    const bool bottomUp = direction == viewer::WizardDirection::BottomUp;
    Dependencies1->trigger();
    (bottomUp ? BottomUp1 : TopDown1)->trigger();
    RefreshCurrentView();
    selectFirstNode();
    // The count comes from the first pass. With two hits the user is asked, and an answer other
    // than Yes ends the macro with the new view shown and its first node selected.
    if (found > 1) {
        platform::DialogRequest question;
        question.text = "More than one Object have this name. Continue with the first Object?";
        question.kind = platform::DialogKind::Information;
        question.buttons = {platform::DialogButton::Yes, platform::DialogButton::No};
        question.defaultButton = platform::DialogButton::Yes;
        if (platform::dialogs().ask(question) != platform::DialogButton::Yes)
            return {};
    }
    if (bottomUp)
        expandFirstNode();
    else
        ExpandAll1Click(ExpandAll1);
    // Other wizard names stop at the expanded view. Param2 is used from here on only, as the text
    // of the search.
    if (Name != "Wizard ViewQuery")
        return {};
    selectFirstTrack();
    btnQueryClick(btnQuery);
    return BaseFunctions->DoMakro("Wizard Search", Param2, "");
}
