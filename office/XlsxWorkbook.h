#pragma once
// One .xlsx workbook held in memory for reading and changing, then written
// whole. Only what a work list needs is understood: the sheets with their
// names and visibility, the active sheet, cell values, and the borders and
// fill of cells. Every other part, every cell not changed (formulas, styles
// and all) and every sheet element outside the cell data is written back byte
// for byte, so what the user added survives.
//
// Cells changed here are written as numbers or inline strings; existing
// shared strings stay where they are.

#include "XlsxPackage.h"

#include <platform/Variant.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace office {

// Border edges of one cell, as bits.
enum XlsxEdge : unsigned { kEdgeLeft = 1, kEdgeRight = 2, kEdgeTop = 4, kEdgeBottom = 8 };

class XlsxWorkbook {
public:
    // Throws platform::Exception with the reason when the file cannot be read
    // or is no workbook.
    static std::unique_ptr<XlsxWorkbook> load(const std::string& Path);
    ~XlsxWorkbook();

    int sheetCount() const { return static_cast<int>(m_sheets.size()); }
    bool sheetHidden(int Sheet);
    void setSheetHidden(int Sheet, bool Hidden);
    // Taken into the file with the next change; activating alone changes nothing.
    void setActiveSheet(int Sheet);

    // Unassigned for an empty cell; fails for a sheet without cells (a chart).
    platform::Variant cell(int Sheet, int Row, int Column);
    void setCell(int Sheet, int Row, int Column, const platform::Variant& Value);
    // Thin automatic borders on the given edges (the others none), and a
    // solid fill of colour Rgb ("FFCCFFCC") unless Rgb is empty.
    void setEdges(int Sheet, int Row, int Column, unsigned Edges);
    void setFill(int Sheet, int Row, int Column, const std::string& Rgb);
    // The edges set since the last write; 0 when none.
    unsigned edges(int Sheet, int Row, int Column);

    bool changed() const { return m_changed; }
    // A workbook not yet in any file counts as changed.
    void markChanged() { m_changed = true; }
    // The workbook as .xlsx bytes, with every change in it.
    std::string bytes();
    // The changes are in a file now.
    void markSaved() { m_changed = false; }

    struct Sheet;

private:
    XlsxWorkbook() = default;
    Sheet& sheetAt(int Sheet);
    Sheet& cellsOf(int Sheet);
    std::string workbookXml() const;
    std::string stylesXml();

    XlsxPackage m_package;
    std::string m_workbookPart;
    std::vector<std::string> m_sharedStrings;
    std::vector<std::unique_ptr<Sheet>> m_sheets;
    int m_activeSheet = 1;
    bool m_changed = false;
};

// The template of new work lists and business analyses: a work-list sheet and
// a business-analysis sheet carrying their header rows.
std::string workListTemplateBytes();

} // namespace office
