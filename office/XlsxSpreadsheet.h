#pragma once
// The spreadsheet program over .xlsx files: each open workbook is a file read
// into memory when opened, changed there during a request, and written once at
// its end (temporary file and rename). New workbooks from the template go to
// the folder "WorkLists-BizAnalysis" of the program folder. A workbook is
// shown with the desktop's program for it once it is on disk and the program
// is visible. A file that another program holds open (its ".~lock.NAME#"
// beside it) or changed since it was read or last written is never written:
// the user's edits there win, and the next request starts from the file.

#include "WorkListSpreadsheet.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace office {

class XlsxWorkbook;

class XlsxSpreadsheet : public WorkListSpreadsheet {
public:
    using Shower = std::function<void(const std::string& Path)>;

    // Folder: where new workbooks go; Show: how a workbook is shown on the
    // desktop (platform::showWrittenFile unless a test records it).
    XlsxSpreadsheet();
    XlsxSpreadsheet(std::string Folder, Shower Show);
    ~XlsxSpreadsheet() override;

    bool visible() override;
    void setVisible(bool Visible) override;
    void quit() override;
    int workbookCount() override;
    void open(const std::string& FileName) override;
    void openTemplate(const std::string& TemplateFile, const std::string& Kind) override;
    int sheetCount(int Book) override;
    bool sheetVisible(int Book, int Sheet) override;
    void setSheetVisible(int Book, int Sheet, bool Visible) override;
    void activate(int Book, int Sheet) override;
    void activeSheet(int& Book, int& Sheet) override;
    platform::Variant cell(int Book, int Sheet, int Row, int Column) override;
    void setCell(int Book, int Sheet, int Row, int Column,
                 const platform::Variant& Value) override;
    void select(int Row1, int Column1, int Row2, int Column2) override;
    void setSelectionBorder(int Index, int LineStyle, int Weight, int ColorIndex) override;
    void setSelectionInterior(int ColorIndex, int Pattern) override;
    std::string heldElsewhere(int Book) override;
    void save() override;

private:
    struct Open;
    Open& book(int Book);
    void reload(Open& Workbook);
    std::string heldBy(Open& Workbook);
    void running() const;

    std::string m_folder;
    Shower m_show;
    std::vector<std::unique_ptr<Open>> m_books;
    bool m_visible = false;
    bool m_quit = false;
    int m_activeBook = 0;
    int m_activeSheet = 0;
    // The selection on the active sheet; 0 when there is none.
    int m_row1 = 0;
    int m_column1 = 0;
    int m_row2 = 0;
    int m_column2 = 0;
};

} // namespace office
