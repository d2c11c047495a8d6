#pragma once
// The two stacks of criterion rows of the query window, as plain values: what
// each row has chosen, how it joins the next, which of its controls are
// enabled, where the brackets stand, and the values typed earlier that every
// row offers. The window shows a stack through TQZQueryRow frames and hands
// each user action to the stack; what the stack answers (messages, where the
// focus goes) the window carries out.

#include "QueryHandles.h"

#include <core/Globals.h>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace query {

enum class CriteriaKind { Find, In };
enum class Connective { And, Or, End };

// One entry of an attribute list: the column it compares, the category key and,
// for FIND rows, the hint shown on the list.
struct AttributeChoice {
    const char* text;
    std::int32_t QueryHandles::*table;
    std::int32_t QueryHandles::*field;
    std::int32_t typeKey;
    const char* hint;
};
struct OperatorChoice {
    const char* text;
    TOperator op;
};

// List positions are stored in query documents: never reorder.
const std::vector<AttributeChoice>& findAttributes();
const std::vector<AttributeChoice>& inAttributes();
const std::vector<OperatorChoice>& operatorChoices();
// The empty operator entry that the FIND categories without operator append.
constexpr int kBlankOperator = 4;
// "Assigns", "Computations", "Compares", "Directions": every word of the category.
bool takesNoOperator(int FindAttribute);

struct CriteriaRow {
    int attribute = -1;               // list position; -1 when none is chosen
    int operatorIndex = -1;           // into operatorChoices(), kBlankOperator, or -1
    bool blankOperatorListed = false; // the empty entry is in the operator list
    std::string value;
    Connective connective = Connective::End;
    bool operatorEnabled = true;
    bool valueEnabled = true;
    bool bracketStart = false;
    bool bracketEnd = false;
    bool hintShown = false;
    std::string hint;
};

enum class Focus { None, Attribute, Operator, Value, AndButton };

// What an action asks of the window: boxes to show, in order, and a control to focus.
struct Reaction {
    std::vector<std::string> messages;
    Focus focus = Focus::None;
    int row = -1;
};

class CriteriaStack {
public:
    explicit CriteriaStack(CriteriaKind Kind) : m_kind(Kind) {}

    CriteriaKind kind() const { return m_kind; }
    const std::vector<CriteriaRow>& rows() const { return m_rows; }
    int count() const { return static_cast<int>(m_rows.size()); }
    // The values typed into rows before the last one, offered by every row.
    const std::vector<std::string>& earlierValues() const { return m_earlierValues; }

    // Attribute and Operator are list positions, -1 for the default; Value is
    // taken when not empty; Connective 1 joins the row before with And, another
    // positive value with Or, 0 or less leaves it.
    Reaction addRow(int Attribute, int Operator, const std::string& Value, int Connective);
    // Many rows at once, each as addRow would add it after the one before, in
    // time linear in their number (a document's rows). The reaction is the
    // last row's; a warning the rows give comes once.
    struct NewRow {
        int Attribute = -1;
        int Operator = -1;
        std::string Value;
        int Connective = 0;
    };
    Reaction addRows(const std::vector<NewRow>& Rows);
    // The user (or a program) checked a connective of a row.
    Reaction connectiveClicked(int Row, Connective Chosen);
    void attributeChanged(int Row, int Position);
    void operatorChanged(int Row, int Position);
    void setValue(int Row, const std::string& Value);
    // Records an operator choice without the FIND rows' change handling.
    void setOperator(int Row, int Position);
    // Whether the last row is complete; the messages say what is missing.
    Reaction checkLastRow() const;
    void checkBrackets();
    // No rows, no earlier values.
    void clear();

private:
    Reaction andAfterOrWarning() const;
    // The new row of addRow, before its connective and brackets.
    void appendRow(int Attribute, int Operator, const std::string& Value);

    CriteriaKind m_kind;
    std::vector<CriteriaRow> m_rows;
    std::vector<std::string> m_earlierValues;
    std::unordered_set<std::string> m_offered; // m_earlierValues, to look them up
};

} // namespace query
