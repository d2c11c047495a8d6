/*
 * Keeps a work list of source items in a spreadsheet and opens the documents around it.
 * RefreshContent takes each request, binds the database handles and lets runSteps start the
 * program if none is held; "New" and "Open" commands go to documentStep, the add commands write
 * rows, and saveChanges follows. Documents are recognised by their header cells in findDocuments,
 * which also activates a visible match. The cell helpers work on the active sheet, so a search for
 * the right document must come before reading or writing. The spreadsheet object is kept between
 * requests, the data-access pointer is not.
 */
#include "TQZExcelController.h"

#include "TQZWorkListEdit.h"
#include "WorkListRules.h"
#include "WorkListSpreadsheet.h"
#include "XlsxSpreadsheet.h"

#include <core/TQZBaseFunctionsInterface.h>
#include <core/TQZDataAccessInterface.h>
#include <core/TQZItems.h>

#include <platform/Clock.h>
#include <platform/DialogService.h>
#include <platform/DosDateTime.h>
#include <platform/Exception.h>
#include <platform/ProgramFolder.h>
#include <platform/Text.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <chrono>

namespace {

const char* const kProgram = "the spreadsheet program";
const char* const kWorkList = "WorkList";
const char* const kBizAnalysis = "BizAnalysis";
const char* const kReport = "Report";
// The columns a row's grid and colour cover (A to H) and a whole row's (A to IV).
constexpr int kLastColumn = 8;
constexpr int kRowEnd = 256;

void tell(const std::string& Text) {
    platform::dialogs().showMessage(Text);
}

// rfind from position 0 can match at the very start only, so the rest of the text is not searched.
bool startsWith(const std::string& Text, const char* Prefix) {
    return Text.rfind(Prefix, 0) == 0;
}

// The command without its first Count characters; empty when it is shorter.
std::string after(const std::string& Command, std::size_t Count) {
    // The length is tested first because substr throws when the start lies beyond the end.
    // "NewChart" without 3 characters gives "Chart".
    return Command.size() <= Count ? std::string() : Command.substr(Count);
}

// Tells whether Kind stands at one of the given places in the command, counted from 1:
// "NewWorkList" has it at 4, "OpenWorkList" at 5 and "AddToWorkList" at 6. The place thus tells
// the verb in front of the kind.
bool kindAt(const std::string& Command, const char* Kind, std::initializer_list<int> Positions) {
    const int at = office::kindPosition(Command, Kind);
    for (int position : Positions)
        if (at == position)
            return true;
    return false;
}

std::string couldNotOpen(const std::string& Path, const std::string& Reason) {
    std::string text = "Could not open " + Path + "\r" + "Try to open the document in " + kProgram;
    if (!Reason.empty())
        text += "\r" + Reason;
    return text;
}

std::string number(int N) {
    return std::to_string(N);
}

// Clears the request's data-access object on every way out of a request.
class RequestScope {
public:
    explicit RequestScope(TQZDataAccessInterface*& Held) : m_held(Held) {}
    ~RequestScope() { m_held = nullptr; }
    RequestScope(const RequestScope&) = delete;
    RequestScope& operator=(const RequestScope&) = delete;

private:
    // A reference to the controller's own pointer, not a copy, so that the destructor clears the
    // member itself.
    TQZDataAccessInterface*& m_held;
};

} // namespace

// Nothing is started here; the default starter is merely stored, and startProgram calls it when
// the first request comes in.
TQZExcelController::TQZExcelController(QWidget* AOwner, TQZBaseFunctionsInterface* BaseFunctions,
                                       const std::string& FileName,
                                       const std::string& SourceDBName,
                                       const std::string& WindowName)
    : TQZFormInterface(AOwner, BaseFunctions, FileName, SourceDBName, WindowName),
      m_startProgram([] { return std::make_unique<office::XlsxSpreadsheet>(); }) {
    setObjectName("ExcelController");
    setWindowTitle("ExcelController in background");
}

// Two separate try blocks, so that a failing quit does not keep the database from being
// disconnected. Neither exception may leave the destructor.
TQZExcelController::~TQZExcelController() {
    try {
        if (Excel)
            Excel->quit();
    } catch (...) {
    }
    try {
        if (DataAccess != nullptr)
            DataAccess->DisConnect(false, false);
    } catch (...) {
    }
}

// Counts from the next startProgram on; a spreadsheet already held in Excel is not replaced.
void TQZExcelController::setProgramStarter(ProgramStarter Starter) {
    m_startProgram = std::move(Starter);
}

// One file serves as the template for both the work list and the BizAnalysis; openTemplate is told
// the kind, and startProgram hides the sheet that was not asked for.
std::string TQZExcelController::templateFile() {
    return platform::programFile("Veltrane_Templates.xlsx");
}

// DataAccess must be set. The handles are fetched again for each request that brings a database,
// because they belong to that request's object. Each table comes before its fields, whose lookup
// needs the table handle.
void TQZExcelController::AssignDBPointers() {
    m_fileTable = DataAccess->GetTable("QZFILE");
    m_directoryField = DataAccess->GetField(m_fileTable, "QZDirectory");
    m_fileNameField = DataAccess->GetField(m_fileTable, "QZFileName");
    m_languageField = DataAccess->GetField(m_fileTable, "QZLanguageID");
    m_objectTable = DataAccess->GetTable("QZOBJECT");
    m_objectNameField = DataAccess->GetField(m_objectTable, "QZObjectName");
    m_entryTable = DataAccess->GetTable("QZENTRY");
    m_entryNameField = DataAccess->GetField(m_entryTable, "QZEntryName");
    m_rowTable = DataAccess->GetTable("QZROW");
    m_rowField = DataAccess->GetField(m_rowTable, "QZRow");
}

void TQZExcelController::RefreshContent(TQZDataAccessInterface* DataAccess, QObject* Sender,
                                        const std::string& Command) {
    this->DataAccess = DataAccess;
    // Stands before the first step that may throw, so the pointer is cleared on a normal return
    // and on an exception alike.
    RequestScope scope(this->DataAccess);
    // A request may come without a database: document commands need none, and lookUp then answers
    // false.
    if (this->DataAccess != nullptr)
        AssignDBPointers();
    // A Sender that is no TQZItems becomes a null list here, which runSteps replaces by an empty
    // one.
    const Steps steps = runSteps(Command, dynamic_cast<const TQZItems*>(Sender));
    saveChanges();
    // A request that ended early, for instance because the program did not start or no document
    // was open, is saved if possible but not logged.
    if (steps == Steps::WentOn)
        BaseFunctions->LogUse(platform::formatLocalTime(std::chrono::system_clock::to_time_t(
                                  platform::Clock::now())),
                              "ExcelController", Command);
}

TQZExcelController::Steps TQZExcelController::runSteps(const std::string& Command,
                                                       const TQZItems* Items) {
    // For "New" a fresh program already gets its document in startProgram, and documentStep runs
    // all the same. With "NewWorkList" it then finds one visible work list and leaves it as it is,
    // so no second one is made.
    if (!Excel && !startProgram(Command))
        return Steps::Ended;
    if (startsWith(Command, "New") || startsWith(Command, "Open"))
        return documentStep(Command);
    if (Excel->workbookCount() == 0) {
        tell(std::string("Can not find any open document in ") + kProgram + "\r" +
             "Choose File/New/WorkList or BizAnalysis in Veltrane or Open a saved "
             "WorkList/BizAnalysis in Veltrane");
        return Steps::Ended;
    }
    // Stands in for a missing list, so that the add methods can take a reference.
    const TQZItems none;
    if (Command == "AddToWorkList")
        addToWorkList(Items != nullptr ? *Items : none);
    else if (Command == "AddToWorkListAs")
        addToWorkListAs(Items != nullptr ? *Items : none);
    // A command that is neither of the two changes nothing, but it still counts as gone on and is
    // logged.
    return Steps::WentOn;
}

// Starts the spreadsheet and, except for "Open", gives it a first document. On false Excel is
// empty again, so the next request makes a new attempt.
bool TQZExcelController::startProgram(const std::string& Command) {
    try {
        Excel = m_startProgram();
        if (!Excel->visible())
            Excel->setVisible(true);
        // Showing the spreadsheet may take the focus, so the owner's window is activated again.
        toFront();
    } catch (...) {
        Excel.reset();
        tell(std::string("Can not start ") + kProgram +
             ", check your spreadsheet program installation");
        return false;
    }
    // An "Open" request opens its own file in the document step, so nothing is
    // opened here that would stand in its way.
    if (startsWith(Command, "Open"))
        return true;
    // Declared outside the try block so that the message in the handler can name the file that
    // failed.
    std::string path;
    try {
        // Place 6 is that of the add commands: adding with no program running first makes a work
        // list from the template, which the rows then go into.
        if (kindAt(Command, kWorkList, {4, 6})) {
            path = templateFile();
            Excel->openTemplate(path, kWorkList);
            // Books and sheets count from 1. Sheet 2 is hidden for a work list and sheet 1 for a
            // BizAnalysis, which leaves the wanted one showing.
            Excel->setSheetVisible(1, 2, false);
        } else if (kindAt(Command, kBizAnalysis, {4})) {
            path = templateFile();
            Excel->openTemplate(path, kBizAnalysis);
            Excel->setSheetVisible(1, 1, false);
        } else if (kindAt(Command, kReport, {4})) {
            path = after(Command, 10);
            Excel->open(path);
        } else if (!kindAt(Command, kWorkList, {5}) && !kindAt(Command, kBizAnalysis, {5}) &&
                   !kindAt(Command, kReport, {5})) {
            tell("Unknown document type " + after(Command, 3));
            // Without this the program just started would stay open with no document in it.
            quitProgram();
            return false;
        }
    } catch (...) {
        const std::string reason = platform::currentExceptionText();
        quitProgram();
        tell(couldNotOpen(path, reason));
        return false;
    }
    return true;
}

// Handles commands that begin with "New" or "Open", hence the places 4 and 5. Work lists and
// BizAnalysis documents are limited to one each by openDocument, while reports are opened without
// such a check.
TQZExcelController::Steps TQZExcelController::documentStep(const std::string& Command) {
    if (kindAt(Command, kWorkList, {4, 5}))
        return openDocument(Command, true);
    if (kindAt(Command, kBizAnalysis, {4, 5}))
        return openDocument(Command, false);
    if (kindAt(Command, kReport, {4, 5})) {
        if (!Excel->visible())
            Excel->setVisible(true);
        const std::string path = after(Command, 10);
        try {
            Excel->open(path);
        } catch (...) {
            const std::string reason = platform::currentExceptionText();
            toFront();
            tell(couldNotOpen(path, reason));
        }
        // Also reached after a failed open: the user has been told, and the request is still
        // logged.
        return Steps::WentOn;
    }
    tell("Unknown document type " + after(Command, 3));
    // Drops the held program too, so the next request starts a new one.
    quitProgram();
    return Steps::Ended;
}

// Allows one document of a kind. It counts those already open, hidden ones included: a single
// hidden one is shown, a single visible one is kept, several bring a message, and with none the
// file or the template is opened.
TQZExcelController::Steps TQZExcelController::openDocument(const std::string& Command,
                                                           bool WorkList) {
    const char* kind = WorkList ? kWorkList : kBizAnalysis;
    const char* plural = WorkList ? " WorkLists" : " BizAnalysis";
    int book = 0;
    int sheet = 0;
    // Hidden sheets must count here, since the sheet of the other kind is hidden rather than
    // closed. "NewBizAnalysis" after "NewWorkList" can so bring back the sheet hidden earlier.
    const int n = findDocuments(WorkList, false, true, book, sheet);
    if (n == 1 && !Excel->sheetVisible(book, sheet)) {
        Excel->setSheetVisible(book, sheet, true);
        Excel->activate(book, sheet);
    } else if (n == 1) {
        if (startsWith(Command, "Open"))
            tell(std::string("One ") + kind + " is allredy open in " + kProgram +
                 ", close it first");
    } else if (n > 1) {
        // With several matches, book and sheet name the last one found; that one is brought up for
        // the user.
        Excel->setSheetVisible(book, sheet, true);
        Excel->activate(book, sheet);
        tell(number(n) + plural + " are allredy open in " + kProgram + ", close them first");
    } else {
        if (!Excel->visible())
            Excel->setVisible(true);
        const bool open = startsWith(Command, "Open");
        // "OpenWorkList" has 12 characters and "OpenBizAnalysis" 15; what follows is the path, so
        // "OpenWorkList/tmp/a.xlsx" opens "/tmp/a.xlsx".
        const std::string path = open ? after(Command, WorkList ? 12 : 15) : templateFile();
        try {
            if (open)
                Excel->open(path);
            else
                Excel->openTemplate(path, kind);
            // Hides a visible sheet of the other kind. The search leaves out hidden sheets, as
            // there is nothing to do for them.
            int otherBook = 0;
            int otherSheet = 0;
            if (findDocuments(!WorkList, false, false, otherBook, otherSheet) > 0)
                Excel->setSheetVisible(otherBook, otherSheet, false);
        } catch (...) {
            const std::string reason = platform::currentExceptionText();
            toFront();
            tell(couldNotOpen(path, reason));
        }
    }
    return Steps::WentOn;
}

// Answers how many work lists were found. BookIndex and SheetIndex are written on a match and keep
// the caller's values when there is none.
int TQZExcelController::ValidWorkList(bool ShowMessages, bool IncludeHidden, int& BookIndex,
                                      int& SheetIndex) {
    return findDocuments(true, ShowMessages, IncludeHidden, BookIndex, SheetIndex);
}

int TQZExcelController::ValidBizAnalysis(bool ShowMessages, bool IncludeHidden, int& BookIndex,
                                         int& SheetIndex) {
    return findDocuments(false, ShowMessages, IncludeHidden, BookIndex, SheetIndex);
}

// Walks through the sheets of each open workbook and takes a sheet as a document of the kind when
// every header cell holds exactly the expected text. File and sheet names play no part, so a
// renamed document is still found.
int TQZExcelController::findDocuments(bool WorkList, bool ShowMessages, bool IncludeHidden,
                                      int& BookIndex, int& SheetIndex) {
    const std::vector<office::HeaderCell>& header =
        WorkList ? office::workListHeader() : office::bizAnalysisHeader();
    int n = 0;
    try {
        const int books = Excel->workbookCount();
        for (int b = 1; b <= books; ++b) {
            const int sheets = Excel->sheetCount(b);
            for (int s = 1; s <= sheets; ++s) {
                const bool visible = Excel->sheetVisible(b, s);
                if (!visible && !IncludeHidden)
                    continue;
                // This inner try covers the cell reads alone, so one unreadable sheet is passed
                // over. A failure in counting, visibility or activation reaches the outer handler,
                // which tells it and returns the count so far.
                try {
                    bool matches = true;
                    for (const office::HeaderCell& cell : header) {
                        if (Excel->cell(b, s, cell.row, cell.column).toString() != cell.text) {
                            matches = false;
                            break;
                        }
                    }
                    if (!matches)
                        continue;
                } catch (...) {
                    // A sheet without cells, such as a chart, is no document.
                    continue;
                }
                ++n;
                // The callers rely on this side effect: activeCell and setActiveCell work on
                // whichever sheet is active. A hidden match is counted but not activated.
                if (visible)
                    Excel->activate(b, s);
                // Overwritten by each match, so the last one stays. Callers that need a unique
                // document must test the count for 1.
                BookIndex = b;
                SheetIndex = s;
            }
        }
    } catch (...) {
        tell(platform::currentExceptionText());
        return n;
    }
    if (!ShowMessages)
        return n;
    const char* kind = WorkList ? kWorkList : kBizAnalysis;
    if (n == 0) {
        tell(std::string("Can not find any ") + kind + " in " + kProgram + "\r" +
             "Choose File/New/" + kind + " in Veltrane or Open a Veltrane " + kind + " in " +
             kProgram);
        // Brings the program into view, so that the user can follow the message and open a
        // document there.
        Excel->setVisible(true);
    } else if (n > 1) {
        tell("Found " + number(n) + (WorkList ? " Veltrane WorkLists, only one WorkList"
                                              : " Veltrane BizAnalysis, only one BizAnalysis") +
             " must be open");
    }
    return n;
}

void TQZExcelController::addToWorkList(const TQZItems& Items) {
    if (!workListWritable())
        return;
    // No dialog is involved: the null Edit leaves the type at "Code" and the columns for
    // description, reason, to-do and assignee untouched.
    populateInOrder(nullptr, Items, office::itemOrder(Items));
}

void TQZExcelController::addToWorkListAs(const TQZItems& Items) {
    // The dialog describes at least one item; with none there is nothing to add.
    if (Items.Count() == 0)
        return;
    // Tested before the dialog opens, so the user does not fill it in for a work list that cannot
    // be written.
    if (!workListWritable())
        return;
    TQZWorkListEdit dialog(this);
    // Holds indexes into Items, not the items. Its front is the item whose row comes first, which
    // the dialog is prepared with.
    const std::vector<int> order = office::itemOrder(Items);
    if (Items.Count() > 1) {
        PopulateWorkListEditFromDB(&dialog, Items.GetItem(order.front()), true);
        PopulateWorkListEditFromBizAnalysis(&dialog);
        dialog.exec();
        int book = 0;
        int sheet = 0;
        // Filling the reasons may have activated the BizAnalysis sheet, and the user may have
        // closed the work list meanwhile. This search finds the work list again and makes it
        // active before the rows are written.
        if (dialog.Saved && ValidWorkList(false, false, book, sheet) > 0)
            populateInOrder(&dialog, Items, order);
    } else {
        PopulateWorkListEditFromDB(&dialog, Items.GetItem(0), false);
        PopulateWorkListEditFromBizAnalysis(&dialog);
        dialog.exec();
        // With a single item the whole row comes from the dialog, object and entry included, so
        // the database is not read again.
        if (dialog.Saved)
            PopulateWorkListFromWorkListEdit(&dialog);
    }
}

// Writes one row for each index in Order. During the run m_scanFrom carries the next place to look
// from item to item, which spares a search from the top for each.
void TQZExcelController::populateInOrder(TQZWorkListEdit* Edit, const TQZItems& Items,
                                         const std::vector<int>& Order) {
    // Ends the run's memory on an exception as well. The sheet may change between requests, so a
    // later search has to begin at the top again.
    struct ScanScope {
        std::optional<office::FreeRow>& scan;
        ~ScanScope() { scan.reset(); }
    } scope{m_scanFrom};
    m_scanFrom = office::FreeRow{};
    for (int i : Order)
        PopulateWorkListFromDB(Edit, Items.GetItem(i));
}

// The one work list must be found, and no other program may hold its file,
// before anything is written into it.
bool TQZExcelController::workListWritable() {
    int book = 0;
    int sheet = 0;
    // None and several are both refused, as it would be unclear where to write; the call has
    // already told the user why.
    if (ValidWorkList(true, false, book, sheet) != 1)
        return false;
    // An empty answer means that the file is free; otherwise the answer itself is the text shown
    // to the user.
    const std::string held = Excel->heldElsewhere(book);
    if (held.empty())
        return true;
    tell(held);
    return false;
}

// Asks for the active sheet at each call rather than keeping it. Indexes count from 1, so a book
// still at 0 means that no sheet is active.
platform::Variant TQZExcelController::activeCell(int Row, int Column) {
    int book = 0;
    int sheet = 0;
    Excel->activeSheet(book, sheet);
    if (book == 0)
        throw platform::Exception(std::string("No sheet is active in ") + kProgram);
    return Excel->cell(book, sheet, Row, Column);
}

void TQZExcelController::setActiveCell(int Row, int Column, const platform::Variant& Value) {
    int book = 0;
    int sheet = 0;
    Excel->activeSheet(book, sheet);
    if (book == 0)
        throw platform::Exception(std::string("No sheet is active in ") + kProgram);
    Excel->setCell(book, sheet, Row, Column, Value);
}

// Answers false without a database as well as when no row fits, so callers can treat both as
// "nothing to fill in".
bool TQZExcelController::lookUp(std::int32_t Table, const std::string& Where) {
    return DataAccess != nullptr && DataAccess->SelectBegin(Table, Where);
}

// To be called after lookUp has answered true for the same table: DataAccess is not tested here,
// and the value comes from the row selected there.
std::string TQZExcelController::fieldText(std::int32_t Table, std::int32_t Field) {
    return DataAccess->GetFieldValue(Table, Field).toString();
}

// Writes one item into the next free row of the active sheet. Errors are told here and not passed
// on, so in a run over several items the next one still gets its turn.
void TQZExcelController::PopulateWorkListFromDB(TQZWorkListEdit* Edit, const TQZItem& Item) {
    try {
        // Column 1 holds the row ids and decides which row is free. Within a run the search goes
        // on from m_scanFrom, otherwise from the default start.
        const office::FreeRow free = office::nextFreeRow(
            [this](int Row) { return activeCell(Row, 1); }, m_scanFrom.value_or(office::FreeRow{}));
        const int row = free.row;
        setActiveCell(row, 1, free.id);
        // Moved on as soon as the id is written: after row 5 with id 4 the next search begins at
        // row 6 with id 5. If a later step fails, the row stays taken and the next item goes below
        // it.
        if (m_scanFrom)
            m_scanFrom = office::FreeRow{row + 1, free.id + 1};
        setActiveCell(row, 2, "Code");
        // The two parts are joined as needed: FileID 7 and ObjectID 3 give "QZFileID = 7 AND
        // QZObjectID = 3".
        const std::string file = "QZFileID = " + std::to_string(Item.FileID);
        const std::string object = " AND QZObjectID = " + std::to_string(Item.ObjectID);
        if (lookUp(m_fileTable, file)) {
            const std::string directory = fieldText(m_fileTable, m_directoryField);
            const std::string fileName = fieldText(m_fileTable, m_fileNameField);
            const std::int32_t language =
                DataAccess->GetFieldValue(m_fileTable, m_languageField).toInt32();
            // The entry is looked up inside the object, so without an object row both cells stay
            // unset.
            if (lookUp(m_objectTable, file + object)) {
                setActiveCell(row, 3, fieldText(m_objectTable, m_objectNameField));
                if (lookUp(m_entryTable,
                           file + object + " AND QZEntryID = " + std::to_string(Item.EntryID)))
                    setActiveCell(row, 4, fieldText(m_entryTable, m_entryNameField));
            }
            if (Edit != nullptr) {
                // Replaces the "Code" written above by the type chosen in the dialog. With several
                // items each row gets the same dialog values.
                setActiveCell(row, 2, Edit->cbType->currentText().toStdString());
                setActiveCell(row, 5, Edit->mmoFuncDesc->toPlainText().toStdString());
                const std::string reason =
                    office::reasonId(Edit->cbReason->currentText().toStdString());
                // Without an id for the chosen reason the cell is left alone instead of being
                // overwritten with an empty text.
                if (!reason.empty())
                    setActiveCell(row, 6, reason);
                setActiveCell(row, 7, Edit->mmoTodo->toPlainText().toStdString());
                setActiveCell(row, 8, Edit->cbAssignto->currentText().toStdString());
            }
            // The path, the three editor settings after it and the text in kColumnCZ lie outside
            // columns 1 to 8, the ones formatRow gives a grid and colour.
            setActiveCell(row, office::kColumnCV, directory + "/" + fileName);
            std::string startCommand;
            std::string editorName;
            std::string findKeys;
            // The settings depend on the file's language; when there are none for it, these three
            // cells stay unset.
            if (BaseFunctions->GetEditorSettings(language, startCommand, editorName, findKeys)) {
                setActiveCell(row, office::kColumnCV + 1, startCommand);
                setActiveCell(row, office::kColumnCV + 2, editorName);
                setActiveCell(row, office::kColumnCV + 3, findKeys);
            }
            std::string text;
            // The most specific ID above 0 decides: the statement's row, else the entry's name,
            // else the object's. There is no falling back, so with StatementID 12 and no such row
            // the text stays empty even if EntryID is set.
            if (Item.StatementID > 0) {
                if (lookUp(m_rowTable,
                           file + " AND QZStatementID = " + std::to_string(Item.StatementID)))
                    text = platform::trim(fieldText(m_rowTable, m_rowField));
            } else if (Item.EntryID > 0) {
                if (lookUp(m_entryTable, file + " AND QZEntryID = " + std::to_string(Item.EntryID)))
                    text = fieldText(m_entryTable, m_entryNameField);
            } else if (Item.ObjectID > 0) {
                if (lookUp(m_objectTable, file + object))
                    text = fieldText(m_objectTable, m_objectNameField);
            }
            setActiveCell(row, office::kColumnCZ, text);
        }
        // Done also when the file row is missing, because the row then still holds its id and
        // type.
        formatRow(row);
    } catch (...) {
        tell(platform::currentExceptionText());
    }
}

// Prepares the dialog with the place of the new row and the names of the item. It must run before
// PopulateWorkListFromWorkListEdit, which writes to the RowNumber and RowId set here.
void TQZExcelController::PopulateWorkListEditFromDB(TQZWorkListEdit* Edit, const TQZItem& Item,
                                                    bool Several) {
    try {
        int book = 0;
        int sheet = 0;
        if (ValidWorkList(false, false, book, sheet) == 0)
            return;
        const office::FreeRow free =
            office::nextFreeRow([this](int Row) { return activeCell(Row, 1); });
        // RowNumber is the row in the sheet, RowId the number shown in its first column; the two
        // differ, so both are kept.
        Edit->RowNumber = free.row;
        Edit->RowId = free.id;
        Edit->setWindowTitle(QString::fromStdString("WorkListEdit for Row: " +
                                                    number(free.id) +
                                                    (Several ? "+ (several rows)" : "")));
        // One dialog stands for several items here, so "*" replaces names that may differ from row
        // to row.
        if (Several) {
            Edit->tbObject->setText("*");
            Edit->tbEntry->setText("*");
            return;
        }
        const std::string file = "QZFileID = " + std::to_string(Item.FileID);
        const std::string object = " AND QZObjectID = " + std::to_string(Item.ObjectID);
        if (lookUp(m_fileTable, file) && lookUp(m_objectTable, file + object)) {
            Edit->tbObject->setText(
                QString::fromStdString(fieldText(m_objectTable, m_objectNameField)));
            if (lookUp(m_entryTable,
                       file + object + " AND QZEntryID = " + std::to_string(Item.EntryID)))
                Edit->tbEntry->setText(
                    QString::fromStdString(fieldText(m_entryTable, m_entryNameField)));
        }
    } catch (...) {
        tell(platform::currentExceptionText());
    }
}

// Offers the rows of an open, visible BizAnalysis as reasons. Without one the dialog simply gets
// no further choices.
void TQZExcelController::PopulateWorkListEditFromBizAnalysis(TQZWorkListEdit* Edit) {
    try {
        int book = 0;
        int sheet = 0;
        if (ValidBizAnalysis(false, false, book, sheet) == 0)
            return;
        // An empty first cell ends the list, so rows below a gap are not read.
        for (int row = office::kFirstDataRow;; ++row) {
            const platform::Variant id = activeCell(row, 1);
            if (id.toString().empty())
                break;
            // A row for which reasonOf gives nothing is passed over, and the loop goes on with the
            // next.
            if (std::optional<std::string> reason = office::reasonOf(
                    id, activeCell(row, 4), activeCell(row, 5), activeCell(row, 6)))
                Edit->cbReason->addItem(QString::fromStdString(*reason));
        }
    } catch (...) {
        tell(platform::currentExceptionText());
    }
}

void TQZExcelController::PopulateWorkListFromWorkListEdit(TQZWorkListEdit* Edit) {
    try {
        int book = 0;
        int sheet = 0;
        // Makes the work list active again, since reading the reasons may have left the
        // BizAnalysis sheet active; the cells below would otherwise be written there.
        if (ValidWorkList(false, false, book, sheet) == 0)
            return;
        const int row = Edit->RowNumber;
        setActiveCell(row, 1, Edit->RowId);
        setActiveCell(row, 2, Edit->cbType->currentText().toStdString());
        setActiveCell(row, 3, Edit->tbObject->text().toStdString());
        setActiveCell(row, 4, Edit->tbEntry->text().toStdString());
        setActiveCell(row, 5, Edit->mmoFuncDesc->toPlainText().toStdString());
        const std::string reason = office::reasonId(Edit->cbReason->currentText().toStdString());
        if (!reason.empty())
            setActiveCell(row, 6, reason);
        setActiveCell(row, 7, Edit->mmoTodo->toPlainText().toStdString());
        setActiveCell(row, 8, Edit->cbAssignto->currentText().toStdString());
        formatRow(row);
    } catch (...) {
        tell(platform::currentExceptionText());
    }
}

// Even rows are coloured and odd ones are not, which gives stripes: row 6 is green, row 7 plain.
// The whole-row selection comes last because the two steps before it leave columns 1 to 8
// selected.
void TQZExcelController::formatRow(int Row) {
    MakeGrid(Row, 1, Row, kLastColumn);
    if (Row % 2 == 0)
        Colorize(Row, 1, Row, kLastColumn);
    Excel->select(Row, 1, Row, kRowEnd);
}

void TQZExcelController::MakeGrid(int Row1, int Column1, int Row2, int Column2) {
    try {
        // The border calls act on the current selection, so the range has to be selected first.
        Excel->select(Row1, Column1, Row2, Column2);
        // Diagonals none; edges and inside verticals continuous, thin, automatic.
        for (int index : {5, 6})
            Excel->setSelectionBorder(index, -4142, 0, 0);
        // The range is a single row here, so there are no inside horizontal lines to set.
        for (int index : {7, 8, 9, 10, 11})
            Excel->setSelectionBorder(index, 1, 2, -4105);
    } catch (...) {
        tell(platform::currentExceptionText());
    }
}

void TQZExcelController::Colorize(int Row1, int Column1, int Row2, int Column2) {
    try {
        Excel->select(Row1, Column1, Row2, Column2);
        Excel->setSelectionInterior(35, 1); // light green, solid
    } catch (...) {
        tell(platform::currentExceptionText());
    }
}

// Excel must hold a program. It is let go even when quit fails, so a broken one is not used for
// the next request.
void TQZExcelController::quitProgram() {
    try {
        Excel->quit();
    } catch (...) {
    }
    Excel.reset();
}

// A failed save is told but not thrown, so RefreshContent still comes to its log entry.
void TQZExcelController::saveChanges() {
    if (!Excel)
        return;
    try {
        Excel->save();
    } catch (...) {
        tell(platform::currentExceptionText());
    }
}

// Without a parent widget there is no window to activate, and nothing happens.
void TQZExcelController::toFront() {
    if (QWidget* owner = parentWidget())
        owner->activateWindow();
}
