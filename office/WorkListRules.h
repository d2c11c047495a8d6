#pragma once
// The rules of work lists and business analyses that need no spreadsheet
// program: the header cells that make a sheet one or the other, where a
// command names its document kind, the order in which handed-over items become
// rows, the next free row and its Id, and the reason texts a business analysis
// offers. The controller applies them to the sheets it reads.

#include <platform/Variant.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TQZItems;

namespace office {

struct HeaderCell {
    int row;
    int column;
    const char* text;
};

// Rows 1 and 2 of a work list and of a business analysis, in the order the
// finder compares them.
const std::vector<HeaderCell>& workListHeader();
const std::vector<HeaderCell>& bizAnalysisHeader();

// The hidden columns CV to CZ of a work-list row: file, editor start command,
// editor name, find keys, and the text to find.
constexpr int kColumnCV = 100;
constexpr int kColumnCZ = 104;
// Data rows of both kinds begin below the two header rows.
constexpr int kFirstDataRow = 3;

// Where Kind first occurs in Command, counted from 1; 0 when it does not.
int kindPosition(std::string_view Command, std::string_view Kind);

// A cell value that counts as a number: a number, or a text that reads as one.
bool isNumericValue(const platform::Variant& Value);

// The first row from row 3 down whose column A is empty, and the Id a row
// written there gets: one more than the largest numeric Id above it, so an Id
// never repeats one already given, whatever order the rows were sorted into.
struct FreeRow {
    int row = kFirstDataRow;
    int id = 1;
};
// An Id too large to be followed fails. From says where the walk starts and, as From.id - 1, the largest Id above
// that row: rows written one after the other need not be walked again.
FreeRow nextFreeRow(const std::function<platform::Variant(int Row)>& ColumnA,
                    FreeRow From = {});

// The positions of the items in the order they become rows: by level as a
// number, then by text without regard to case; equal keys keep their order.
std::vector<int> itemOrder(const TQZItems& Items);

// The Reason Id that a reason text of the row dialog puts into column F: its
// first word, or the whole text when it holds no blank; empty for an empty
// text or one that begins with a blank.
std::string reasonId(const std::string& Reason);

// The reason a business-analysis row offers, from its columns A, D, E and F:
// none unless A and F hold numbers.
std::optional<std::string> reasonOf(const platform::Variant& A, const platform::Variant& D,
                                    const platform::Variant& E, const platform::Variant& F);

} // namespace office
