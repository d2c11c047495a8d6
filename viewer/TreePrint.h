#pragma once
// The printout of the view's tree, planned apart from the printer: the header
// "Veltrane " + window name on the first page, then one line per visible node,
// (4 x level + 1) blanks and the caption, 80 device units apart from y 400, and
// a new page (without header) whenever the next line would pass the page
// height less 400. Coordinates are in the printer's device units; the print
// adapter draws the steps in order.

#include "ViewTree.h"

#include <string>
#include <vector>

class QPainter;
class QPrinter;

namespace viewer {

struct PrintStep {
    enum class Kind { Text, NewPage };
    Kind kind = Kind::Text;
    int x = 0;
    int y = 0; // the text's base line
    std::string text;

    bool operator==(const PrintStep&) const = default;
};

std::vector<PrintStep> planPrint(const ViewTree& tree, const std::string& windowName,
                                 int pageHeight);

// Draws the steps on the painter, open on the printer: a NewPage step starts the
// next page.
void drawPrint(const std::vector<PrintStep>& steps, QPrinter& printer, QPainter& painter);

} // namespace viewer
