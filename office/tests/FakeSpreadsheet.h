/*
 * Carries out the spreadsheet interface on plain maps and vectors held in a shared FakeState,
 * which a test fills beforehand and reads afterwards. Books and sheets are numbered from 1, and
 * FakeState::sheet turns these numbers into vector positions for both the fake and the tests.
 * Opening a file or a template appends a book and makes its first sheet active. Borders and
 * interiors go to the selected cells of the active sheet, so activate and select have to come
 * before them.
 */
#pragma once
// A spreadsheet program that only keeps what it is told, for the controller's
// tests: workbooks of sheets with cells, visibility, borders, interiors and
// the active sheet, and a journal of the calls that open, show, hide and quit.
// Its state outlives the instance, so a test can still read it after the
// controller dropped the program.

#include <office/WorkListRules.h>
#include <office/WorkListSpreadsheet.h>

#include <platform/Exception.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace officetest {

// Cells, borders and interiors are keyed by row, then column. A key that is absent means the cell
// was never written or formatted.
struct FakeSheet {
    std::string name;
    bool visible = true;
    bool chart = false; // a sheet without cells
    std::map<std::pair<int, int>, platform::Variant> cells;
    // by cell, then border index: line style, weight, colour index
    std::map<std::pair<int, int>, std::map<int, std::tuple<int, int, int>>> borders;
    std::map<std::pair<int, int>, std::pair<int, int>> interiors; // colour index, pattern

    // Looks up with find, not with [], so reading an empty cell does not create it and a test can
    // still check which cells were written.
    std::string text(int Row, int Column) const {
        const auto cell = cells.find({Row, Column});
        return cell == cells.end() ? std::string() : cell->second.toString();
    }
};

struct FakeBook {
    std::string file;
    std::vector<FakeSheet> sheets;
};

inline FakeSheet namedSheet(const std::string& Name) {
    FakeSheet sheet;
    sheet.name = Name;
    return sheet;
}
// Places each header text at the row and column its HeaderCell names. The sheets below take their
// headers from the same rules the program uses, so they follow when a header changes.
inline FakeSheet headerSheet(const std::string& Name,
                             const std::vector<office::HeaderCell>& Header) {
    FakeSheet sheet = namedSheet(Name);
    for (const office::HeaderCell& cell : Header)
        sheet.cells[{cell.row, cell.column}] = std::string(cell.text);
    return sheet;
}
inline FakeSheet workListSheet() { return headerSheet("WorkList", office::workListHeader()); }
inline FakeSheet bizAnalysisSheet() {
    return headerSheet("BizAnalysis", office::bizAnalysisHeader());
}
// Calling cell() on this sheet throws, which lets a test check that code going through all sheets
// copes with one that has no cells.
inline FakeSheet chartSheet() {
    FakeSheet sheet = namedSheet("Chart");
    sheet.chart = true;
    return sheet;
}

struct FakeState {
    bool startFails = false;
    int starts = 0;
    int quits = 0;
    bool visible = false;
    std::vector<FakeBook> books;
    // open() copies the book from here, so changes to the opened book do not reach this entry, and
    // opening the path again gives the first content.
    std::map<std::string, FakeBook> files; // what open() finds by path
    std::map<int, std::string> held;       // heldElsewhere's answer by book
    std::vector<std::string> journal;
    // 0 means that no book is active, as before the first open and after quit.
    int activeBook = 0;
    int activeSheet = 0;
    // The selected rectangle, both corners included. It belongs to no sheet: the active one at the
    // time of formatting is used.
    int row1 = 0, column1 = 0, row2 = 0, column2 = 0;
    int saves = 0;

    // A number out of range throws std::out_of_range, including 0, which turns into a huge index.
    // The reference does not outlast a change to books, since opening another one may move them.
    FakeSheet& sheet(int Book, int Sheet) {
        return books.at(static_cast<std::size_t>(Book - 1)).sheets.at(
            static_cast<std::size_t>(Sheet - 1));
    }
};

class FakeSpreadsheet : public office::WorkListSpreadsheet {
public:
    explicit FakeSpreadsheet(std::shared_ptr<FakeState> State) : m(std::move(State)) {}

    bool visible() override { return m->visible; }
    void setVisible(bool Visible) override {
        m->visible = Visible;
        m->journal.push_back(Visible ? "visible" : "invisible");
    }
    // Only the open books go. The files, the journal and the counts stay for the test to read.
    void quit() override {
        ++m->quits;
        m->books.clear();
        m->activeBook = m->activeSheet = 0;
        m->journal.push_back("quit");
    }
    int workbookCount() override { return static_cast<int>(m->books.size()); }
    void open(const std::string& FileName) override {
        // Written before the lookup, so the journal also shows an attempt that fails.
        m->journal.push_back("open " + FileName);
        const auto file = m->files.find(FileName);
        if (file == m->files.end())
            throw platform::Exception("no file " + FileName);
        m->books.push_back(file->second);
        m->activeBook = workbookCount();
        m->activeSheet = 1;
    }
    void openTemplate(const std::string& TemplateFile, const std::string& Kind) override {
        m->journal.push_back("template " + Kind);
        // The same two sheets are made for every Kind, which is kept only in the journal; the
        // template file is not read.
        m->books.push_back({TemplateFile, {workListSheet(), bizAnalysisSheet()}});
        m->activeBook = workbookCount();
        m->activeSheet = 1;
    }
    int sheetCount(int Book) override {
        return static_cast<int>(m->books.at(static_cast<std::size_t>(Book - 1)).sheets.size());
    }
    bool sheetVisible(int Book, int Sheet) override { return m->sheet(Book, Sheet).visible; }
    void setSheetVisible(int Book, int Sheet, bool Visible) override {
        // The sheet is looked up first, so a wrong number throws and leaves no journal line. A
        // line reads "hide 2.1" for sheet 1 of book 2.
        m->sheet(Book, Sheet).visible = Visible;
        m->journal.push_back((Visible ? "show " : "hide ") + std::to_string(Book) + "." +
                             std::to_string(Sheet));
    }
    void activate(int Book, int Sheet) override {
        // The result is dropped on purpose: the lookup throws for a book or sheet that does not
        // exist, before the active one is changed.
        m->sheet(Book, Sheet);
        m->activeBook = Book;
        m->activeSheet = Sheet;
    }
    void activeSheet(int& Book, int& Sheet) override {
        Book = m->activeBook;
        Sheet = m->activeSheet;
    }
    platform::Variant cell(int Book, int Sheet, int Row, int Column) override {
        FakeSheet& sheet = m->sheet(Book, Sheet);
        if (sheet.chart)
            throw platform::Exception("a chart has no cells");
        const auto cell = sheet.cells.find({Row, Column});
        // An empty cell gives a default Variant and is not added to the sheet.
        return cell == sheet.cells.end() ? platform::Variant() : cell->second;
    }
    void setCell(int Book, int Sheet, int Row, int Column,
                 const platform::Variant& Value) override {
        m->sheet(Book, Sheet).cells[{Row, Column}] = Value;
    }
    void select(int Row1, int Column1, int Row2, int Column2) override {
        m->row1 = Row1;
        m->column1 = Column1;
        m->row2 = Row2;
        m->column2 = Column2;
    }
    void setSelectionBorder(int Index, int LineStyle, int Weight, int ColorIndex) override {
        forSelection([&](FakeSheet& sheet, int row, int column) {
            // Each border index is kept on its own, so setting one side leaves the others, and
            // setting it again replaces its old values.
            sheet.borders[{row, column}][Index] = {LineStyle, Weight, ColorIndex};
        });
    }
    void setSelectionInterior(int ColorIndex, int Pattern) override {
        forSelection([&](FakeSheet& sheet, int row, int column) {
            sheet.interiors[{row, column}] = {ColorIndex, Pattern};
        });
    }
    std::string heldElsewhere(int Book) override {
        const auto held = m->held.find(Book);
        return held == m->held.end() ? std::string() : held->second;
    }
    // Counts the calls and keeps no content, so a test can tell how often a save was asked for.
    void save() override { ++m->saves; }

private:
    // Visits the selection row by row with both ends included: (1, 1) to (2, 3) is six cells. If
    // the second corner lies before the first, nothing is visited. Without an active book the
    // sheet lookup throws.
    template <class Body> void forSelection(Body&& body) {
        FakeSheet& sheet = m->sheet(m->activeBook, m->activeSheet);
        for (int row = m->row1; row <= m->row2; ++row)
            for (int column = m->column1; column <= m->column2; ++column)
                body(sheet, row, column);
    }

    // Shared with the test, which keeps the state alive after this object is destroyed.
    std::shared_ptr<FakeState> m;
};

} // namespace officetest
