/*
 * Turns the visible nodes into a list of text and page steps, then draws that list on a printer.
 * The layout is decided entirely in planPrint, so it can be compared step by step without a
 * printer, and drawPrint just follows the order.
 */
#include "TreePrint.h"

#include "TreeCommands.h"

#include <platform/Exception.h>

#include <QPainter>
#include <QPrinter>

namespace viewer {

namespace {

constexpr int kLeft = 400;
constexpr int kHeaderTop = 200;
// Serves as the first line's position and as the margin kept free at the bottom.
constexpr int kTop = 400;
constexpr int kLineStep = 80;

} // namespace

std::vector<PrintStep> planPrint(const ViewTree& tree, const std::string& windowName,
                                 int pageHeight) {
    std::vector<PrintStep> steps;
    steps.push_back({PrintStep::Kind::Text, kLeft, kHeaderTop, "Veltrane " + windowName});
    int y = kTop;
    bool pageFull = false;
    for (const ViewNode* node : visibleNodes(tree)) {
        // The page ends only when another line follows, so a tree that fills
        // its last page exactly prints no empty page after it.
        if (pageFull) {
            steps.push_back({PrintStep::Kind::NewPage, 0, 0, {}});
            pageFull = false;
        }
        steps.push_back({PrintStep::Kind::Text, kLeft, y,
                         std::string(static_cast<std::size_t>(4 * node->level() + 1), ' ') +
                             node->Caption});
        y += kLineStep;
        // With a page height of 1000 the limit is 600: lines stand at 400, 480 and 560, and 640
        // closes the page. A page too low for two lines still gets one.
        if (y > pageHeight - kTop) {
            y = kTop;
            pageFull = true;
        }
    }
    return steps;
}

void drawPrint(const std::vector<PrintStep>& steps, QPrinter& printer, QPainter& painter) {
    for (const PrintStep& step : steps) {
        if (step.kind == PrintStep::Kind::NewPage) {
            // On failure the exception leaves the steps drawn so far with the printer.
            if (!printer.newPage())
                throw platform::Exception("The printer could not start a new page");
        } else {
            painter.drawText(step.x, step.y, QString::fromStdString(step.text));
        }
    }
}

} // namespace viewer
