// The query window's documents and rules: File > Open, Save and Save As, the
// reading and writing of a query document, and the Include Rules and Indent
// boxes. The codec is QueryDocument; the passes over the result are in
// IncludeRules.

#include "TQZQuery.h"

#include "IncludeRules.h"
#include "QueryWindowRules.h"

#include <core/TQZBaseFunctionsInterface.h>
#include <core/TQZDataAccessInterface.h>
#include <core/WindowRules.h>

#include <platform/DialogService.h>
#include <platform/Exception.h>
#include <platform/ProgramFolder.h>
#include <platform/Text.h>
#include <platform/WaitCursor.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <filesystem>

namespace {

// Stands in lblOrderBy when a document brings a statements result; a track in the same document
// then puts its own saved label over it.
constexpr const char* kStatementsOrder =
    "Order by: System, Computer, Application, Object, Entry, Statement";

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// The stack keeps a connective on the row before the join, the document keeps it on the row after,
// so each row looks back at its predecessor. Three rows with the connectives And, Or and anything
// are written as false, true, false. The first row is false because nothing precedes it, and the
// last row's own connective is not written.
std::vector<query::DocumentCriteriaRow> documentRows(const query::CriteriaStack& Stack) {
    std::vector<query::DocumentCriteriaRow> rows;
    const std::vector<query::CriteriaRow>& shown = Stack.rows();
    for (std::size_t i = 0; i < shown.size(); ++i)
        rows.push_back({i > 0 && shown[i - 1].connective == query::Connective::And,
                        shown[i].attribute, shown[i].operatorIndex, shown[i].value});
    return rows;
}

// Restores what a long command changed on every way out.
struct Restore {
    QWidget* grid;
    // Null for commands that do not set the flag; then only painting is restored.
    bool* filling;
    // Runs on return and on exception alike. It writes fixed values, not the earlier ones, so an
    // inner command that ends also turns painting on for the command that called it.
    ~Restore() {
        grid->setUpdatesEnabled(true);
        if (filling != nullptr)
            *filling = false;
    }
};

} // namespace

// ---- include rules and indent ----

void TQZQuery::cbIncludeRulesClick(QObject* /*Sender*/) {
    platform::WaitCursor hourglass;
    dbgResult->setUpdatesEnabled(false);
    const Restore restore{dbgResult, nullptr};
    // Taking the rules out works on the result table alone, so this branch comes before the check
    // for a connection.
    if (!cbIncludeRules->isChecked()) {
        CheckDataCell(false);
        query::excludeRules(CDS_QUERYRESULT);
        cbIndent->hide();
        refreshGrid();
        return;
    }
    if (DataAccess == nullptr)
        throw platform::Exception("Not connected to Source Database " + SourceDBName);
    Filling = true;
    CheckDataCell(true);
    // A second guard, because the first was made before Filling was set. Locals go in reverse
    // order, so this one clears the flag first.
    const Restore filling{dbgResult, &Filling};
    lblCount->setText("Getting Rules for Results...");
    // The read below runs in this thread and keeps the event loop waiting, so the label has to
    // paint at once; a plain update would show only after the read.
    lblCount->repaint();
    bool read = false;
    try {
        read = query::includeRules(CDS_QUERYRESULT, *DataAccess, Handles);
    } catch (...) {
        // A rule row a failure left half made is dropped; the rows before it stay.
        if (CDS_QUERYRESULT.state() != platform::MemoryTable::State::Browse)
            CDS_QUERYRESULT.cancel();
        // The failed read may have left a filter or a moved cursor behind. Both are reset before
        // the grid is refreshed, and the error then goes on to the caller.
        CDS_QUERYRESULT.clearFilter();
        CDS_QUERYRESULT.setFiltered(false);
        CDS_QUERYRESULT.first();
        refreshGrid();
        throw;
    }
    if (read) {
        DataAccess->Commit(true, true);
        // Rule rows that were just read have not been through the indenting yet. The box is
        // already checked, so its handler is called directly instead of waiting for a click.
        if (cbIndent->isChecked())
            cbIndentClick(cbIndent);
    }
    // Rule rows count as statements, those read now and those shown again.
    lblCount->setText(
        qt(query::countLabel(HitCount, ReadProgress, CDS_QUERYRESULT.recordCount())));
    // The Indent box is offered only while rules are included; the branch above and the end of
    // applyDocument hide it again.
    cbIndent->show();
    refreshGrid();
}

// Goes by the state of the box and does not toggle it, so a caller in code sets the box first and
// then calls this.
void TQZQuery::cbIndentClick(QObject* /*Sender*/) {
    dbgResult->setUpdatesEnabled(false);
    const Restore restore{dbgResult, nullptr};
    try {
        if (cbIndent->isChecked())
            query::indentRows(CDS_QUERYRESULT);
        else
            query::unindentRows(CDS_QUERYRESULT);
    } catch (...) {
        // A row still being edited is given up first, so that the table is back in browse state
        // when the grid reads it.
        if (CDS_QUERYRESULT.state() != platform::MemoryTable::State::Browse)
            CDS_QUERYRESULT.cancel();
        refreshGrid();
        // The prefix names the step. When the call comes from opening a document, OpenQueryDoc
        // adds its own in front: "TQZQuery.OpenQueryDoc: Indent: " and the reason.
        throw platform::Exception("Indent: " + platform::currentExceptionText());
    }
    refreshGrid();
}

// ---- File > Open, Save, Save As ----

void TQZQuery::Open1Click(QObject* Sender) {
    // The window made for the document goes again when it cannot read it; its
    // reason is told here.
    const std::string answer = openChosenDocument(Sender);
    if (!answer.empty())
        platform::dialogs().showMessage(answer, platform::DialogKind::Error);
}

// Overwrites the known file without asking. Without a file name it does nothing; SaveQueryDoc and
// OpenQueryDoc set the name and enable Save1 together.
void TQZQuery::Save1Click(QObject* /*Sender*/) {
    if (!FileName.empty())
        SaveQueryDoc(FileName);
}

void TQZQuery::SaveAs1Click(QObject* /*Sender*/) {
    const bool statements = pcQueryTypeControl->currentIndex() == 0;
    // "Orders on PROD" gives the preset "Orders". Without " on " the search yields npos and substr
    // takes the whole name.
    std::string preset = WindowName.substr(0, WindowName.find(" on "));
    // A name with one of these characters is not offered. The dialog still opens, with an empty
    // name for the user to fill in.
    if (preset.find_first_of(":<") != std::string::npos) {
        platform::dialogs().showMessage("Some characters (:, <) is not allowed as part of a "
                                        "filename");
        preset.clear();
    }
    const std::string folder =
        platform::programFolder() + (statements ? "QueryForStatements" : "QuerySQLReports");
    // The dialog opens in the folder; a first save makes it.
    std::error_code ignored;
    // The overload with an error code does not throw, and a folder that already exists is no
    // error. If the folder cannot be made, the dialog still opens.
    std::filesystem::create_directories(folder, ignored);
    QFileDialog dialog(this, QString(), qt(folder),
                       qt(core::dialogFilterOf("Veltrane Query files (*.vnq)|*.vnq")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("vnq");
    // The question about overwriting is asked below through the program's own dialogs; with Qt's
    // check left on, the user would be asked twice.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.selectFile(qt(preset));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const std::string chosen = dialog.selectedFiles().front().toStdString();
    if (std::filesystem::exists(chosen) &&
        !platform::dialogs().askYesNo("Overwrite existing file?", false))
        return;
    const std::string before = WindowName;
    // The name must change before the save, because document() writes WindowName into the file.
    WindowName = query::documentWindowName(chosen);
    try {
        SaveQueryDoc(chosen);
    } catch (...) {
        // Nothing was saved, so the window keeps its name.
        WindowName = before;
        throw;
    }
}

// Takes a snapshot of the window for saving. Collecting a statements result moves the cursor of
// CDS_QUERYRESULT, which is why SaveQueryDoc stops painting first and refreshes the grid
// afterwards.
query::QueryDocument TQZQuery::document() {
    query::QueryDocument doc;
    const bool statements = pcQueryTypeControl->currentIndex() == 0;
    doc.WindowName = WindowName;
    doc.Database = SourceDBName;
    doc.Statements = statements;
    doc.FindRows = documentRows(FindStack);
    doc.InRows = documentRows(InStack);
    const QString sql = mmoSQL->toPlainText();
    // Splitting an empty text would give one empty line, so an empty editor is kept as no lines at
    // all.
    if (!sql.isEmpty())
        for (const QString& line : sql.split('\n'))
            doc.SqlLines.push_back(line.toStdString());
    doc.CaseSensitive = cbCaseSensitive->isChecked();
    doc.CountHits = cbGetCount->isChecked();
    QAbstractItemModel* shown = dbgResult->model();
    // isHidden tells whether the grid itself was hidden. isVisible would also be false when only a
    // parent is not on screen, and the result would then be left out.
    doc.ResultPresent = statements ? !dbgResult->isHidden() : reportShown();
    if (doc.ResultPresent && shown != nullptr) {
        // Hidden columns are saved by heading, not by position; applyDocument finds them again by
        // comparing with the column labels.
        for (int c = 0; c < shown->columnCount(); ++c)
            if (dbgResult->isColumnHidden(c))
                doc.HiddenColumns.push_back(
                    shown->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
        if (statements) {
            // The rows the list shows, in its order, with the text and level found.
            const std::vector<query::ResultColumn>& columns = query::resultColumns();
            platform::MemoryTable& r = CDS_QUERYRESULT;
            for (r.first(); !r.eof(); r.next()) {
                std::vector<std::string> row;
                for (const query::ResultColumn& c : columns) {
                    const std::string field = c.field;
                    // These two fields come from foundRow and foundLevel instead of the table's
                    // current value, since applyDocument can include rules and indent again after
                    // loading.
                    const platform::Variant value =
                        field == "QRRow"            ? platform::Variant(query::foundRow(r))
                        : field == "QRSectionLevel" ? query::foundLevel(r)
                                                    : r.fieldValue(field);
                    // An empty value is saved as empty text, and applyDocument turns empty text
                    // back into an empty value. The two cannot be told apart after a round trip.
                    row.push_back(value.isEmpty() ? std::string() : value.toString());
                }
                doc.ResultRows.push_back(std::move(row));
            }
            r.first();
        } else {
            // The model holds only the report rows read so far, so rows not yet fetched do not get
            // into the document.
            for (int row = 0; row < shown->rowCount(); ++row) {
                std::vector<std::string> fields;
                for (int c = 0; c < shown->columnCount(); ++c)
                    fields.push_back(shown->data(shown->index(row, c)).toString().toStdString());
                doc.ResultRows.push_back(std::move(fields));
            }
        }
    }
    if (TrackItems) {
        query::DocumentTrack track;
        track.InCaption = gbIn->title().toStdString();
        track.OrderLabel = lblOrderBy->text().toStdString();
        track.IncludeRules = cbIncludeRules->isChecked();
        track.Indent = cbIndent->isChecked();
        const TQZItems& items = *TrackItems;
        // Texts, levels and parent texts are separate lists that may be shorter than the item
        // count. With three items and one text, the second and third are saved with empty text; a
        // lacking level becomes 0.
        for (std::int32_t i = 0; i < items.Count(); ++i)
            track.Items.push_back(
                {items.GetItem(i),
                 static_cast<std::size_t>(i) < items.Texts.size() ? items.GetText(i) : "",
                 static_cast<std::size_t>(i) < items.Levels.size() ? items.GetLevel(i) : 0,
                 static_cast<std::size_t>(i) < items.ParentTexts.size() ? items.GetParentText(i)
                                                                         : ""});
        doc.Track = std::move(track);
    }
    return doc;
}

// The file is written before the title, the announced name and FileName change, so a failed write
// leaves those three as they were.
void TQZQuery::SaveQueryDoc(const std::string& FileName) {
    platform::WaitCursor hourglass;
    dbgResult->setUpdatesEnabled(false);
    const Restore restore{dbgResult, nullptr};
    document().save(FileName);
    refreshGrid();
    // A name that already carries " on " is shown as it is; only one without it gets the database
    // through fullCaption.
    setWindowTitle(qt(WindowName.find(" on ") != std::string::npos
                          ? "Veltrane - " + WindowName
                          : core::fullCaption(WindowName, SourceDBName)));
    BaseFunctions->WindowNameChanged(this, WindowName);
    // The parameter hides the member of the same name, hence this->. From now on Save writes to
    // this file.
    this->FileName = FileName;
    Save1->setEnabled(true);
}

// ---- reading ----

void TQZQuery::connectForDocument(const std::string& DocumentDatabase) {
    const std::string current = SourceDBName;
    std::string chosen = current;
    if (!platform::trim(DocumentDatabase).empty()) {
        // The user is asked only when both names are known and differ. With the window on TEST and
        // a document from PROD, Yes stays on TEST and No goes to PROD. A blank document database
        // keeps the current one.
        if (!current.empty() && current != DocumentDatabase) {
            if (!platform::dialogs().askYesNo("Document is created against database " +
                                              DocumentDatabase + "\r" +
                                              "Do You want to use the document on current "
                                              "database " +
                                              current + "?"))
                chosen = DocumentDatabase;
        } else {
            chosen = DocumentDatabase;
        }
    }
    // fullCaption is given the database separately, so "Orders on PROD" is cut to "Orders" when
    // PROD is chosen. A name ending in another database keeps its ending.
    if (const std::size_t on = WindowName.find(" on " + chosen); on != std::string::npos)
        WindowName.erase(on);
    SourceDBName = chosen;
    try {
        // ConnectToDB takes no argument, so SourceDBName has to be set before the call.
        ConnectToDB();
    } catch (...) {
        platform::dialogs().showMessage(
            "Connection to database " + chosen + " failed" + "\r" +
            (current.empty() ? std::string("Connection is changed to default database")
                             : "Connection is changed to current database " + current));
        // After the fallback the document is still applied, now on the earlier database. If this
        // second attempt throws too, the error ends the opening.
        SourceDBName = current;
        ConnectToDB();
    }
}

void TQZQuery::OpenQueryDoc(const std::string& FileName) {
    try {
        platform::WaitCursor hourglass;
        // Read and checked whole before anything of the window changes.
        const query::QueryDocument doc = query::QueryDocument::load(FileName);
        lblCount->setText("Result will be displayed in this area");
        lblOrderBy->hide();
        dbgResult->hide();
        Filling = true;
        dbgResult->setUpdatesEnabled(false);
        const Restore restore{dbgResult, &Filling};
        // Must come before connectForDocument, which may cut the database off this name; the title
        // is set only after both are settled.
        WindowName = doc.WindowName;
        connectForDocument(doc.Database);
        applyDocument(doc);
        setWindowTitle(qt(core::fullCaption(WindowName, SourceDBName)));
        BaseFunctions->WindowNameChanged(this, WindowName);
        this->FileName = FileName;
        Save1->setEnabled(true);
    } catch (...) {
        // By the time this handler runs, unwinding has already destroyed the guard, so painting is
        // on again and Filling is false.
        throw platform::Exception("TQZQuery.OpenQueryDoc: " + platform::currentExceptionText());
    }
}

void TQZQuery::applyDocument(const query::QueryDocument& Document) {
    const query::QueryDocument& doc = Document;
    showPage(doc.Statements ? 0 : 1);
    for (query::CriteriaStack* stack : {&FindStack, &InStack}) {
        const bool find = stack == &FindStack;
        // The old rows go from the model and then from the screen before new ones are added, so
        // the document's rows do not mix with those of the window.
        stack->clear();
        showRows(*stack);
        const std::vector<query::DocumentCriteriaRow>& rows = find ? doc.FindRows : doc.InRows;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The reverse of documentRows: -1 for the first row, which joins nothing, 1 for And, 2
            // otherwise. The saved flags false, true, false become -1, 1, 2.
            const int join = i == 0 ? -1 : rows[i].JoinedByAnd ? 1 : 2;
            if (find)
                AddFindRow(rows[i].Attribute, rows[i].Operator, rows[i].Value, join);
            else
                AddInRow(rows[i].Attribute, rows[i].Operator, rows[i].Value, join);
        }
    }
    QStringList sql;
    for (const std::string& line : doc.SqlLines)
        sql << qt(line);
    mmoSQL->setPlainText(sql.join('\n'));
    cbCaseSensitive->setChecked(doc.CaseSensitive);
    cbGetCount->setChecked(doc.CountHits);

    if (doc.Statements && doc.ResultPresent) {
        setStatementsResultShown();
        platform::MemoryTable& r = CDS_QUERYRESULT;
        // The filter and sort order of the earlier result go along with its rows; left in place,
        // they could hide or reorder the rows loaded here, which were saved in the order shown.
        r.emptyTable();
        r.clearFilter();
        r.setFiltered(false);
        r.setSortOrder({});
        const std::vector<query::ResultColumn>& columns = query::resultColumns();
        HiddenColumns.clear();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const bool hidden =
                std::find(doc.HiddenColumns.begin(), doc.HiddenColumns.end(), columns[c].label) !=
                doc.HiddenColumns.end();
            // The grid and HiddenColumns are set in the same pass so that they agree on which
            // columns are hidden.
            dbgResult->setColumnHidden(static_cast<int>(c), hidden);
            if (hidden)
                HiddenColumns.push_back(static_cast<int>(c));
        }
        // Each row must have a field for every entry of resultColumns, in that order, which is how
        // document() writes them.
        for (const std::vector<std::string>& row : doc.ResultRows) {
            r.append();
            for (std::size_t c = 0; c < columns.size(); ++c)
                r.setFieldValue(columns[c].field,
                                row[c].empty() ? platform::Variant() : platform::Variant(row[c]));
            try {
                r.post();
            } catch (const platform::Exception&) {
                // A row whose key is already in the list is skipped.
                r.cancel();
            }
        }
        r.first();
        refreshGrid();
        // Counted from the table, not the document: 100 saved rows of which 2 repeat a key show
        // "98 hits".
        lblCount->setText(qt(std::to_string(r.recordCount()) + " hits"));
        lblOrderBy->setText(kStatementsOrder);
        lblCount->show();
        lblOrderBy->show();
        dbgResult->show();
    }

    // The window's earlier track goes even when the document has none, since it does not belong to
    // the new content.
    TrackItems.reset();
    if (!doc.Track)
        return;
    const query::DocumentTrack& track = *doc.Track;
    gbIn->setTitle(qt(track.InCaption));
    gbIn->show();
    // The saved caption alone decides whether this is an entry track; for other tracks both boxes
    // are hidden.
    const bool entryTrack = track.InCaption.find("Entry Track") != std::string::npos;
    cbIncludeRules->setVisible(entryTrack);
    cbIndent->setVisible(entryTrack);
    lblOrderBy->setText(qt(track.OrderLabel));
    // Built aside and handed over when complete, so TrackItems stays null if an item fails on the
    // way.
    auto items = std::make_unique<TQZItems>();
    for (const query::DocumentTrackItem& item : track.Items) {
        const TQZItem& i = item.Item;
        // Item, text, level and parent text are added together for each entry, so one index fits
        // all four lists.
        items->AddItem(i.FileID, i.SystemID, i.ComputerID, i.ApplicationID, i.PackageID,
                       i.ObjectID, i.EntryID, i.StatementID, i.WordID);
        items->AddText(item.Text);
        items->AddLevel(item.Level);
        items->AddParentText(item.ParentText);
    }
    TrackItems = std::move(items);
    // Setting the box is followed by a direct call of its handler, which does the work. Rules come
    // before Indent because indenting goes over the rows then in the table.
    if (cbIncludeRules->isChecked() != track.IncludeRules) {
        cbIncludeRules->setChecked(track.IncludeRules);
        cbIncludeRulesClick(cbIncludeRules);
    }
    if (cbIndent->isChecked() != track.Indent) {
        cbIndent->setChecked(track.Indent);
        cbIndentClick(cbIndent);
    }
    // Hides the Indent box even where the caption made it visible above, since it is offered only
    // with rules included.
    if (!cbIncludeRules->isChecked())
        cbIndent->hide();
}
