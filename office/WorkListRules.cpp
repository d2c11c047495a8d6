/*
 * Holds the rules for reading and numbering sheet rows, apart from any spreadsheet program: cells
 * arrive as Variants or through a callback. The header tables give the captions that mark each
 * kind of sheet, nextFreeRow finds where a new row goes, and itemOrder decides the order of
 * several items. reasonOf builds the text of a reason and reasonId takes the Id back out of it, so
 * the two must agree on the format.
 */
#include "WorkListRules.h"

#include <core/TQZItems.h>

#include <platform/Exception.h>
#include <platform/Text.h>

#include <algorithm>
#include <limits>
#include <numeric>

namespace office {

const std::vector<HeaderCell>& workListHeader() {
    static const std::vector<HeaderCell> cells{
        {1, 2, "System As-is"},
        {1, 6, "System To-be"},
        {2, 1, "Id"},
        {2, 2, "Type"},
        {2, 3, "Object"},
        {2, 4, "Entry"},
        {2, 5, "Functional description"},
        {2, 6, "Reason Id"},
        {2, 7, "To do"},
        {2, 8, "Assign to"},
    };
    return cells;
}

const std::vector<HeaderCell>& bizAnalysisHeader() {
    static const std::vector<HeaderCell> cells{
        {1, 2, "Business Characteristics"},
        {1, 3, "Business As-is"},
        {1, 4, "Business To-be"},
        {2, 1, "Id"},
        {2, 2, "Description"},
        {2, 3, "Description"},
        {2, 4, "Description"},
        {2, 5, "System impact"},
        {2, 6, "Reason Id"},
    };
    return cells;
}

// Counts from 1 so that 0 can mean "not found": "WorkList" in "NewWorkList" gives 4.
int kindPosition(std::string_view Command, std::string_view Kind) {
    const std::size_t at = Command.find(Kind);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// Text cells count too if they hold a number, with blanks around it ignored.
bool isNumericValue(const platform::Variant& Value) {
    if (Value.isNumeric())
        return true;
    return Value.kind() == platform::Variant::Kind::String &&
           platform::isNumeric(platform::trim(Value.toString()));
}

// Walks down column A to the first empty cell, even if filled rows follow it. From row 3 and id 1,
// the cells 4, "x", 2 and empty give row 6 and id 5; text is passed over but still occupies its
// row.
FreeRow nextFreeRow(const std::function<platform::Variant(int Row)>& ColumnA, FreeRow From) {
    FreeRow free = From;
    double largest = From.id - 1;
    for (;; ++free.row) {
        const platform::Variant id = ColumnA(free.row);
        if (id.toString().empty())
            break;
        if (isNumericValue(id))
            largest = std::max(largest, id.toDouble());
    }
    // Checked before the cast, since the largest int has no successor: 2147483646 still passes,
    // 2147483647 throws.
    if (!(largest < std::numeric_limits<int>::max()))
        throw platform::Exception("The Id " + platform::Variant(largest).toString() +
                                  " in column A leaves no Id to follow it");
    free.id = static_cast<int>(largest) + 1;
    return free;
}

// Returns indexes and leaves Items unsorted: by level, then by text without regard to case, with
// ties in list order. Levels 1, 0, 1 with texts "b", "c", "A" give 1, 2, 0. A missing level counts
// as 0 and a missing text as empty.
std::vector<int> itemOrder(const TQZItems& Items) {
    std::vector<int> order(static_cast<std::size_t>(Items.Count()));
    std::iota(order.begin(), order.end(), 0);
    auto level = [&](int i) {
        return static_cast<std::size_t>(i) < Items.Levels.size() ? Items.Levels[i] : 0;
    };
    auto text = [&](int i) -> std::string_view {
        return static_cast<std::size_t>(i) < Items.Texts.size() ? Items.Texts[i]
                                                                 : std::string_view();
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (level(a) != level(b))
            return level(a) < level(b);
        return platform::compareIgnoreCase(text(a), text(b)) < 0;
    });
    return order;
}

// "12 Faster orders" gives "12"; a text without a blank is returned whole, and one that starts
// with a blank gives an empty Id.
std::string reasonId(const std::string& Reason) {
    const std::size_t blank = Reason.find(' ');
    if (blank == std::string::npos)
        return Reason;
    if (blank == 0)
        return {};
    return std::string(platform::trim(std::string_view(Reason).substr(0, blank + 1)));
}

// The parameters are the cells of columns A, D, E and F in one business analysis row. Requiring
// numbers in A and F leaves out header and blank rows. F "7", D "Web shop" and an empty E give "7
// Web shop".
std::optional<std::string> reasonOf(const platform::Variant& A, const platform::Variant& D,
                                    const platform::Variant& E, const platform::Variant& F) {
    const std::string id = F.toString();
    if (!isNumericValue(A) || id.empty() || !isNumericValue(F))
        return std::nullopt;
    std::string text = id;
    if (const std::string to = D.toString(); !to.empty())
        text += " " + to;
    if (const std::string impact = E.toString(); !impact.empty())
        text += " " + impact;
    return text;
}

} // namespace office
