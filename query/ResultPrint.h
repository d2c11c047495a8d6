#pragma once
// The printed result list as a plan of texts at printer positions (landscape,
// in printer pixels): the title "Veltrane " + window name at (400, 200) and the
// column titles at y 400 on the first page, the rows from y 560 on, 80 apart,
// and further pages from y 400. Columns stand 6 times their screen width
// apart. A page is begun only for a row that would pass the page height - 400.

#include <string>
#include <vector>

class QPainter;
class QPrinter;

namespace query {

struct GridText;

struct PrintText {
    int Page = 0; // from 0
    int X = 0;
    int Y = 0; // of the text's top
    std::string Text;
};

inline constexpr const char* kResultEmpty = "Result is empty";

// ScreenWidths are the grid's widths of the visible columns in screen pixels.
std::vector<PrintText> planPrint(const std::string& WindowName, const GridText& Grid,
                                 const std::vector<int>& ScreenWidths, int PageHeight);

// The number of pages of a plan.
int pageCount(const std::vector<PrintText>& Plan);

// Draws the plan on a printer whose document the painter has begun, a new
// page for each further page of the plan, in the printer's default font.
void drawPlan(QPrinter& Printer, QPainter& Painter, const std::vector<PrintText>& Plan);

} // namespace query
