/*
 * Decides how the result list behaves without touching a widget: callers pass in rows, columns and
 * cell texts and get back enabling flags, menu items, sort steps, a found row or a colour. The
 * column functions index resultColumns(), so a column number means the same field in the menus,
 * the item lookup and the sort steps. Hiding takes three steps: hideRows marks QRHide, hideFilter
 * builds the conditions that leave marked rows out, and labelWithHidden shows the count.
 */
#include "ResultListRules.h"

#include "QueryResult.h"

#include <platform/Text.h>

#include <algorithm>

namespace query {

PopupEnabling popupEnabling(int RowCount, const std::vector<int>& Selected, int Current,
                            bool WorkListEnabled, const std::function<RowFacts(int)>& RowAt) {
    PopupEnabling on;
    on.Selection = Selected;
    on.Current = Current;
    // With no rows the selection and the current row go back as they came, every command stays off
    // and RowAt is not called.
    if (RowCount <= 0)
        return on;
    if (on.Current < 0 || on.Current >= RowCount)
        on.Current = 0;
    const bool currentSelected =
        std::find(Selected.begin(), Selected.end(), on.Current) != Selected.end();
    // A lone selected row gives way to the current row, and so does a selection that lacks the
    // current row. Selected {2, 3} with Current 5 becomes {5}; with Current 3 both rows stay.
    if (Selected.size() == 1 || !currentSelected)
        on.Selection = {on.Current};
    on.ShowIn = true;
    if (on.Selection.size() == 1) {
        const RowFacts row = RowAt(on.Selection.front());
        on.NewViewObject = row.ObjectID > 0;
        on.NewViewEntry = row.EntryID > 0;
        on.ObjectInformation = row.HasObjectName;
        on.Editor = on.ShowRowsAround = on.ShowRulesforRow = true;
    } else {
        // The first row that has an object but no entry ends the loop: NewViewEntry goes off for
        // the whole selection and Current stays on that row. Otherwise Current ends on the last
        // selected row.
        for (int r : on.Selection) {
            on.Current = r;
            const RowFacts row = RowAt(r);
            on.NewViewEntry = true;
            if (row.ObjectID > 0) {
                on.NewViewObject = true;
                if (row.EntryID == 0) {
                    on.NewViewEntry = false;
                    break;
                }
            }
        }
    }
    on.AddtoWorkList = on.AddtoWorkListas = !on.Selection.empty() && WorkListEnabled;
    return on;
}

ColumnMenus columnMenus(const std::vector<bool>& Visible) {
    const std::vector<ResultColumn>& columns = resultColumns();
    ColumnMenus menus;
    for (int c = 0; c < kMenuColumns; ++c) {
        const std::string field = columns[static_cast<std::size_t>(c)].field;
        const std::string title = columns[static_cast<std::size_t>(c)].label;
        // A column beyond the end of Visible counts as hidden and lands in Show.
        const bool visible = c < static_cast<int>(Visible.size()) && Visible[static_cast<std::size_t>(c)];
        if (visible)
            menus.Hide.push_back({"Hide" + field, title});
        else
            menus.Show.push_back({"Show" + field, title});
        menus.Sort.push_back({"Sort" + field, title});
        menus.AndSort.push_back({"AndSort" + field, title});
    }
    return menus;
}

// Rebuilds the names columnMenus gives out, so Prefix must be spelled as it is there.
std::optional<int> columnOfItem(const std::string& Prefix, const std::string& ItemName) {
    const std::vector<ResultColumn>& columns = resultColumns();
    for (int c = 0; c < kMenuColumns; ++c)
        if (Prefix + columns[static_cast<std::size_t>(c)].field == ItemName)
            return c;
    return std::nullopt;
}

SortStep sortOn(int Column) {
    // at() throws std::out_of_range for a column outside the table, a negative one included, since
    // the cast makes it huge.
    const ResultColumn& column = resultColumns().at(static_cast<std::size_t>(Column));
    return {{column.field}, std::string("Order by: ") + column.label};
}

SortStep andSortOn(const std::vector<std::string>& Order, const std::string& Label, int Column) {
    if (Order.empty())
        return sortOn(Column);
    const ResultColumn& column = resultColumns().at(static_cast<std::size_t>(Column));
    SortStep step{Order, Label + ", " + column.label};
    step.Order.push_back(column.field);
    return step;
}

std::string copyText(const std::vector<int>& Rows, const std::vector<int>& Columns,
                     const CellText& Cell) {
    std::string text;
    for (int r : Rows) {
        for (std::size_t i = 0; i < Columns.size(); ++i) {
            if (i > 0)
                text += '\t';
            text += Cell(r, Columns[i]);
        }
        text += '\r';
    }
    return text;
}

std::optional<int> findRow(int RowCount, bool HasPosition, int Current, const FindRequest& Request,
                           const std::vector<int>& Columns, const CellText& Cell) {
    // Without MatchCase both sides are compared in upper case; the wanted text is converted once
    // here, each cell as it is read.
    const std::string wanted = Request.MatchCase ? Request.Text : platform::upperCase(Request.Text);
    const auto matches = [&](int r) {
        for (int c : Columns) {
            const std::string cell = Cell(r, c);
            if ((Request.MatchCase ? cell : platform::upperCase(cell)).find(wanted) !=
                std::string::npos)
                return true;
        }
        return false;
    };
    // Without a position a downward search includes row 0, while an upward one has no row before
    // it and finds nothing.
    if (!HasPosition)
        Current = 0;
    if (Request.Down) {
        for (int r = HasPosition ? Current + 1 : Current; r < RowCount; ++r)
            if (r >= 0 && matches(r))
                return r;
    } else {
        // A Current past the end is pulled back: 9 with 4 rows starts at row 3.
        for (int r = std::min(Current, RowCount) - 1; r >= 0; --r)
            if (matches(r))
                return r;
    }
    return std::nullopt;
}

int hideRows(platform::MemoryTable& Result, const std::vector<std::string>& Texts) {
    std::vector<std::string> upper;
    for (const std::string& text : Texts)
        upper.push_back(platform::upperCase(text));
    const std::size_t line = Result.fieldIndex("QRRow");
    const std::size_t hide = Result.fieldIndex("QRHide");
    // The filter goes off first, or rows kept out by a hideFilter condition would be passed over
    // and keep their old mark.
    Result.setFilterConditions({});
    Result.setFiltered(false);
    int hidden = 0;
    for (Result.first(); !Result.eof(); Result.next()) {
        const std::string code = platform::upperCase(Result.fieldValue(line).toString());
        const bool hit = std::any_of(upper.begin(), upper.end(), [&](const std::string& text) {
            return code.find(text) != std::string::npos;
        });
        hidden += hit ? 1 : 0;
        // An empty QRHide is not taken for 0: such a row is written, so afterwards every row holds
        // 0 or 1.
        const platform::Variant& was = Result.fieldValue(hide);
        // A row already holding its value is left as it is; the outcome is the same.
        if (!was.isEmpty() && was.toInt32() == (hit ? 1 : 0))
            continue;
        Result.edit();
        Result.setFieldValue(hide, hit ? 1 : 0);
        Result.post();
    }
    Result.first();
    return hidden;
}

std::vector<platform::FilterCondition>
hideFilter(const std::vector<platform::FilterCondition>& StandingFilter) {
    std::vector<platform::FilterCondition> conditions = StandingFilter;
    conditions.push_back({"QRHide", platform::Comparison::NotEqual, platform::Variant(1)});
    return conditions;
}

std::string labelWithHidden(const std::string& Label, int Hidden) {
    // Dropping the old part first keeps repeated hiding from piling up: "12 hits, 3 hidden" with 5
    // becomes "12 hits, 5 hidden".
    return labelWithoutHidden(Label) + ", " + std::to_string(Hidden) + " hidden";
}

std::string labelWithoutHidden(const std::string& Label) {
    // Without a comma find gives npos, and substr returns the whole label.
    return Label.substr(0, Label.find(','));
}

std::optional<Rgb> lineColour(const platform::Variant& WordID,
                              const platform::Variant& CallToIndex) {
    const bool hasWord = !WordID.isEmpty();
    const std::int32_t word = hasWord ? WordID.toInt32() : 0;
    // The tests run in order of precedence: a word above 1 beats a call, and a call beats 0 and 1.
    // WordID 0 with CallToIndex 7 is blue; with an empty CallToIndex it is green.
    if (hasWord && word > 1)
        return Rgb{255, 0, 0};
    if (!CallToIndex.isEmpty() && CallToIndex.toInt32() > 0)
        return Rgb{0, 0, 255};
    // word is 0 for an empty WordID too, so without hasWord a row that has no word would turn
    // green.
    if (hasWord && word == 0)
        return Rgb{0, 128, 0};
    if (hasWord && word == 1)
        return Rgb{255, 119, 0};
    return std::nullopt;
}

} // namespace query
