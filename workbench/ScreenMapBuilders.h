#pragma once
// The screen-map builders of the form viewer: each turns the stored words of
// one screen definition (in statement and word order) into the fields of the
// screen it describes. A screen line is 20 pixels high, a column 10 wide.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace workbench {

struct MapWord {
    std::string word;
    std::int32_t type = 0;
    std::int32_t statement = 0;
    std::int32_t language = 0;
    std::int32_t wordID = 0; // 1000 for the first word of a statement
};

// One read-only edit field of the rebuilt screen.
struct MapField {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 20;
    std::string text;
    std::string hint;
    bool showHint = false;
    bool literal = false; // a constant: shown in the button-face colour
    bool visible = true;
};

// The source row of a statement of the object, trimmed; none when missing.
using StatementRow = std::function<std::optional<std::string>(std::int32_t Statement)>;
// Shows a message box.
using ShowError = std::function<void(const std::string& Text)>;

// Field definitions with the keywords row, column, bytes and name (language 20500).
std::vector<MapField> VAG45_BuildForm(const std::vector<MapWord>& Words, const StatementRow& Row);
// DFHMDF field macros with POS, LENGTH, INITIAL and PICOUT (20525).
std::vector<MapField> BMS_BuildForm(const std::vector<MapWord>& Words);
// DFLD device fields with POS and LTH, up to FMTEND, MSGEND or the next DEV (20526).
std::vector<MapField> FMT_BuildForm(const std::vector<MapWord>& Words);
// NATURAL map source after its FORMAT statement, up to INCDIC (20550).
std::vector<MapField> NAT_BuildForm(const std::vector<MapWord>& Words, const ShowError& Error);

} // namespace workbench
