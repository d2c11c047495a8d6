#include "TQZLangDef_BULLCOB.h"

#include <platform/Exception.h>
#include <platform/Text.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string_view>

// The definition tables of Bull COBOL source with embedded SQL and CICS, one
// setter call per row. Rows stand in the order they are tried: the first matching
// break word, keyword row or context rule wins.

TQZLangDef_BULLCOB::TQZLangDef_BULLCOB(QObject* Owner, const std::string& ProgramFolder)
    : TQZLanguageDefinitionsInterface(Owner, ProgramFolder) {
    LanguageID = 20570;
    LanguageName = "BULLCOB";
    FileExtensions = ".bullcob;";
    CaseSensitive = false;
    ReservedByte = 5;
    ObjectPerDirectory = false;
    ObjectNameFromFileName = false;
    EntryNameFromFileName = false;
    PackagePerFile = false;
    NestedObjects = false;
    NoSharedDeclarationType = false;
    QualifiedCalls = false;
    ReservedFlag = false;
    UnknownIdentifierMark = true;
    LoadIncludedFiles = false;
    ObjectInheritance = false;
    IdentifiersAlwaysCalls = false;
    EntryLookupByName = false;
    NextLabelStartsEntry = false;
    GlobalEntries.clear();

    // clang-format off
    // Break words, tried in order: a longer text stands before its prefix.
    // Blanks and line ends.
    SetFBreakWords(" ",  wtBlank);
    SetFBreakWords("\t", wtBlank); // TAB
    SetFBreakWords("\n", wtBlank); // LF
    SetFBreakWords("\r", wtBlank); // CR
    // Statement separator.
    SetFBreakWords(";",  wtUndefined);
    // String delimiters.
    SetFBreakWords("'",  wtStringDelimiter);
    SetFBreakWords("\"", wtAltStringDelimiter); // double quote
    // Comma, parentheses and brackets.
    SetFBreakWords(",",  wtComma);
    SetFBreakWords("(",  wtOpenParenthesis);
    SetFBreakWords(")",  wtCloseParenthesis);
    SetFBreakWords("[",  wtOpenBracket);
    SetFBreakWords("]",  wtCloseBracket);
    // Question mark, assignment and colon.
    SetFBreakWords("?",  wtUndefined);
    SetFBreakWords(":=", wtAssign);
    SetFBreakWords(":",  wtUndefined);
    // Comparison operators.
    SetFBreakWords("^=", wtCompare);
    SetFBreakWords("^>", wtCompare);
    SetFBreakWords("^<", wtCompare);
    SetFBreakWords("^",  wtCompare);
    SetFBreakWords("=",  wtCompare);
    SetFBreakWords("!",  wtCompare);
    SetFBreakWords(">=", wtCompare);
    SetFBreakWords(">",  wtCompare);
    SetFBreakWords("<=", wtCompare);
    SetFBreakWords("<",  wtCompare);
    // Arithmetic operators; keyword rows type them inside a COMPUTE.
    SetFBreakWords("*",  wtUndefined);
    SetFBreakWords("+",  wtUndefined);
    SetFBreakWords("/",  wtUndefined);
    // The dot ends a statement.
    SetFBreakWords(".",  wtStatementEnd);

    // Keywords. The first row whose context applies wins, and a row for the
    // section's own context must win over a row for any context: the rows for
    // any context come last.
    // The dot after EXEC has no category.
    SetFWords(".",             340, wtUndefined);
    // Words of embedded SQL without a category.
    SetFWords("cursor",        350, wtUndefined);
    SetFWords("begin",         350, wtUndefined);
    SetFWords("close",         350, wtUndefined);
    SetFWords("into",          350, wtUndefined);
    SetFWords("(",             350, wtUndefined);
    SetFWords(")",             350, wtUndefined);
    SetFWords("table",         350, wtUndefined);
    SetFWords("count",         351, wtUndefined);
    SetFWords("(",             351, wtUndefined);
    SetFWords("not",           351, wtUndefined);
    SetFWords("exists",        351, wtUndefined);
    SetFWords(")",             351, wtUndefined);
    SetFWords("into",          351, wtUndefined);
    SetFWords("order",         351, wtUndefined);
    SetFWords("group",         351, wtUndefined);
    SetFWords("by",            351, wtUndefined);
    SetFWords(")",             352, wtUndefined);
    SetFWords("(",             353, wtUndefined);
    SetFWords("with",          358, wtUndefined);
    SetFWords("hold",          358, wtUndefined);
    // Words of embedded CICS without a category.
    SetFWords("commarea",      360, wtUndefined);
    SetFWords("cursor",        360, wtUndefined);
    SetFWords("erase",         360, wtUndefined);
    SetFWords("mapset",        360, wtUndefined);
    SetFWords("return",        360, wtUndefined);
    SetFWords("send",          360, wtUndefined);
    SetFWords("transid",       360, wtUndefined);
    SetFWords("(",             360, wtUndefined);
    SetFWords(")",             360, wtUndefined);
    // Comparisons in embedded SQL.
    SetFWords("=",             350, wtCompare);
    SetFWords("and",           351, wtCompare);
    SetFWords("or",            351, wtCompare);
    SetFWords("=",             351, wtCompare);
    SetFWords("in",            351, wtCompare);
    // DOWN and UP of a SET statement.
    SetFWords("down",          25,  wtComputation);
    SetFWords("up",            25,  wtComputation);
    SetFWords("down",          30,  wtComputation);
    SetFWords("up",            30,  wtComputation);
    SetFWords("down",          310, wtComputation);
    SetFWords("up",            310, wtComputation);
    // Operators of a COMPUTE.
    SetFWords("+",             320, wtComputation);
    SetFWords("-",             320, wtComputation);
    SetFWords("/",             320, wtComputation);
    SetFWords("*",             320, wtComputation);
    // The minus sign in SQL.
    SetFWords("-",             350, wtComputation);
    SetFWords("-",             351, wtComputation);
    // Host-variable colons and qualifying dots in SQL.
    SetFWords(":",             350, wtQualifier);
    SetFWords(":",             353, wtQualifier);
    SetFWords(".",             351, wtQualifier);
    SetFWords(":",             351, wtQualifier);
    // DATA after PROGRAM-ID opens the data division.
    SetFWords("data",          11,  111);
    // SECTION names an entry.
    SetFWords("section",       10,  128);
    SetFWords("section",       30,  128);
    // INCLUDE in embedded SQL.
    SetFWords("include",       350, 143);
    // INITIALIZE: a variable use follows.
    SetFWords("initialize",    10,  156);
    SetFWords("initialize",    25,  156);
    SetFWords("initialize",    30,  156);
    SetFWords("initialize",    310, 156);
    // Assignments: VALUE in the data division, FROM and "=" in statements.
    SetFWords("value",         20,  wtAssign);
    SetFWords("from",          25,  wtAssign);
    SetFWords("from",          30,  wtAssign);
    SetFWords("from",          310, wtAssign);
    SetFWords("=",             320, wtAssign);
    SetFWords("=",             353, wtAssign);
    // Words before the receiving variable.
    SetFWords("to",            10,  158);
    SetFWords("into",          10,  158);
    SetFWords("set",           10,  158);
    SetFWords("to",            25,  158);
    SetFWords("into",          25,  158);
    SetFWords("set",           25,  158);
    SetFWords("to",            30,  158);
    SetFWords("into",          30,  158);
    SetFWords("set",           30,  158);
    SetFWords("to",            310, 158);
    SetFWords("into",          310, 158);
    SetFWords("set",           310, 158);
    SetFWords("from",          330, 158);
    // ACCEPT.
    SetFWords("accept",        10,  159);
    SetFWords("accept",        25,  159);
    SetFWords("accept",        30,  159);
    SetFWords("accept",        310, 159);
    // Calls of programs and functions; PROGRAM in CICS.
    SetFWords("call",          10,  162);
    SetFWords("function",      10,  162);
    SetFWords("call",          25,  162);
    SetFWords("function",      25,  162);
    SetFWords("call",          30,  162);
    SetFWords("function",      30,  162);
    SetFWords("call",          310, 162);
    SetFWords("function",      310, 162);
    SetFWords("program",       360, 162);
    // The dot of a qualified SQL name.
    SetFWords(".",             350, 164);
    SetFWords(".",             352, 164);
    // MAP names a map in CICS.
    SetFWords("map",           360, 164);
    // Conditions and the blocks they open.
    SetFWords("at",            10,  wtIf);
    SetFWords("if",            10,  wtIf);
    SetFWords("at",            25,  wtIf);
    SetFWords("if",            25,  wtIf);
    SetFWords("at",            30,  wtIf);
    SetFWords("if",            30,  wtIf);
    SetFWords("at",            310, wtIf);
    SetFWords("if",            310, wtIf);
    SetFWords("else",          10,  wtElse);
    SetFWords("else",          25,  wtElse);
    SetFWords("else",          30,  wtElse);
    SetFWords("else",          310, wtElse);
    SetFWords("when",          10,  wtWhen);
    SetFWords("when",          25,  wtWhen);
    SetFWords("when",          30,  wtWhen);
    SetFWords("when",          310, wtWhen);
    SetFWords("evaluate",      10,  wtDecide);
    SetFWords("evaluate",      25,  wtDecide);
    SetFWords("evaluate",      30,  wtDecide);
    SetFWords("evaluate",      310, wtDecide);
    // The semicolon between conditions of a block.
    SetFWords(";",             310, wtConditionSeparator);
    // GO: a jump target follows.
    SetFWords("go",            10,  182);
    SetFWords("go",            25,  182);
    SetFWords("go",            30,  182);
    SetFWords("go",            310, 182);
    // SQL after EXEC opens embedded SQL.
    SetFWords("sql",           340, 184);
    // SQL statements and the words that open their clauses.
    SetFWords("insert",        350, 186);
    SetFWords("update",        350, 187);
    SetFWords("from",          350, 188);
    SetFWords("delete",        350, 190);
    SetFWords("select",        350, 191);
    SetFWords("select",        351, 191);
    SetFWords("into",          352, 192);
    SetFWords("from",          351, 193);
    SetFWords("where",         350, 194);
    SetFWords("where",         352, 194);
    SetFWords("where",         353, 194);
    SetFWords("columns",       350, 195);
    SetFWords("set",           350, 195);
    SetFWords(",",             350, 197);
    SetFWords("join",          350, 197);
    SetFWords("(",             352, 198);
    SetFWords(")",             353, 199);
    SetFWords("values",        350, 200);
    // SQL column functions.
    SetFWords("sum",           351, 202);
    SetFWords("min",           351, 202);
    SetFWords("max",           351, 202);
    SetFWords("ave",           351, 202);
    SetFWords("substr",        351, 202);
    // ON of a join.
    SetFWords("on",            350, 203);
    // The asterisk of a SELECT list.
    SetFWords("*",             351, 204);
    // Cursors: DECLARE, CURSOR, FOR, OPEN, FETCH.
    SetFWords("declare",       350, 205);
    SetFWords("cursor",        358, 206);
    SetFWords("for",           358, 207);
    SetFWords("open",          350, 208);
    SetFWords("fetch",         350, 208);
    // PERFORM: a jump target follows.
    SetFWords("perform",       10,  209);
    SetFWords("perform",       25,  209);
    SetFWords("perform",       30,  209);
    SetFWords("perform",       310, 209);
    // PROGRAM-ID names the program.
    SetFWords("program-id",    10,  414);
    // PROCEDURE ends the data division.
    SetFWords("procedure",     20,  434);
    // FD stands where a level does.
    SetFWords("fd",            10,  439);
    SetFWords("fd",            20,  439);
    // PIC gives a picture.
    SetFWords("pic",           10,  442);
    SetFWords("pic",           20,  442);
    // END-EXEC closes embedded SQL and CICS.
    SetFWords("end-exec",      350, 99004);
    SetFWords("end-exec",      360, 99004);
    // UNTIL opens a loop.
    SetFWords("until",         10,  wtLoop);
    SetFWords("until",         25,  wtLoop);
    SetFWords("until",         30,  wtLoop);
    SetFWords("until",         310, wtLoop);
    // Inside a block the dot closes it.
    SetFWords(".",             310, kCloseContext);
    // CONFIGURATION opens the configuration section.
    SetFWords("configuration", 11,  99022);
    // END-EXEC inside the SQL clauses.
    SetFWords("end-exec",      351, 99030);
    SetFWords("end-exec",      352, 99030);
    SetFWords("end-exec",      353, 99030);
    // "(" in the first divisions opens the parentheses after a declared name.
    SetFWords("(",             10,  kDeclarationParenthesis);
    SetFWords("(",             20,  kDeclarationParenthesis);
    // SECTION in the procedure division: a section header.
    SetFWords("section",       25,  kProcedureSection);
    // Words after which a variable use follows.
    SetFWords("using",         10,  kUseFollows);
    SetFWords("display",       10,  kUseFollows);
    SetFWords("in",            10,  kUseFollows);
    SetFWords("using",         25,  kUseFollows);
    SetFWords("display",       25,  kUseFollows);
    SetFWords("in",            25,  kUseFollows);
    SetFWords("using",         30,  kUseFollows);
    SetFWords("display",       30,  kUseFollows);
    SetFWords("in",            30,  kUseFollows);
    SetFWords("using",         310, kUseFollows);
    SetFWords("display",       310, kUseFollows);
    SetFWords("in",            310, kUseFollows);
    SetFWords("(",             320, kUseFollows);
    SetFWords(")",             320, kUseFollows);
    // Words before which a variable use stands.
    SetFWords("not",           10,  kUsePrecedes);
    SetFWords("delimited",     10,  kUsePrecedes);
    SetFWords("not",           25,  kUsePrecedes);
    SetFWords("delimited",     25,  kUsePrecedes);
    SetFWords("not",           30,  kUsePrecedes);
    SetFWords("delimited",     30,  kUsePrecedes);
    SetFWords("not",           310, kUsePrecedes);
    SetFWords("delimited",     310, kUsePrecedes);
    // COMPUTE opens its section.
    SetFWords("compute",       10,  kComputeStart);
    SetFWords("compute",       25,  kComputeStart);
    SetFWords("compute",       30,  kComputeStart);
    SetFWords("compute",       310, kComputeStart);
    // SUBTRACT opens its section up to FROM.
    SetFWords("subtract",      10,  kSubtractStart);
    SetFWords("subtract",      25,  kSubtractStart);
    SetFWords("subtract",      30,  kSubtractStart);
    SetFWords("subtract",      310, kSubtractStart);
    // CICS after EXEC opens embedded CICS.
    SetFWords("cics",          340, kCicsStart);
    // ENTRY opens an ENTRY statement.
    SetFWords("entry",         25,  kEntryStart);
    // Known words without a category, so that no context rule re-types them.
    SetFWords("-",             -1,  wtUndefined);
    SetFWords("after",         -1,  wtUndefined);
    SetFWords("and",           -1,  wtUndefined);
    SetFWords("console",       -1,  wtUndefined);
    SetFWords("contains",      -1,  wtUndefined);
    SetFWords("continue",      -1,  wtUndefined);
    SetFWords("content",       -1,  wtUndefined);
    SetFWords("date",          -1,  wtUndefined);
    SetFWords("division",      -1,  wtUndefined);
    SetFWords("empty",         -1,  wtUndefined);
    SetFWords("end-compute",   -1,  wtUndefined);
    SetFWords("end-string",    -1,  wtUndefined);
    SetFWords("end",           -1,  wtUndefined);
    SetFWords("eject",         -1,  wtUndefined);
    SetFWords("from",          -1,  wtUndefined);
    SetFWords("go",            -1,  wtUndefined);
    SetFWords("inspect",       -1,  wtUndefined);
    SetFWords("indexed",       -1,  wtUndefined);
    SetFWords("is",            -1,  wtUndefined);
    SetFWords("next",          -1,  wtUndefined);
    SetFWords("numeric",       -1,  wtUndefined);
    SetFWords("of",            -1,  wtUndefined);
    SetFWords("or",            -1,  wtUndefined);
    SetFWords("other",         -1,  wtUndefined);
    SetFWords("occurs",        -1,  wtUndefined);
    SetFWords("program",       -1,  wtUndefined);
    SetFWords("printer",       -1,  wtUndefined);
    SetFWords("read",          -1,  wtUndefined);
    SetFWords("redefines",     -1,  wtUndefined);
    SetFWords("run",           -1,  wtUndefined);
    SetFWords("sentence",      -1,  wtUndefined);
    SetFWords("size",          -1,  wtUndefined);
    SetFWords("source",        -1,  wtUndefined);
    SetFWords("tallying",      -1,  wtUndefined);
    SetFWords("to",            -1,  wtUndefined);
    SetFWords("thru",          -1,  wtUndefined);
    SetFWords("upon",          -1,  wtUndefined);
    SetFWords("up",            -1,  wtUndefined);
    SetFWords("value",         -1,  wtUndefined);
    SetFWords("write",         -1,  wtUndefined);
    SetFWords("with",          -1,  wtUndefined);
    // Comparison words.
    SetFWords("equal",         -1,  wtCompare);
    SetFWords("eq",            -1,  wtCompare);
    SetFWords("gt",            -1,  wtCompare);
    SetFWords("greater",       -1,  wtCompare);
    SetFWords("less",          -1,  wtCompare);
    SetFWords("lt",            -1,  wtCompare);
    SetFWords("ne",            -1,  wtCompare);
    SetFWords("than",          -1,  wtCompare);
    // Computation words.
    SetFWords("add",           -1,  wtComputation);
    SetFWords("compute",       -1,  wtComputation);
    SetFWords("divide",        -1,  wtComputation);
    SetFWords("multiply",      -1,  wtComputation);
    SetFWords("replacing",     -1,  wtComputation);
    SetFWords("rounded",       -1,  wtComputation);
    SetFWords("subtract",      -1,  wtComputation);
    // Copy members.
    SetFWords("copy",          -1,  143);
    // Ends of blocks.
    SetFWords("end-evaluate",  -1,  147);
    SetFWords("end-perform",   -1,  147);
    SetFWords("end-if",        -1,  147);
    // GIVING before the receiving variable.
    SetFWords("giving",        -1,  158);
    // Words that leave a program.
    SetFWords("exit",          -1,  181);
    SetFWords("goback",        -1,  181);
    SetFWords("stop",          -1,  181);
    // Literal values.
    SetFWords("false",         -1,  wtHardcodedValue);
    SetFWords("true",          -1,  wtHardcodedValue);
    // Figurative constants.
    SetFWords("high-values",   -1,  wtConstant);
    SetFWords("high-value",    -1,  wtConstant);
    SetFWords("low-values",    -1,  wtConstant);
    SetFWords("low-value",     -1,  wtConstant);
    SetFWords("spaces",        -1,  wtConstant);
    SetFWords("space",         -1,  wtConstant);
    SetFWords("zeroes",        -1,  wtConstant);
    SetFWords("zeros",         -1,  wtConstant);
    SetFWords("zero",          -1,  wtConstant);
    // Words after which a variable use follows.
    SetFWords("all",           -1,  kUseFollows);
    SetFWords("move",          -1,  kUseFollows);
    SetFWords("reference",     -1,  kUseFollows);
    SetFWords("search",        -1,  kUseFollows);
    SetFWords("string",        -1,  kUseFollows);
    SetFWords("unstring",      -1,  kUseFollows);
    SetFWords("varying",       -1,  kUseFollows);
    // EXEC opens embedded SQL or CICS.
    SetFWords("exec",          -1,  kExecStart);
    // BY: its neighbours are variable uses.
    SetFWords("by",            -1,  kByWord);

    // A blank: no character joins digits into one numeric word.
    NumberSeparators = " ";

    // Context rules: offset, neighbour type, context, new type.
    // The program name after PROGRAM-ID.
    SetFContexts(+2, 414,               11,   408);
    // Entry names before SECTION; a procedure-division section header leaves its name untyped.
    SetFContexts(-1, 128,               10,   431);
    SetFContexts(-1, kProcedureSection, 25,   wtUndefined);
    SetFContexts(-1, 128,               25,   431);
    SetFContexts(-1, 128,               30,   431);
    // Names of copy members and SQL includes; a quoted copy name two words on.
    SetFContexts(+1, 143,               -1,   kObjectReference);
    SetFContexts(+2, 143,               -10,  kObjectReference);
    SetFContexts(+2, 143,               -20,  kObjectReference);
    SetFContexts(+2, 143,               -25,  kObjectReference);
    SetFContexts(+2, 143,               -30,  kObjectReference);
    SetFContexts(+2, 143,               -310, kObjectReference);
    // Declared names, pictures and their attributes before the procedure division.
    SetFContexts(+1, 439,               10,   wtVariableDeclaration);
    SetFContexts(+2, 439,               10,   442);
    SetFContexts(+1, 442,               10,   440);
    SetFContexts(+1, 439,               20,   wtVariableDeclaration);
    SetFContexts(+2, 439,               20,   442);
    SetFContexts(+1, 442,               20,   440);
    SetFContexts(+3, 442,               210,  441);
    SetFContexts(+2, 441,               10,   442);
    SetFContexts(+2, 441,               20,   442);
    // Call targets: unquoted one word on, quoted two (three in CICS).
    SetFContexts(+1, 162,               -1,   kCallTarget);
    SetFContexts(+2, 162,               -10,  kCallTarget);
    SetFContexts(+2, 162,               -25,  kCallTarget);
    SetFContexts(+2, 162,               -30,  kCallTarget);
    SetFContexts(+2, 162,               -310, kCallTarget);
    SetFContexts(+3, 162,               -360, kCallTarget);
    // Jump targets after PERFORM and GO.
    SetFContexts(+1, 209,               -1,   kJumpTarget);
    SetFContexts(+2, 182,               -1,   kJumpTarget);
    // Words of an ENTRY statement.
    SetFContexts(+1, kEntryStart,       27,   kEntryWord);
    SetFContexts(+1, kEntryWord,        27,   kEntryWord);
    // Map names inside quotes in CICS.
    SetFContexts(+3, 164,               -360, kQualifiedIdentifier);
    // Variable uses.
    SetFContexts(+1, kByWord,           20,   wtVariableUse);
    SetFContexts(-1, wtCompare,         25,   wtVariableUse);
    SetFContexts(-1, wtComputation,     25,   wtVariableUse);
    SetFContexts(-1, kByWord,           25,   wtVariableUse);
    SetFContexts(-1, wtComma,           25,   wtVariableUse);
    SetFContexts(-1, wtOpenParenthesis, 25,   wtVariableUse);
    SetFContexts(-1, 158,               25,   wtVariableUse);
    SetFContexts(-1, wtVariableUse,     25,   wtVariableUse);
    SetFContexts(+1, wtCompare,         25,   wtVariableUse);
    SetFContexts(+1, wtComputation,     25,   wtVariableUse);
    SetFContexts(+1, kByWord,           25,   wtVariableUse);
    SetFContexts(+1, wtComma,           25,   wtVariableUse);
    SetFContexts(+1, wtOpenParenthesis, 25,   wtVariableUse);
    SetFContexts(+1, 158,               25,   wtVariableUse);
    SetFContexts(+1, wtVariableUse,     25,   wtVariableUse);
    SetFContexts(+1, wtStringDelimiter, 25,   wtVariableUse);
    SetFContexts(-1, wtCompare,         30,   wtVariableUse);
    SetFContexts(-1, wtComputation,     30,   wtVariableUse);
    SetFContexts(-1, kByWord,           30,   wtVariableUse);
    SetFContexts(-1, wtComma,           30,   wtVariableUse);
    SetFContexts(-1, wtOpenParenthesis, 30,   wtVariableUse);
    SetFContexts(-1, 158,               30,   wtVariableUse);
    SetFContexts(-1, wtVariableUse,     30,   wtVariableUse);
    SetFContexts(+1, wtCompare,         30,   wtVariableUse);
    SetFContexts(+1, wtComputation,     30,   wtVariableUse);
    SetFContexts(+1, kByWord,           30,   wtVariableUse);
    SetFContexts(+1, wtComma,           30,   wtVariableUse);
    SetFContexts(+1, wtOpenParenthesis, 30,   wtVariableUse);
    SetFContexts(+1, 158,               30,   wtVariableUse);
    SetFContexts(+1, wtVariableUse,     30,   wtVariableUse);
    SetFContexts(+1, wtStringDelimiter, 30,   wtVariableUse);
    SetFContexts(-1, wtCompare,         310,  wtVariableUse);
    SetFContexts(-1, wtComputation,     310,  wtVariableUse);
    SetFContexts(-1, kByWord,           310,  wtVariableUse);
    SetFContexts(-1, wtComma,           310,  wtVariableUse);
    SetFContexts(-1, wtOpenParenthesis, 310,  wtVariableUse);
    SetFContexts(-1, 158,               310,  wtVariableUse);
    SetFContexts(-1, wtVariableUse,     310,  wtVariableUse);
    SetFContexts(+1, wtCompare,         310,  wtVariableUse);
    SetFContexts(+1, wtComputation,     310,  wtVariableUse);
    SetFContexts(+1, kByWord,           310,  wtVariableUse);
    SetFContexts(+1, wtComma,           310,  wtVariableUse);
    SetFContexts(+1, wtOpenParenthesis, 310,  wtVariableUse);
    SetFContexts(+1, 158,               310,  wtVariableUse);
    SetFContexts(+1, wtVariableUse,     310,  wtVariableUse);
    SetFContexts(+1, wtStringDelimiter, 310,  wtVariableUse);
    SetFContexts(+1, kComputeStart,     -1,   wtVariableUse);
    SetFContexts(-1, wtComputation,     320,  wtVariableUse);
    SetFContexts(+1, wtComputation,     320,  wtVariableUse);
    SetFContexts(+1, kSubtractStart,    -1,   wtVariableUse);
    SetFContexts(+1, wtIf,              -1,   wtVariableUse);
    SetFContexts(+1, wtDecide,          -1,   wtVariableUse);
    SetFContexts(+1, wtWhen,            -1,   wtVariableUse);
    SetFContexts(+1, wtLoop,            -1,   wtVariableUse);
    SetFContexts(+1, 156,               -1,   wtVariableUse);
    SetFContexts(+1, kUseFollows,       -1,   wtVariableUse);
    SetFContexts(-1, kUsePrecedes,      -1,   wtVariableUse);
    // The name of an SQL cursor.
    SetFContexts(+1, 205,               358,  431);
    // The cursor that OPEN or FETCH names.
    SetFContexts(+1, 208,               350,  kCallTarget);
    // Host variables and variable uses in embedded SQL.
    SetFContexts(-1, wtQualifier,       350,  wtUndefined);
    SetFContexts(+1, wtQualifier,       350,  wtVariableUse);
    SetFContexts(+1, wtCompare,         350,  wtVariableUse);
    SetFContexts(+1, 203,               350,  wtVariableUse);
    SetFContexts(-1, wtCompare,         350,  wtVariableUse);
    SetFContexts(-1, wtComputation,     350,  wtVariableUse);
    // Tables a DELETE deletes from.
    SetFContexts(+1, 188,               350,  wtCrudDelete);
    SetFContexts(+2, 188,               -350, wtCrudDelete);
    // Tables an UPDATE changes.
    SetFContexts(+1, 187,               350,  wtCrudUpdate);
    SetFContexts(+2, 187,               -350, wtCrudUpdate);
    // Tables a SELECT reads.
    SetFContexts(+1, 193,               350,  wtCrudSelect);
    SetFContexts(+2, 193,               -350, wtCrudSelect);
    SetFContexts(+1, 193,               351,  wtCrudSelect);
    SetFContexts(+2, 193,               -351, wtCrudSelect);
    SetFContexts(+1, 197,               350,  wtCrudSelect);
    SetFContexts(+2, 197,               -350, wtCrudSelect);
    SetFContexts(+1, 197,               351,  wtCrudSelect);
    SetFContexts(+2, 197,               -351, wtCrudSelect);
    // Variable uses in a SELECT.
    SetFContexts(-1, wtQualifier,       351,  wtUndefined);
    SetFContexts(+1, wtQualifier,       351,  wtVariableUse);
    SetFContexts(-1, wtComma,           351,  wtVariableUse);
    SetFContexts(-1, wtCompare,         351,  wtVariableUse);
    SetFContexts(-1, wtComputation,     351,  wtVariableUse);
    SetFContexts(-1, 192,               351,  wtVariableUse);
    SetFContexts(+2, 202,               351,  wtVariableUse);
    // Tables an INSERT adds to.
    SetFContexts(+1, 192,               352,  wtCrudInsert);
    SetFContexts(+2, 192,               -352, wtCrudInsert);
    // Variable uses in VALUES, SET and column lists.
    SetFContexts(-1, wtQualifier,       353,  wtUndefined);
    SetFContexts(+1, wtQualifier,       353,  wtVariableUse);
    SetFContexts(-1, wtComma,           353,  wtVariableUse);
    SetFContexts(-1, wtAssign,          353,  wtVariableUse);
    SetFContexts(-1, 194,               353,  wtVariableUse);

    // Sections: start type, end type, section type, context, language, flag. No
    // section ends at a row end; the scanning rules end the statements.
    // The file, the divisions and the procedure body.
    SetFSections(wtStartOfFile,           wtEndOfFile,        stObject,          10,  "", true);
    SetFSections(414,                     wtEndOfFile,        3,                 11,  "", true);
    SetFSections(111,                     434,                3,                 20,  "", true);
    SetFSections(kDeclarationParenthesis, wtCloseParenthesis, 3,                 210, "", true);
    SetFSections(434,                     wtEndOfFile,        stEntry,           25,  "", true);
    // ENTRY statements and entries.
    SetFSections(kEntryStart,             wtStatementEnd,     kInheritedSection, 27,  "", true);
    SetFSections(128,                     99003,              stEntry,           30,  "", true);
    SetFSections(431,                     99003,              stEntry,           30,  "", true);
    // Blocks of conditions and loops.
    SetFSections(wtIf,                    147,                16,                310, "", true);
    SetFSections(wtDecide,                147,                16,                310, "", true);
    SetFSections(wtWhen,                  99034,              16,                310, "", true);
    SetFSections(wtLoop,                  147,                17,                310, "", true);
    // COMPUTE and SUBTRACT.
    SetFSections(kComputeStart,           wtEndOfFile,        14,                320, "", true);
    SetFSections(kSubtractStart,          158,                14,                330, "", true);
    // EXEC, embedded SQL and its clauses.
    SetFSections(kExecStart,              99005,              14,                340, "", true);
    SetFSections(184,                     99004,              23,                350, "", true);
    SetFSections(191,                     193,                23,                351, "", true);
    SetFSections(194,                     wtEndOfFile,        23,                351, "", true);
    SetFSections(186,                     198,                23,                352, "", true);
    SetFSections(198,                     194,                23,                353, "", true);
    SetFSections(200,                     194,                23,                353, "", true);
    SetFSections(195,                     194,                23,                353, "", true);
    // Cursor declarations.
    SetFSections(205,                     wtEndOfFile,        stEntry,           358, "", true);
    SetFSections(207,                     wtEndOfFile,        23,                350, "", true);
    // Embedded CICS and the configuration section.
    SetFSections(kCicsStart,              99004,              kInheritedSection, 360, "", true);
    SetFSections(99022,                   wtStatementEnd,     kInheritedSection, 991, "", true);
    // Parentheses and brackets.
    SetFSections(wtOpenParenthesis,       wtCloseParenthesis, kInheritedSection, 310, "", true);
    SetFSections(wtOpenBracket,           wtCloseBracket,     kInheritedSection, 310, "", true);

    // Object icons: copy members, and the default row last.
    SetFObjectIcons("", "copy", 52);
    SetFObjectIcons("", "",     18);
    // clang-format on
}

// ---- Scanning rules -------------------------------------------------------------

namespace {

// Word and section types the rules below test or give.
constexpr TWordType kSection = 128;        // "section" that opens an entry
constexpr TWordType kEntryName = 431;      // a paragraph or section name that opens an entry
constexpr TWordType kLevelNumber = 439;    // a level number of the data division
constexpr TWordType kLabel = 446;          // a paragraph label
constexpr TWordType kGivesTo = 158;        // "to", "from"
constexpr TWordType kLeaves = 181;         // "exit", "goback", "stop"
constexpr TWordType kGo = 182;             // "go"
constexpr TWordType kCloseTwice = 99004;   // end-exec
constexpr TWordType kPopTwice = 99030;     // end-exec inside SQL clauses
constexpr TWordType kPopThrice = 99033;
constexpr TWordType kExecEnd = 99005;      // the end type of the EXEC section
constexpr TSectionType kSqlSection = 23;
constexpr std::int32_t kComputeContext = 320;
constexpr std::int32_t kExecContext = 340;
constexpr std::int32_t kProcedureContext = 25;
constexpr std::int32_t kEntryContext = 30;

// The sequence area and the indicator column; the identification area from 73.
constexpr std::int32_t kIndicatorColumn = 7;
constexpr std::int32_t kAreaA = 8;
constexpr std::int32_t kLastCodeColumn = 72;

// Verbs that start a statement when they stand first in their row; every word
// beginning with "END-" does too.
constexpr std::string_view kStatementVerbs[] = {
    "ACCEPT",   "ADD",      "CALL",     "COMPUTE", "CONTINUE", "COPY",     "CLOSE",
    "DISPLAY",  "DIVIDE",   "EJECT",    "ELSE",    "END",      "EVALUATE", "EXEC",
    "EXIT",     "GOBACK",   "GO",       "IF",      "INITIALIZE", "INSPECT", "MOVE",
    "MULTIPLY", "NEXT",     "PERFORM",  "READ",    "OPEN",     "SET",      "SUBTRACT",
    "STOP",     "STRING",   "UNSTRING", "WHEN",    "WHILE",    "WRITE"};

bool isStatementVerb(const std::string& upper) {
    if (upper.starts_with("END-"))
        return true;
    for (std::string_view verb : kStatementVerbs) {
        if (upper == verb)
            return true;
    }
    return false;
}

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::int32_t nextStatement(std::int32_t statement) {
    return (statement / kIdentifierStep + 1) * kIdentifierStep;
}

// The text without folder, up to its first ".", upper-cased.
std::string fileStem(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return platform::upperCase(name.substr(0, name.find('.')));
}

} // namespace

void TQZLangDef_BULLCOB::startFileIfNew() {
    // A file that failed before its end must not hand its flag or its ENTRY names
    // to the next file.
    if (m_fileNumber == FileNumber)
        return;
    m_fileNumber = FileNumber;
    NextLabelStartsEntry = false;
    GlobalEntries.clear();
}

// Fixed columns: the sequence area and the identification area give no words,
// column 7 marks comments and continuations, a word in area A is a paragraph
// label, and a decimal point stays inside its number.
bool TQZLangDef_BULLCOB::IsWordBreak(const std::string& Line, std::int32_t Pos,
                                     std::int32_t& BreakLength, TWordType& WordType,
                                     std::string& ReplaceChar) {
    startFileIfNew();
    const auto size = static_cast<std::int32_t>(Line.size());
    if (Pos < 1 || Pos > size)
        return TQZLanguageDefinitionsInterface::IsWordBreak(Line, Pos, BreakLength, WordType,
                                                            ReplaceChar);
    const char c = Line[static_cast<std::size_t>(Pos) - 1];
    auto nextStatementHere = [this]() {
        CurrentStatementID = nextStatement(CurrentStatementID);
        NextWordID = kIdentifierStep;
        // A COMPUTE has no end word: the next statement ends it.
        if (Sections.size() > 1 && Sections.back().Context == kComputeContext)
            Sections.pop_back();
    };
    if (Pos == kIndicatorColumn) {
        if (c == '*' || c == '/') {
            BreakLength = 1;
            WordType = wtLineComment;
            CurrentStatementID = nextStatement(CurrentStatementID);
            NextWordID = kIdentifierStep;
            return true;
        }
        if (c == '-' && (InString || InAltString)) {
            // The row continues the string, and with it the statement of the row before.
            if (!Rows.empty())
                CurrentStatementID = Rows.back().StatementID + 1;
            if (InString)
                InString = false;
            else
                InAltString = false;
        }
        BreakLength = 1;
        WordType = wtBlank;
        return true;
    }
    if (Pos == kAreaA && !InComment && !InLineComment && static_cast<unsigned char>(c) > ' ' &&
        !(isDigit(c) && CurrentEntryID == 0)) {
        if (platform::upperCase(Line).find(" SECTION") != std::string::npos) {
            nextStatementHere();
            return TQZLanguageDefinitionsInterface::IsWordBreak(Line, Pos, BreakLength,
                                                                WordType, ReplaceChar);
        }
        std::string_view label = std::string_view(Line).substr(kAreaA - 1);
        label = platform::trim(label.substr(0, label.find(' ')));
        label = platform::trim(label.substr(0, label.find('.')));
        BreakLength = std::max<std::int32_t>(static_cast<std::int32_t>(label.size()), 1);
        WordType = NextLabelStartsEntry ? kEntryName : kLabel;
        NextLabelStartsEntry = false;
        nextStatementHere();
        return true;
    }
    if (Pos > kAreaA && Pos <= kLastCodeColumn - 1 && c == '.' && isDigit(Line[Pos - 2]) &&
        Pos < size && isDigit(Line[static_cast<std::size_t>(Pos)]))
        return false;
    if (Pos < kIndicatorColumn) {
        BreakLength = 1;
        WordType = wtBlank;
        return true;
    }
    if (Pos > kLastCodeColumn) {
        BreakLength = size - kLastCodeColumn;
        WordType = wtBlank;
        return true;
    }
    return TQZLanguageDefinitionsInterface::IsWordBreak(Line, Pos, BreakLength, WordType,
                                                        ReplaceChar);
}

// DECLARE TABLE, the end of a DECLARE, level numbers, which labels and sections
// become entries, statement starts and numbers, around the keyword look-up.
bool TQZLangDef_BULLCOB::GetWordType(const std::string& Word, TWordType& WordType) {
    try {
        startFileIfNew();
        if (Words.empty())
            throw platform::Exception("no word is being scanned");
        TWordType type = WordType;
        bool found = TQZLanguageDefinitionsInterface::GetWordType(Word, type);
        // The look-up may have glued the word to the ones before it.
        const std::size_t n = Words.size() - 1;
        auto firstOfRow = [this](std::size_t k) {
            return k == 0 || Words[k - 1].SequentialRowID != Words[k].SequentialRowID;
        };
        auto numbers = [&]() {
            const TWordTable& current = Words.back();
            const std::string& text = current.Word;
            if (found || type != kNotTyped || current.Context == 210 || text.size() < 2 ||
                !(isDigit(text[0]) || text[0] == '-'))
                return;
            for (std::size_t k = 1; k < text.size(); ++k) {
                if (!isDigit(text[k]) && text[k] != '.')
                    return;
            }
            type = wtHardcodedValue;
            found = true;
        };
        auto answer = [&]() {
            if (found)
                WordType = type;
            return found;
        };
        if (n == 0) {
            numbers();
            return answer();
        }
        TWordTable& current = Words[n];
        const std::string word = platform::upperCase(current.Word);
        TWordTable& one = Words[n - 1];
        const auto level = current.SectionLevel;

        // DECLARE name TABLE declares a table: no entry of its own.
        if (current.Context == 358 && word == "TABLE" && n >= 2 &&
            platform::upperCase(Words[n - 2].Word) == "DECLARE") {
            if (!Entries.empty())
                Entries.pop_back();
            if (Sections.size() > 1)
                Sections.pop_back();
            const TSectionLevel& top = Sections.back();
            CurrentEntryID = top.EntryID;
            LastEntryID = Entries.empty() ? CurrentEntryID : Entries.back().EntryID;
            for (std::size_t k = n + 1; k > 0 && Words[k - 1].EntryID > CurrentEntryID; --k) {
                TWordTable& moved = Words[k - 1];
                moved.EntryID = CurrentEntryID;
                moved.SectionType = top.SectionType;
                moved.Context = top.Context;
                moved.SectionLevel -= 1;
            }
            WordType = wtUndefined;
            return true;
        }

        // END-EXEC of a DECLARE also ends the DECLARE's entry.
        if (current.SectionType == kSqlSection && word == "END-EXEC") {
            auto levelDown = [this](std::size_t k) -> const TSectionLevel* {
                return Sections.size() > k ? &Sections[Sections.size() - 1 - k] : nullptr;
            };
            if (type == kCloseTwice && levelDown(1) && levelDown(1)->SectionType == stEntry) {
                current.EntryID = CurrentEntryID;
                Sections.pop_back();
                type = kPopTwice;
                if (const TSectionLevel* l = levelDown(3))
                    CurrentEntryID = l->EntryID;
            } else if (type == kPopTwice && levelDown(2) &&
                       levelDown(2)->SectionType == stEntry) {
                current.EntryID = CurrentEntryID;
                Sections.pop_back();
                type = kPopThrice;
                if (const TSectionLevel* l = levelDown(4))
                    CurrentEntryID = l->EntryID;
            }
        }

        // An EXEC of a kind without a section of its own (EXEC DLI) ends at its
        // END-EXEC too; else every word after it would stay inside the EXEC.
        if (!found && current.Context == kExecContext && word == "END-EXEC") {
            type = kExecEnd;
            found = true;
        }

        const bool inProcedure = (current.Context == kProcedureContext && level == 3) ||
                                 (current.Context == kEntryContext && level == 4);
        if (found && type == kGivesTo) {
            // GO TO and EQUAL TO give no value.
            if (platform::upperCase(one.Word) == "GO" || platform::upperCase(one.Word) == "EQUAL")
                type = wtUndefined;
        } else {
            // A value first in its row of the data division is a level number.
            if (current.EntryID == 0 && firstOfRow(n - 1) && one.WordType == wtHardcodedValue &&
                current.WordType == kNotTyped && !found) {
                one.WordType = kLevelNumber;
                CheckUpdates(static_cast<std::int32_t>(n - 1));
                WordType = wtVariableDeclaration;
                return true;
            }
            // After STOP RUN, GOBACK or EXIT, and after a GO where ENTRY names
            // exist, the next paragraph or section starts an entry.
            if (found && type == kLeaves && inProcedure) {
                NextLabelStartsEntry = true;
            } else if (current.Context == kProcedureContext && !GlobalEntries.empty() &&
                       !NextLabelStartsEntry) {
                NextLabelStartsEntry = true;
            } else if (found && type == kGo && !GlobalEntries.empty() && inProcedure) {
                NextLabelStartsEntry = true;
            } else if (found && type == kProcedureSection && NextLabelStartsEntry) {
                type = kSection;
                NextLabelStartsEntry = false;
            } else if (found && type == kSection && NextLabelStartsEntry) {
                NextLabelStartsEntry = false;
            }
        }

        // A verb first in its row starts a statement.
        if (firstOfRow(n) && isStatementVerb(word)) {
            CurrentStatementID = nextStatement(CurrentStatementID);
            current.StatementID = CurrentStatementID;
            if (Sections.size() > 1 && Sections.back().Context == kComputeContext) {
                Sections.pop_back();
                const TSectionLevel& top = Sections.back();
                current.SectionType = top.SectionType;
                current.Context = top.Context;
                current.SectionLevel = static_cast<std::int32_t>(Sections.size()) - 1;
                type = kNotTyped;
                found = TQZLanguageDefinitionsInterface::GetWordType(current.Word, type);
            }
        }
        numbers();
        return answer();
    } catch (...) {
        platform::reraise("TQZLangDef_BULLCOB.GetWordType");
    }
}

// Embedded SQL, map and include names, a name and its SECTION as one entry,
// variable uses, the object's name from a module comment, COMPUTE and ENTRY
// names; the base class's own identifier handling does not apply.
void TQZLangDef_BULLCOB::CheckIdentifier(std::int32_t WordIndex) {
    try {
        startFileIfNew();
        TWordTable& w = Words.at(static_cast<std::size_t>(WordIndex));
        auto at = [this, WordIndex](std::ptrdiff_t offset) {
            return wordNear(WordIndex, offset);
        };
        auto typeAt = [this, WordIndex](std::ptrdiff_t offset) {
            return wordTypeNear(WordIndex, offset);
        };
        auto textAt = [&at](std::ptrdiff_t offset) {
            const TWordTable* word = at(offset);
            return word ? word->Word : std::string();
        };

        checkEmbeddedSqlNames(WordIndex);

        if (w.WordType == kQualifiedIdentifier) {
            // A map name of a CICS MAP option.
            if (platform::upperCase(textAt(-3)) == "MAP")
                w.ObjectIdentifier = w.Word + "_MAP";
        } else if (w.WordType == kObjectReference) {
            w.ObjectIdentifier = w.Word;
        } else if (typeAt(-1) == kEntryName && w.WordType == kSection &&
                   at(-1)->EntryID != w.EntryID) {
            // A name and its SECTION that both opened an entry are one entry.
            if (!Entries.empty())
                Entries.pop_back();
            CurrentEntryID = std::max(CurrentEntryID - kIdentifierStep, 0);
            for (TWordTable& word : Words) {
                if (word.EntryID > CurrentEntryID)
                    word.EntryID = CurrentEntryID;
            }
            for (TRowTable& row : Rows) {
                if (row.EntryID > CurrentEntryID)
                    row.EntryID = CurrentEntryID;
            }
        } else if (w.WordType == kNotTyped) {
            if (!IsVariableDeclaredAs(WordIndex).empty())
                w.WordType = wtVariableUse;
        } else if (w.StatementID < 20 * kIdentifierStep && w.WordType == wtWordInComment &&
                   typeAt(-1) == wtWordInComment && typeAt(-2) == wtWordInComment &&
                   typeAt(-3) == wtWordInComment && textAt(-1) == ":" &&
                   textAt(-2) == "NAME" && textAt(-3) == "MODULE") {
            // MODULE NAME : X among the first statements names the object.
            if (!Objects.empty()) {
                Objects.back().ObjectName = w.Word;
                Objects.back().ObjectIdentifier = w.Word;
            }
        }

        if (Words.size() > 4) {
            if (typeAt(-4) == kComputeStart)
                at(-4)->WordType = wtComputation;
            else if (typeAt(-4) == kGivesTo && typeAt(-2) == kGivesTo)
                at(-2)->WordType = wtUndefined;
        }

        if (w.WordType == kEntryWord)
            GlobalEntries.push_back({w.Word});
    } catch (...) {
        platform::reraise("TQZLangDef_BULLCOB.CheckIdentifier");
    }
}

// A file without PROGRAM-ID is a copy member named after the file; the names of
// its ENTRY statements can be called from other objects.
void TQZLangDef_BULLCOB::OnBeforeSaveToDB(bool FileComplete, bool) {
    try {
        startFileIfNew();
        if (!FileComplete)
            return;
        if (!Objects.empty()) {
            TObjectTable& object = Objects.front();
            if (object.ObjectIdentifier.find('.') != std::string::npos) {
                object.ObjectIdentifier = fileStem(FileName);
                object.ObjectName = object.ObjectIdentifier;
                object.ObjectType = "COPY";
            } else {
                object.ObjectType = platform::upperCase(object.ObjectType);
            }
        }
        NextLabelStartsEntry = false;
        for (const TGlobalEntry& global : GlobalEntries) {
            for (TEntryTable& entry : Entries) {
                if (entry.EntryName == global.Name) {
                    entry.ObjectIdentifier = entry.EntryName;
                    break;
                }
            }
        }
        GlobalEntries.clear();
    } catch (...) {
        platform::reraise("TQZLangDef_BULLCOB.OnBeforeSaveToDB");
    }
}
