/*
 * Plays the spreadsheet program by keeping workbooks in memory and passing cell, sheet and format
 * calls on to the XlsxWorkbook at the given position. Opening or making a workbook appends it to
 * m_books and makes its first sheet active; the selection calls then work on that active sheet.
 * save() walks the books, writes those that changed and shows those not shown yet. Before a write,
 * heldBy() looks for a lock file and compares the file time with the one remembered from the last
 * read or write. After quit() the books are gone and calls that need the program fail through
 * running().
 */
#include "XlsxSpreadsheet.h"

#include "XlsxWorkbook.h"

#include <platform/AtomicFile.h>
#include <platform/Exception.h>
#include <platform/ProgramFolder.h>
#include <platform/Process.h>

#include <map>
#include <optional>
#include <system_error>

namespace office {

namespace fs = std::filesystem;

// One open workbook with what is needed to notice changes by others. For a workbook made from a
// template, onDisk stays false and written has no meaning until the first successful save.
struct XlsxSpreadsheet::Open {
    std::string path;
    std::unique_ptr<XlsxWorkbook> workbook;
    bool onDisk = false;                // the file is ours to compare with
    fs::file_time_type written;         // its modification time when read or last written
    bool shown = false;
};

namespace {

const char* const kProgram = "the spreadsheet program";

std::string nameOf(const std::string& Path) {
    return fs::path(Path).filename().string();
}

// Uses the error code form so that a missing or unreadable file gives no value rather than an
// exception.
std::optional<fs::file_time_type> modified(const std::string& Path) {
    std::error_code error;
    const fs::file_time_type time = fs::last_write_time(Path, error);
    if (error)
        return std::nullopt;
    return time;
}

// The light green of the program's palette entry 35, the one colour rows get.
std::string rgbOf(int ColorIndex) {
    // The value is alpha, red, green, blue in hex, the form the rgb attribute of a fill takes. A
    // colour index without an entry fails.
    static const std::map<int, std::string> palette{{35, "FFCCFFCC"}};
    const auto colour = palette.find(ColorIndex);
    if (colour == palette.end())
        throw platform::Exception("colour index " + std::to_string(ColorIndex) +
                                  " is not supported");
    return colour->second;
}

} // namespace

XlsxSpreadsheet::XlsxSpreadsheet()
    : XlsxSpreadsheet(platform::programFile("WorkLists-BizAnalysis"),
                      [](const std::string& Path) { platform::showWrittenFile(Path); }) {}

XlsxSpreadsheet::XlsxSpreadsheet(std::string Folder, Shower Show)
    : m_folder(std::move(Folder)), m_show(std::move(Show)) {}

// Defined here because destroying m_books needs the complete types Open and XlsxWorkbook, which
// the header only declares.
XlsxSpreadsheet::~XlsxSpreadsheet() = default;

void XlsxSpreadsheet::running() const {
    if (m_quit)
        throw platform::Exception(std::string("The connection to ") + kProgram +
                                  " has ended");
}

// Checks the connection first, then maps the position counted from 1 to the vector. The reference
// outlives later opens, because the vector holds pointers, but not a quit().
XlsxSpreadsheet::Open& XlsxSpreadsheet::book(int Book) {
    running();
    if (Book < 1 || Book > static_cast<int>(m_books.size()))
        throw platform::Exception("No workbook " + std::to_string(Book) + " is open");
    return *m_books[static_cast<std::size_t>(Book - 1)];
}

bool XlsxSpreadsheet::visible() {
    running();
    return m_visible;
}

void XlsxSpreadsheet::setVisible(bool Visible) {
    running();
    m_visible = Visible;
}

// Drops the workbooks without writing them, so changes not saved before are lost.
void XlsxSpreadsheet::quit() {
    m_books.clear();
    m_quit = true;
}

int XlsxSpreadsheet::workbookCount() {
    running();
    return static_cast<int>(m_books.size());
}

void XlsxSpreadsheet::open(const std::string& FileName) {
    running();
    // The path is made absolute and normalised first, so that "a/../b.xlsx" and "b.xlsx" are
    // recognised as the same file in the comparison below.
    const std::string path = fs::absolute(FileName).lexically_normal().string();
    // One copy of a file: two would overwrite each other's rows.
    for (std::size_t i = 0; i < m_books.size(); ++i) {
        if (m_books[i]->path == path) {
            activate(static_cast<int>(i) + 1, 1);
            return;
        }
    }
    auto opened = std::make_unique<Open>();
    opened->path = path;
    opened->workbook = XlsxWorkbook::load(path);
    opened->written = modified(path).value_or(fs::file_time_type());
    opened->onDisk = true;
    // The book is added only after load() succeeded, so a file that cannot be read leaves the list
    // and the active sheet as they were.
    m_books.push_back(std::move(opened));
    m_activeBook = static_cast<int>(m_books.size());
    m_activeSheet = 1;
}

// Loads the template but gives the workbook a path of its own, so a later save leaves the template
// alone. A missing template file is first created from the built-in one.
void XlsxSpreadsheet::openTemplate(const std::string& TemplateFile, const std::string& Kind) {
    running();
    if (!fs::exists(TemplateFile))
        platform::writeFileAtomically(TemplateFile, workListTemplateBytes());
    auto made = std::make_unique<Open>();
    made->workbook = XlsxWorkbook::load(TemplateFile);
    for (int n = 1;; ++n) {
        const std::string path =
            (fs::path(m_folder) / (Kind + std::to_string(n) + ".xlsx")).lexically_normal().string();
        // Names of open workbooks count as well, since a new one has no file before its first
        // save. With WorkList1.xlsx on disk and WorkList2.xlsx open but unsaved, the next is
        // WorkList3.xlsx.
        bool taken = fs::exists(path);
        for (const auto& open : m_books)
            taken = taken || open->path == path;
        if (!taken) {
            made->path = path;
            break;
        }
    }
    // A new workbook is a change of its own: the first save writes it.
    made->workbook->markChanged();
    m_books.push_back(std::move(made));
    m_activeBook = static_cast<int>(m_books.size());
    m_activeSheet = 1;
}

int XlsxSpreadsheet::sheetCount(int Book) {
    return book(Book).workbook->sheetCount();
}

bool XlsxSpreadsheet::sheetVisible(int Book, int Sheet) {
    return !book(Book).workbook->sheetHidden(Sheet);
}

void XlsxSpreadsheet::setSheetVisible(int Book, int Sheet, bool Visible) {
    book(Book).workbook->setSheetHidden(Sheet, !Visible);
}

void XlsxSpreadsheet::activate(int Book, int Sheet) {
    // This call fails for a bad book or sheet, so it comes before the members are changed.
    book(Book).workbook->setActiveSheet(Sheet);
    m_activeBook = Book;
    m_activeSheet = Sheet;
}

void XlsxSpreadsheet::activeSheet(int& Book, int& Sheet) {
    running();
    Book = m_activeBook;
    Sheet = m_activeSheet;
}

platform::Variant XlsxSpreadsheet::cell(int Book, int Sheet, int Row, int Column) {
    return book(Book).workbook->cell(Sheet, Row, Column);
}

void XlsxSpreadsheet::setCell(int Book, int Sheet, int Row, int Column,
                              const platform::Variant& Value) {
    book(Book).workbook->setCell(Sheet, Row, Column, Value);
}

void XlsxSpreadsheet::select(int Row1, int Column1, int Row2, int Column2) {
    running();
    m_row1 = Row1;
    m_column1 = Column1;
    m_row2 = Row2;
    m_column2 = Column2;
}

// Translates a border of the whole selection into edges of single cells. An inside line is drawn
// on both cells that share it: with columns 1 to 3 selected, Index 11 gives column 1 a right edge,
// column 2 both edges and column 3 a left edge.
void XlsxSpreadsheet::setSelectionBorder(int Index, int LineStyle, int Weight,
                                         int /*ColorIndex*/) {
    XlsxWorkbook& workbook = *book(m_activeBook).workbook;
    if (Index == 5 || Index == 6)
        return; // diagonals are never drawn here
    if (LineStyle != 1 || Weight != 2)
        throw platform::Exception("only thin continuous borders are supported");
    for (int row = m_row1; row <= m_row2; ++row) {
        for (int column = m_column1; column <= m_column2; ++column) {
            unsigned edges = 0;
            if ((Index == 7 && column == m_column1) || (Index == 11 && column > m_column1))
                edges |= kEdgeLeft;
            if ((Index == 10 && column == m_column2) || (Index == 11 && column < m_column2))
                edges |= kEdgeRight;
            if ((Index == 8 && row == m_row1) || (Index == 12 && row > m_row1))
                edges |= kEdgeTop;
            if ((Index == 9 && row == m_row2) || (Index == 12 && row < m_row2))
                edges |= kEdgeBottom;
            // Skipping cells without an edge keeps them from being created or marked as changed.
            if (edges == 0)
                continue;
            // The new edges are added to those already pending, so calls for Index 7, 8, 9 and 10
            // build up a full frame.
            workbook.setEdges(m_activeSheet, row, column,
                              workbook.edges(m_activeSheet, row, column) | edges);
        }
    }
}

void XlsxSpreadsheet::setSelectionInterior(int ColorIndex, int Pattern) {
    XlsxWorkbook& workbook = *book(m_activeBook).workbook;
    if (Pattern != 1)
        throw platform::Exception("only solid fills are supported");
    // Looked up before the loop, so an unsupported colour fails before any cell is touched.
    const std::string rgb = rgbOf(ColorIndex);
    for (int row = m_row1; row <= m_row2; ++row)
        for (int column = m_column1; column <= m_column2; ++column)
            workbook.setFill(m_activeSheet, row, column, rgb);
}

std::string XlsxSpreadsheet::heldBy(Open& Workbook) {
    const fs::path path(Workbook.path);
    const std::string name = nameOf(Workbook.path);
    if (fs::exists(path.parent_path() / (".~lock." + name + "#")))
        return name + " is open in " + kProgram + ": close " + name + " in " + kProgram +
               " first";
    if (Workbook.onDisk) {
        const std::optional<fs::file_time_type> now = modified(Workbook.path);
        // Any difference counts, an older time included, as when a backup was copied back. A file
        // that has vanished gives no time and does not block the write.
        if (now && *now != Workbook.written)
            return name + " was changed after Veltrane last wrote it: close " + name + " in " +
                   kProgram + " first";
    }
    return {};
}

// Discards the changes in memory in favour of the file. A workbook never saved, or whose file is
// gone, keeps its memory copy, as there is nothing to read. If load() throws, the old workbook
// stays in place.
void XlsxSpreadsheet::reload(Open& Workbook) {
    if (!Workbook.onDisk || !fs::exists(Workbook.path))
        return;
    Workbook.workbook = XlsxWorkbook::load(Workbook.path);
    Workbook.written = modified(Workbook.path).value_or(fs::file_time_type());
}

std::string XlsxSpreadsheet::heldElsewhere(int Book) {
    Open& workbook = book(Book);
    const std::string held = heldBy(workbook);
    // The file as the other program left it is what the next request works on.
    if (!held.empty() && !workbook.workbook->changed()) {
        // A file that cannot be read at this moment leaves the earlier copy in use; the caller
        // still gets the reason in held. After a successful reload the remembered time matches
        // again, so a mere change of the file blocks one request, not the next.
        try {
            reload(workbook);
        } catch (...) {
        }
    }
    return held;
}

void XlsxSpreadsheet::save() {
    // quit() has already cleared the books, so the closing save of a request ends quietly where
    // running() would throw.
    if (m_quit)
        return;
    std::string failures;
    for (const auto& open : m_books) {
        // Each workbook has its own try block, so one that fails does not keep the others from
        // being written; the reasons are gathered and thrown together at the end.
        try {
            if (open->workbook->changed()) {
                const std::string held = heldBy(*open);
                if (!held.empty()) {
                    // Nothing of this request goes into a file someone else holds.
                    reload(*open);
                    throw platform::Exception(held);
                }
                fs::create_directories(fs::path(open->path).parent_path());
                platform::writeFileAtomically(open->path, open->workbook->bytes());
                // Marked as saved only after the write succeeded; a failed write leaves the
                // workbook changed, and the next save tries again.
                open->workbook->markSaved();
                open->written = modified(open->path).value_or(fs::file_time_type());
                open->onDisk = true;
            }
            if (m_visible && open->onDisk && !open->shown) {
                // Set before the call, so a workbook whose display fails is not shown again on
                // each later save.
                open->shown = true;
                m_show(open->path);
            }
        } catch (...) {
            failures += (failures.empty() ? "" : "\r") + std::string("Could not save ") +
                        nameOf(open->path) + ": " + platform::currentExceptionText();
        }
    }
    if (!failures.empty())
        throw platform::Exception(failures);
}

} // namespace office
