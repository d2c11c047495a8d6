#pragma once
// The spreadsheet program as the spreadsheet controller drives it: open
// workbooks, their sheets and each sheet's visibility, cell values, the active
// sheet, the selection with its borders and interior, and quitting. Books,
// sheets, rows and columns count from 1, as the program's object model does.
// Every call may fail with platform::Exception carrying the program's reason.
// The controller owns the one instance it started and drops it after a quit.

#include <platform/Variant.h>

#include <string>

namespace office {

class WorkListSpreadsheet {
public:
    virtual ~WorkListSpreadsheet() = default;

    virtual bool visible() = 0;
    virtual void setVisible(bool Visible) = 0;
    // After a quit the instance answers nothing more; the controller drops it.
    virtual void quit() = 0;

    virtual int workbookCount() = 0;
    // Opens a saved workbook as workbook workbookCount().
    virtual void open(const std::string& FileName) = 0;
    // A new workbook based on the template file; Kind ("WorkList",
    // "BizAnalysis") names what it is made for, so a file of its own can be
    // named after it.
    virtual void openTemplate(const std::string& TemplateFile, const std::string& Kind) = 0;

    virtual int sheetCount(int Book) = 0;
    virtual bool sheetVisible(int Book, int Sheet) = 0;
    virtual void setSheetVisible(int Book, int Sheet, bool Visible) = 0;
    // Activating a sheet activates its workbook too.
    virtual void activate(int Book, int Sheet) = 0;
    // 0, 0 when no sheet is active.
    virtual void activeSheet(int& Book, int& Sheet) = 0;
    // An empty cell reads as an unassigned value; a sheet without cells (a
    // chart sheet) fails.
    virtual platform::Variant cell(int Book, int Sheet, int Row, int Column) = 0;
    virtual void setCell(int Book, int Sheet, int Row, int Column,
                         const platform::Variant& Value) = 0;

    // The selection is a range of the active sheet.
    virtual void select(int Row1, int Column1, int Row2, int Column2) = 0;
    // Border Index of the program's numbering (5, 6 diagonals; 7 to 10 the left,
    // top, bottom and right edges; 11, 12 the inside vertical and horizontal
    // lines). Weight and ColorIndex 0 leave them as they are.
    virtual void setSelectionBorder(int Index, int LineStyle, int Weight, int ColorIndex) = 0;
    virtual void setSelectionInterior(int ColorIndex, int Pattern) = 0;

    // Why the workbook must not be written now (another program holds it or
    // changed it), empty when it may.
    virtual std::string heldElsewhere(int Book) = 0;
    // Keeps what the request changed: called once at its end.
    virtual void save() = 0;
};

} // namespace office
