// The view window's File commands on view documents: the form's side of
// ViewDocument, which draws the format and checks it.

#include "TQZView.h"

#include "TQZFilter.h"
#include "ViewDocument.h"
#include "ViewTreeWidget.h"

#include <core/TQZBaseFunctionsInterface.h>
#include <core/WindowRules.h>

#include <platform/AtomicFile.h>
#include <platform/DialogService.h>
#include <platform/Exception.h>
#include <platform/ProgramFolder.h>
#include <platform/WaitCursor.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include <filesystem>

namespace {

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

const char* const kViewFilter = "Veltrane View files (*.vnv)";

} // namespace

// Cancelling the dialog and leaving it without a file both come back as nullopt, which
// SaveAs1Click takes as nothing to do. A name typed without a suffix gets the default one, so
// "Orders" is returned as "Orders.vnv" and the caller's test for an existing file sees the final
// name.
std::optional<std::string> TQZView::askSaveFile(const std::string& Preset,
                                                const std::string& Folder) {
    QFileDialog dialog(this, QString(), qt(Folder), kViewFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("vnv");
    dialog.selectFile(qt(Preset));
    // The view asks its own question about an existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

void TQZView::Open1Click(QObject* Sender) {
    TQZFormInterface::Open1Click(Sender);
}

void TQZView::Save1Click(QObject* /*Sender*/) {
    // Goes back to the file of the last successful save or open without a question; SaveViewDoc
    // and OpenViewDoc set FileName and enable Save1 together, once they have succeeded.
    SaveViewDoc(FileName);
}

void TQZView::SaveAs1Click(QObject* /*Sender*/) {
    const std::string folder = platform::programFolder() + "Views";
    std::error_code ignored;
    // An existing folder is no error here, and a failure does not throw: the dialog still opens,
    // and the user can choose another place.
    std::filesystem::create_directories(folder, ignored);
    const std::optional<std::string> chosen =
        chooseSaveFile ? chooseSaveFile(WindowName, folder) : askSaveFile(WindowName, folder);
    if (!chosen || chosen->empty())
        return;
    if (std::filesystem::exists(*chosen) &&
        !platform::dialogs().askYesNo("Overwrite existing file?", false))
        return;
    // SaveViewDoc takes the name for the document, the title and the notification from this
    // member, so it has to be set before the call.
    WindowName = viewer::windowNameOfFile(*chosen);
    SaveViewDoc(*chosen);
}

// Collects the controls, the applied filter, the tree and the tracks in one document and writes it
// in a single step. The title, FileName and Save1 change after the write, so a failed write, which
// leaves as a platform::Exception, does not touch them.
void TQZView::SaveViewDoc(const std::string& FileName) {
    platform::WaitCursor hourglass;
    try {
        viewer::ViewDocument document;
        document.WindowName = WindowName;
        document.SourceDBName = SourceDBName;
        document.Dependencies = rbDependencies->isChecked();
        document.TopDown = rbTopDown->isChecked();
        document.ViewBy = cbViewBy->currentText().toStdString();
        document.Option = cbOption->isChecked();
        document.FilterOn = rbFilterOn->isChecked();
        document.Limit = tbRootItemLimit->text().toStdString();
        if (FilterDialog) {
            // The rows that filter the tree, not what the dialog shows since.
            const std::vector<viewer::FilterRow>& applied = FilterDialog->rows().AppliedRows;
            // An applied row carries the join to the row below it, while the document keeps the
            // join to the row above, hence k - 1. With A joined by And to B, and B by another join
            // to C, the stored flags are false, true, false.
            for (std::size_t k = 0; k < applied.size(); ++k)
                document.FilterRows.push_back(
                    {k > 0 && applied[k - 1].join == viewer::Join::And, applied[k].attribute,
                     applied[k].op, applied[k].value});
            document.CaseSensitive = FilterDialog->CaseSensitive();
        }
        viewer::takeTree(m_tree, document);
        document.Tracks = TrackList;
        platform::writeFileAtomically(FileName, viewer::writeViewDocument(document));
    } catch (const std::exception& e) {
        throw platform::Exception(std::string("TQZView.SaveViewDoc: ") + e.what());
    }
    setWindowTitle(qt(core::fullCaption(WindowName, SourceDBName)));
    BaseFunctions->WindowNameChanged(this, WindowName);
    // The parameter hides the member of the same name. When called from Save1Click it refers to
    // that very member, and the assignment changes nothing.
    this->FileName = FileName;
    Save1->setEnabled(true);
}

void TQZView::OpenViewDoc(const std::string& FileName) {
    if (rebuildRefused())
        return;
    // Kept because SourceDBName is overwritten before the connection is tried; it is the way back
    // if the stored database cannot be reached.
    const std::string fallback = SourceDBName;
    try {
        platform::WaitCursor hourglass;
        // Checked whole before anything of the window changes.
        const viewer::ViewDocument document =
            viewer::readViewDocument(platform::readWholeFile(FileName));
        const std::string stored =
            viewer::storedWindowName(document.WindowName, document.SourceDBName);
        SourceDBName = document.SourceDBName;
        try {
            ConnectToDB();
        } catch (const std::exception&) {
            platform::dialogs().showMessage(
                "Connection to database " + document.SourceDBName + " failed" + "\r" +
                (fallback.empty() ? std::string("Connection is changed to default database")
                                  : "Connection is changed to current database " + fallback));
            SourceDBName = fallback;
            // A failure of this second attempt is not handled here; it reaches the outer catch and
            // ends the opening.
            ConnectToDB();
        }
        // Names the database really connected: a view stored as "Orders" that fell back to TEST
        // becomes "Orders on TEST".
        WindowName = stored + " on " + SourceDBName;

        (document.Dependencies ? rbDependencies : rbDistribution)->setChecked(true);
        (document.TopDown ? rbTopDown : rbBottomUp)->setChecked(true);
        // findText gives -1 for a level the box does not have, and the box then keeps its current
        // level. The blocker keeps the box's change handling from running in the middle of the
        // restore.
        if (const int level = cbViewBy->findText(qt(document.ViewBy)); level >= 0) {
            const QSignalBlocker quiet(cbViewBy);
            cbViewBy->setCurrentIndex(level);
        }
        cbOption->setChecked(document.Option);
        (document.FilterOn ? rbFilterOn : rbFilterOff)->setChecked(true);
        tbRootItemLimit->setText(qt(document.Limit));
        applyOptionBox(viewer::optionBox(CurrentSettings(), viewer::ChangeSource::Other));

        FilterDialog->WhereClause().Clear();
        for (std::size_t k = 0; k < document.FilterRows.size(); ++k) {
            const viewer::DocumentFilterRow& row = document.FilterRows[k];
            // The first row has nothing above it and gets -1; later rows get 1 for And and 2
            // otherwise. Stored flags false, true, false are added as -1, 1, 2.
            FilterDialog->AddFilterRow(row.attribute, row.op, row.value,
                                       k == 0 ? -1 : (row.andAbove ? 1 : 2));
        }
        FilterDialog->cbCaseSensitive->setChecked(document.CaseSensitive);
        if (!document.FilterRows.empty())
            (void)FilterDialog->cbApplyClick(nullptr);

        // The mouse state, the widget and the tracks are cleared before the tree is reset, so that
        // none of them still refers to a node of the old tree.
        Mouse.forgetNodes();
        m_mirror->clear();
        removeTracks();
        m_tree.reset(CurrentSettings());
        viewer::buildTree(document, m_tree);
        // An expanded node that still has its placeholder is read from the
        // database, as its expansion would.
        std::vector<viewer::ViewNode*> unread;
        m_tree.walk([&unread](viewer::ViewNode& node) {
            if (node.Expanded && node.neverExpanded()) {
                // Marked as collapsed so that setExpanded below performs a real expansion. The
                // nodes are gathered first because expanding them during the walk would change the
                // tree being walked.
                node.Expanded = false;
                unread.push_back(&node);
            }
            return true;
        });
        tvMain->setUpdatesEnabled(false);
        m_mirror->rebuild();
        tvMain->setUpdatesEnabled(true);
        tvMain->PopupMenu = pmnuView;
        const Pumping holding(*this);
        for (viewer::ViewNode* node : unread)
            m_mirror->setExpanded(*node, true);
        for (const TTrack& track : document.Tracks)
            addTrack(track);
    } catch (const std::exception& e) {
        throw platform::Exception(std::string("TQZView.OpenViewDoc: ") + e.what());
    }
    setWindowTitle(qt("Veltrane - " + WindowName));
    BaseFunctions->WindowNameChanged(this, WindowName);
    this->FileName = FileName;
    Save1->setEnabled(true);
    SyncMenuItems();
    SetUserHint();
}
