/*
 * Lays the grid out as positioned texts first and draws them afterwards, so page breaks are
 * settled before a printer is involved. planPrint emits its texts in rising page order, and
 * drawPlan relies on that, as it can only move forward.
 */
#include "ResultPrint.h"

#include "ResultOutput.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace query {

namespace {

constexpr int kLeft = 400;
constexpr int kTitleTop = 200;
constexpr int kHeadTop = 400;
constexpr int kFirstRowTop = 560;
constexpr int kRowStep = 80;
constexpr int kBottomMargin = 400;
constexpr int kWidthFactor = 6;

} // namespace

std::vector<PrintText> planPrint(const std::string& WindowName, const GridText& Grid,
                                 const std::vector<int>& ScreenWidths, int PageHeight) {
    std::vector<int> xs;
    int x = kLeft;
    for (std::size_t c = 0; c < Grid.Titles.size(); ++c) {
        xs.push_back(x);
        // Screen widths 50 and 100 put the first two columns at 400 and 700. A missing width
        // counts as 0, so the next column gets the same x.
        x += kWidthFactor * (c < ScreenWidths.size() ? ScreenWidths[c] : 0);
    }
    std::vector<PrintText> plan;
    plan.push_back({0, kLeft, kTitleTop, "Veltrane " + WindowName});
    for (std::size_t c = 0; c < Grid.Titles.size(); ++c)
        plan.push_back({0, xs[c], kHeadTop, Grid.Titles[c]});
    if (Grid.RowCount == 0) {
        plan.push_back({0, kLeft, kFirstRowTop, kResultEmpty});
        return plan;
    }
    int page = 0;
    int y = kFirstRowTop;
    for (std::size_t r = 0; r < Grid.RowCount; ++r) {
        // Testing before a row is placed avoids an empty last page. With PageHeight 1200 four rows
        // stand at 560 to 800; the fifth, due at 880, opens page 1 at y 400.
        if (y > PageHeight - kBottomMargin) {
            ++page;
            y = kHeadTop;
        }
        for (std::size_t c = 0; c < Grid.Titles.size(); ++c)
            plan.push_back({page, xs[c], y, Grid.Cell(r, c)});
        y += kRowStep;
    }
    return plan;
}

int pageCount(const std::vector<PrintText>& Plan) {
    int last = 0;
    for (const PrintText& text : Plan)
        last = std::max(last, text.Page);
    return Plan.empty() ? 0 : last + 1;
}

void drawPlan(QPrinter& Printer, QPainter& Painter, const std::vector<PrintText>& Plan) {
    const int ascent = QFontMetrics(Painter.font(), &Printer).ascent();
    int page = 0;
    for (const PrintText& text : Plan) {
        while (page < text.Page) {
            Printer.newPage();
            ++page;
        }
        // drawText takes the baseline while Y is the text's top, hence the ascent, measured for
        // the printer.
        Painter.drawText(text.X, text.Y + ascent, QString::fromStdString(text.Text));
    }
}

} // namespace query
