#include "TQZLangDef_Natural.h"

#include <platform/Exception.h>
#include <platform/Text.h>

#include <cstddef>
#include <string_view>

// The definition tables of NATURAL source, one setter call per row. Rows stand in
// the order they are tried: the first matching break word, keyword row or context
// rule wins.

TQZLangDef_Natural::TQZLangDef_Natural(QObject* Owner, const std::string& ProgramFolder)
    : TQZLanguageDefinitionsInterface(Owner, ProgramFolder) {
    LanguageID = 20550;
    LanguageName = "Natural";
    FileExtensions = ".nat;";
    CaseSensitive = false;
    ReservedByte = 5;
    ObjectPerDirectory = false;
    ObjectNameFromFileName = true;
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
    PendingEntryName.clear();
    LastAccessedTable.clear();

    // clang-format off
    // Break words, tried in order: a longer text stands before its prefix.
    // Blanks and line ends.
    SetFBreakWords(" ",  wtBlank);
    SetFBreakWords("\t", wtBlank); // TAB
    SetFBreakWords("\n", wtBlank); // LF
    SetFBreakWords("\r", wtBlank); // CR
    // A comment up to the end of the row.
    SetFBreakWords("/*", wtLineComment);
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
    SetFBreakWords(":=", wtUndefined);
    SetFBreakWords(":",  wtUndefined);
    // Comparison operators.
    SetFBreakWords("=",  wtCompare);
    SetFBreakWords("^",  wtCompare);
    SetFBreakWords("!",  wtCompare);
    SetFBreakWords("<>", wtCompare);
    SetFBreakWords(">=", wtCompare);
    SetFBreakWords(">",  wtCompare);
    SetFBreakWords("<=", wtCompare);
    SetFBreakWords("<",  wtCompare);
    // Power and multiplication.
    SetFBreakWords("**", wtUndefined);
    SetFBreakWords("*",  wtUndefined);
    // Addition and division.
    SetFBreakWords("+",  wtComputation);
    SetFBreakWords("/",  wtComputation);
    // Qualifier.
    SetFBreakWords(".",  wtQualifier);

    // Keywords. The first row whose context applies wins, and a row for the
    // section's own context must win over a row for any context: the rows for
    // any context come last.
    // Words of the data definitions without a category.
    SetFWords("define",         10,  wtUndefined);
    SetFWords("parameter",      20,  wtUndefined);
    SetFWords("global",         20,  wtUndefined);
    SetFWords("local",          20,  wtUndefined);
    SetFWords("format",         25,  wtUndefined);
    SetFWords("define",         25,  wtUndefined);
    SetFWords("define",         30,  wtUndefined);
    SetFWords("data",           30,  wtUndefined);
    // Words of embedded SQL without a category.
    SetFWords("cursor",         350, wtUndefined);
    SetFWords("begin",          350, wtUndefined);
    SetFWords("close",          350, wtUndefined);
    SetFWords("into",           350, wtUndefined);
    SetFWords("(",              350, wtUndefined);
    SetFWords(")",              350, wtUndefined);
    SetFWords("table",          350, wtUndefined);
    SetFWords("count",          351, wtUndefined);
    SetFWords("(",              351, wtUndefined);
    SetFWords("not",            351, wtUndefined);
    SetFWords("exists",         351, wtUndefined);
    SetFWords(")",              351, wtUndefined);
    SetFWords("into",           351, wtUndefined);
    SetFWords("order",          351, wtUndefined);
    SetFWords("group",          351, wtUndefined);
    SetFWords("by",             351, wtUndefined);
    SetFWords(")",              352, wtUndefined);
    SetFWords("(",              353, wtUndefined);
    SetFWords("with",           358, wtUndefined);
    SetFWords("hold",           358, wtUndefined);
    // Words of embedded CICS without a category.
    SetFWords("commarea",       360, wtUndefined);
    SetFWords("cursor",         360, wtUndefined);
    SetFWords("erase",          360, wtUndefined);
    SetFWords("mapset",         360, wtUndefined);
    SetFWords("return",         360, wtUndefined);
    SetFWords("send",           360, wtUndefined);
    SetFWords("transid",        360, wtUndefined);
    SetFWords("(",              360, wtUndefined);
    SetFWords(")",              360, wtUndefined);
    // Comparisons in embedded SQL.
    SetFWords("=",              350, wtCompare);
    SetFWords("and",            351, wtCompare);
    SetFWords("or",             351, wtCompare);
    SetFWords("=",              351, wtCompare);
    SetFWords("in",             351, wtCompare);
    // The minus sign, in statements and in SQL.
    SetFWords("-",              25,  wtComputation);
    SetFWords("-",              30,  wtComputation);
    SetFWords("-",              310, wtComputation);
    SetFWords("-",              350, wtComputation);
    SetFWords("-",              351, wtComputation);
    // TO of an ADD statement.
    SetFWords("to",             330, wtComputation);
    // Host-variable colons and qualifying dots in SQL.
    SetFWords(":",              350, wtQualifier);
    SetFWords(":",              353, wtQualifier);
    SetFWords(".",              351, wtQualifier);
    SetFWords(":",              351, wtQualifier);
    // DATA at file level opens the data block.
    SetFWords("data",           10,  111);
    // END-SUBROUTINE closes a subroutine.
    SetFWords("end-subroutine", 30,  129);
    // DATA in the program body opens an inner data block.
    SetFWords("data",           25,  130);
    // END-DEFINE closes the inner data block.
    SetFWords("end-define",     26,  131);
    // USING names a data area to include.
    SetFWords("using",          10,  143);
    SetFWords("using",          20,  143);
    // INCLUDE in embedded SQL.
    SetFWords("include",        350, 143);
    // The slash inside the parentheses after a declared name.
    SetFWords("/",              210, 154);
    // INITIALIZE: a variable use follows.
    SetFWords("initialize",     25,  156);
    SetFWords("initialize",     30,  156);
    SetFWords("initialize",     310, 156);
    // Assignments.
    SetFWords(":=",             25,  wtAssign);
    SetFWords(":=",             30,  wtAssign);
    SetFWords(":=",             310, wtAssign);
    SetFWords("=",              320, wtAssign);
    SetFWords("=",              353, wtAssign);
    // TO before the receiving variable.
    SetFWords("to",             25,  158);
    SetFWords("to",             30,  158);
    SetFWords("to",             310, 158);
    // ACCEPT and SET.
    SetFWords("accept",         25,  159);
    SetFWords("set",            25,  159);
    SetFWords("accept",         30,  159);
    SetFWords("set",            30,  159);
    SetFWords("accept",         310, 159);
    SetFWords("set",            310, 159);
    // Calls of programs, subroutines and functions; PROGRAM in CICS.
    SetFWords("perform",        25,  162);
    SetFWords("callnat",        25,  162);
    SetFWords("call",           25,  162);
    SetFWords("fetch",          25,  162);
    SetFWords("function",       25,  162);
    SetFWords("return",         25,  162);
    SetFWords("perform",        30,  162);
    SetFWords("callnat",        30,  162);
    SetFWords("call",           30,  162);
    SetFWords("fetch",          30,  162);
    SetFWords("function",       30,  162);
    SetFWords("return",         30,  162);
    SetFWords("perform",        310, 162);
    SetFWords("callnat",        310, 162);
    SetFWords("call",           310, 162);
    SetFWords("fetch",          310, 162);
    SetFWords("function",       310, 162);
    SetFWords("return",         310, 162);
    SetFWords("program",        360, 162);
    // MAP names a map.
    SetFWords("map",            25,  164);
    SetFWords("map",            30,  164);
    SetFWords("map",            310, 164);
    SetFWords("map",            360, 164);
    // The dot of a qualified SQL name.
    SetFWords(".",              350, 164);
    SetFWords(".",              352, 164);
    // Conditions and the blocks they open.
    SetFWords("if",             25,  wtIf);
    SetFWords("if",             30,  wtIf);
    SetFWords("if",             310, wtIf);
    SetFWords("else",           25,  wtElse);
    SetFWords("else",           30,  wtElse);
    SetFWords("else",           310, wtElse);
    SetFWords("when",           25,  wtWhen);
    SetFWords("when",           30,  wtWhen);
    SetFWords("when",           310, wtWhen);
    SetFWords("decide",         25,  wtDecide);
    SetFWords("decide",         30,  wtDecide);
    SetFWords("decide",         310, wtDecide);
    // The semicolon between conditions of a block.
    SetFWords(";",              310, wtConditionSeparator);
    // GO: a jump target follows.
    SetFWords("go",             25,  182);
    SetFWords("go",             30,  182);
    SetFWords("go",             310, 182);
    // SQL after EXEC opens embedded SQL.
    SetFWords("sql",            340, 184);
    // SQL statements and the words that open their clauses.
    SetFWords("insert",         350, 186);
    SetFWords("update",         350, 187);
    SetFWords("from",           350, 188);
    SetFWords("delete",         350, 190);
    SetFWords("select",         350, 191);
    SetFWords("select",         351, 191);
    SetFWords("into",           352, 192);
    SetFWords("from",           351, 193);
    SetFWords("where",          350, 194);
    SetFWords("where",          352, 194);
    SetFWords("where",          353, 194);
    SetFWords("columns",        350, 195);
    SetFWords("set",            350, 195);
    SetFWords(",",              350, 197);
    SetFWords("join",           350, 197);
    SetFWords("(",              352, 198);
    SetFWords(")",              353, 199);
    SetFWords("values",         350, 200);
    // SQL column functions.
    SetFWords("sum",            351, 202);
    SetFWords("min",            351, 202);
    SetFWords("max",            351, 202);
    SetFWords("ave",            351, 202);
    SetFWords("substr",         351, 202);
    // ON of a join.
    SetFWords("on",             350, 203);
    // The asterisk of a SELECT list.
    SetFWords("*",              351, 204);
    // Cursors: DECLARE, CURSOR, FOR, OPEN, FETCH.
    SetFWords("declare",        350, 205);
    SetFWords("cursor",         358, 206);
    SetFWords("for",            358, 207);
    SetFWords("open",           350, 208);
    SetFWords("fetch",          350, 208);
    // END-DEFINE closes the file-level data block.
    SetFWords("end-define",     20,  434);
    // END-EXEC closes embedded SQL and CICS.
    SetFWords("end-exec",       350, 99004);
    SetFWords("end-exec",       360, 99004);
    // Loops.
    SetFWords("for",            25,  wtLoop);
    SetFWords("repeat",         25,  wtLoop);
    SetFWords("for",            30,  wtLoop);
    SetFWords("repeat",         30,  wtLoop);
    SetFWords("for",            310, wtLoop);
    SetFWords("repeat",         310, wtLoop);
    // The dot that ends an EXEC.
    SetFWords(".",              340, 99016);
    // IF ends a REJECT region.
    SetFWords("if",             992, 99025);
    // END-EXEC inside the SQL clauses.
    SetFWords("end-exec",       351, 99030);
    SetFWords("end-exec",       352, 99030);
    SetFWords("end-exec",       353, 99030);
    // The colon of a range inside the parentheses joins its bounds.
    SetFWords(":",              210, kJoiner);
    // "(" after a declared name opens its parentheses.
    SetFWords("(",              20,  kDeclarationParenthesis);
    SetFWords("(",              26,  kDeclarationParenthesis);
    // Words after which a variable use follows.
    SetFWords("*",              25,  kUseFollows);
    SetFWords("using",          25,  kUseFollows);
    SetFWords("display",        25,  kUseFollows);
    SetFWords("into",           25,  kUseFollows);
    SetFWords("in",             25,  kUseFollows);
    SetFWords("*",              30,  kUseFollows);
    SetFWords("using",          30,  kUseFollows);
    SetFWords("display",        30,  kUseFollows);
    SetFWords("into",           30,  kUseFollows);
    SetFWords("in",             30,  kUseFollows);
    SetFWords("*",              310, kUseFollows);
    SetFWords("using",          310, kUseFollows);
    SetFWords("display",        310, kUseFollows);
    SetFWords("into",           310, kUseFollows);
    SetFWords("in",             310, kUseFollows);
    // Words before which a variable use stands.
    SetFWords("not",            25,  kUsePrecedes);
    SetFWords("delimited",      25,  kUsePrecedes);
    SetFWords("not",            30,  kUsePrecedes);
    SetFWords("delimited",      30,  kUsePrecedes);
    SetFWords("not",            310, kUsePrecedes);
    SetFWords("delimited",      310, kUsePrecedes);
    // COMPUTE opens its section up to the assignment.
    SetFWords("compute",        25,  kComputeStart);
    SetFWords("compute",        30,  kComputeStart);
    SetFWords("compute",        310, kComputeStart);
    // ADD opens its section up to TO.
    SetFWords("add",            25,  kAddStart);
    SetFWords("add",            30,  kAddStart);
    SetFWords("add",            310, kAddStart);
    // CICS after EXEC opens embedded CICS.
    SetFWords("cics",           340, kCicsStart);
    // OF links a view to its file.
    SetFWords("of",             10,  kViewOf);
    SetFWords("of",             20,  kViewOf);
    SetFWords("of",             26,  kViewOf);
    // REDEFINE: the name after it is declared, the word before it is a level.
    SetFWords("redefine",       10,  kRedefine);
    SetFWords("redefine",       20,  kRedefine);
    // REJECT opens its region up to IF.
    SetFWords("reject",         25,  kRejectStart);
    SetFWords("reject",         30,  kRejectStart);
    SetFWords("reject",         310, kRejectStart);
    // Known words without a category, so that no context rule re-types them.
    SetFWords("and",            -1,  wtUndefined);
    SetFWords("console",        -1,  wtUndefined);
    SetFWords("control",        -1,  wtUndefined);
    SetFWords("condition",      -1,  wtUndefined);
    SetFWords("continue",       -1,  wtUndefined);
    SetFWords("content",        -1,  wtUndefined);
    SetFWords("date",           -1,  wtUndefined);
    SetFWords("decide",         -1,  wtUndefined);
    SetFWords("division",       -1,  wtUndefined);
    SetFWords("empty",          -1,  wtUndefined);
    SetFWords("end-compute",    -1,  wtUndefined);
    SetFWords("end-string",     -1,  wtUndefined);
    SetFWords("end-select",     -1,  wtUndefined);
    SetFWords("end",            -1,  wtUndefined);
    SetFWords("eject",          -1,  wtUndefined);
    SetFWords("first",          -1,  wtUndefined);
    SetFWords("for",            -1,  wtUndefined);
    SetFWords("from",           -1,  wtUndefined);
    SetFWords("giving",         -1,  wtUndefined);
    SetFWords("go",             -1,  wtUndefined);
    SetFWords("ignore",         -1,  wtUndefined);
    SetFWords("initial",        -1,  wtUndefined);
    SetFWords("inspect",        -1,  wtUndefined);
    SetFWords("is",             -1,  wtUndefined);
    SetFWords("input",          -1,  wtUndefined);
    SetFWords("mark",           -1,  wtUndefined);
    SetFWords("move",           -1,  wtUndefined);
    SetFWords("next",           -1,  wtUndefined);
    SetFWords("numeric",        -1,  wtUndefined);
    SetFWords("of",             -1,  wtUndefined);
    SetFWords("or",             -1,  wtUndefined);
    SetFWords("other",          -1,  wtUndefined);
    SetFWords("occurs",         -1,  wtUndefined);
    SetFWords("program",        -1,  wtUndefined);
    SetFWords("printer",        -1,  wtUndefined);
    SetFWords("reset",          -1,  wtUndefined);
    SetFWords("run",            -1,  wtUndefined);
    SetFWords("search",         -1,  wtUndefined);
    SetFWords("sentence",       -1,  wtUndefined);
    SetFWords("separate",       -1,  wtUndefined);
    SetFWords("size",           -1,  wtUndefined);
    SetFWords("string",         -1,  wtUndefined);
    SetFWords("source",         -1,  wtUndefined);
    SetFWords("tallying",       -1,  wtUndefined);
    SetFWords("to",             -1,  wtUndefined);
    SetFWords("text",           -1,  wtUndefined);
    SetFWords("thru",           -1,  wtUndefined);
    SetFWords("upon",           -1,  wtUndefined);
    SetFWords("up",             -1,  wtUndefined);
    SetFWords("value",          -1,  wtUndefined);
    SetFWords("when",           -1,  wtUndefined);
    SetFWords("with",           -1,  wtUndefined);
    // Comparison words.
    SetFWords("equal",          -1,  wtCompare);
    SetFWords("eq",             -1,  wtCompare);
    SetFWords("gt",             -1,  wtCompare);
    SetFWords("lt",             -1,  wtCompare);
    SetFWords("ne",             -1,  wtCompare);
    // Computation words.
    SetFWords("add",            -1,  wtComputation);
    SetFWords("compute",        -1,  wtComputation);
    SetFWords("divide",         -1,  wtComputation);
    SetFWords("multiply",       -1,  wtComputation);
    SetFWords("subtract",       -1,  wtComputation);
    // SUBROUTINE opens a subroutine.
    SetFWords("subroutine",     -1,  128);
    // Copy code and includes.
    SetFWords("copy",           -1,  143);
    SetFWords("include",        -1,  143);
    // Ends of blocks.
    SetFWords("end-decide",     -1,  147);
    SetFWords("end-repeat",     -1,  147);
    SetFWords("end-for",        -1,  147);
    SetFWords("end-if",         -1,  147);
    SetFWords("end-norec",      -1,  147);
    // Words that leave a program or a loop.
    SetFWords("escape",         -1,  181);
    SetFWords("exit",           -1,  181);
    SetFWords("goback",         -1,  181);
    SetFWords("stop",           -1,  181);
    // Literal values.
    SetFWords("false",          -1,  wtHardcodedValue);
    SetFWords("none",           -1,  wtHardcodedValue);
    SetFWords("true",           -1,  wtHardcodedValue);
    // Figurative constants.
    SetFWords("spaces",         -1,  wtConstant);
    SetFWords("space",          -1,  wtConstant);
    SetFWords("zeroes",         -1,  wtConstant);
    SetFWords("zeros",          -1,  wtConstant);
    SetFWords("zero",           -1,  wtConstant);
    // REFERENCE: a variable use follows.
    SetFWords("reference",      -1,  kUseFollows);
    // EXEC opens embedded SQL or CICS.
    SetFWords("exec",           -1,  kExecStart);
    // BY: its neighbours are variable uses.
    SetFWords("by",             -1,  kByWord);
    // FIND statements.
    SetFWords("find",           -1,  kFindStatement);

    // A blank: no character joins digits into one numeric word.
    NumberSeparators = " ";

    // Context rules: offset, neighbour type, context, new type.
    // The name of a subroutine.
    SetFContexts(+1, 128,                     30,   431);
    // Names of copy code and includes.
    SetFContexts(+1, 143,                     -1,   kObjectReference);
    // Level numbers, declared names and attributes of the data blocks.
    SetFContexts(-1, kRedefine,               10,   439);
    SetFContexts(-1, kRedefine,               20,   439);
    SetFContexts(-1, kRedefine,               26,   439);
    SetFContexts(+1, kRedefine,               10,   wtVariableDeclaration);
    SetFContexts(+1, kRedefine,               20,   wtVariableDeclaration);
    SetFContexts(+1, kRedefine,               26,   wtVariableDeclaration);
    SetFContexts(+1, 439,                     10,   wtVariableDeclaration);
    SetFContexts(+1, 439,                     20,   wtVariableDeclaration);
    SetFContexts(+1, 439,                     26,   wtVariableDeclaration);
    SetFContexts(+2, 439,                     10,   440);
    // Inside the parentheses after a declared name.
    SetFContexts(+1, kDeclarationParenthesis, 210,  442);
    SetFContexts(-1, wtCloseParenthesis,      210,  442);
    // Call targets: unquoted one word on, quoted two (three in CICS).
    SetFContexts(+1, 162,                     -1,   kCallTarget);
    SetFContexts(+2, 162,                     -10,  kCallTarget);
    SetFContexts(+2, 162,                     -25,  kCallTarget);
    SetFContexts(+2, 162,                     -30,  kCallTarget);
    SetFContexts(+2, 162,                     -310, kCallTarget);
    SetFContexts(+3, 162,                     -360, kCallTarget);
    // Map names inside quotes.
    SetFContexts(+2, 164,                     -25,  kQualifiedIdentifier);
    SetFContexts(+2, 164,                     -30,  kQualifiedIdentifier);
    SetFContexts(+2, 164,                     -310, kQualifiedIdentifier);
    SetFContexts(+3, 164,                     -360, kQualifiedIdentifier);
    // Jump targets.
    SetFContexts(+2, 182,                     -1,   kJumpTarget);
    // Variable uses.
    SetFContexts(-1, wtQualifier,             -1,   wtVariableUse);
    SetFContexts(+1, wtQualifier,             -1,   wtVariableUse);
    SetFContexts(-1, wtCompare,               25,   wtVariableUse);
    SetFContexts(-1, wtComputation,           25,   wtVariableUse);
    SetFContexts(-1, kByWord,                 25,   wtVariableUse);
    SetFContexts(-1, wtComma,                 25,   wtVariableUse);
    SetFContexts(-1, wtOpenParenthesis,       25,   wtVariableUse);
    SetFContexts(-1, 158,                     25,   wtVariableUse);
    SetFContexts(-1, wtVariableUse,           25,   wtVariableUse);
    SetFContexts(+1, wtCompare,               25,   wtVariableUse);
    SetFContexts(+1, wtComputation,           25,   wtVariableUse);
    SetFContexts(+1, kByWord,                 25,   wtVariableUse);
    SetFContexts(+1, wtComma,                 25,   wtVariableUse);
    SetFContexts(+1, wtOpenParenthesis,       25,   wtVariableUse);
    SetFContexts(+1, 158,                     25,   wtVariableUse);
    SetFContexts(+1, wtVariableUse,           25,   wtVariableUse);
    SetFContexts(+1, wtStringDelimiter,       25,   wtVariableUse);
    SetFContexts(-1, wtCompare,               30,   wtVariableUse);
    SetFContexts(-1, wtComputation,           30,   wtVariableUse);
    SetFContexts(-1, kByWord,                 30,   wtVariableUse);
    SetFContexts(-1, wtComma,                 30,   wtVariableUse);
    SetFContexts(-1, wtOpenParenthesis,       30,   wtVariableUse);
    SetFContexts(-1, 158,                     30,   wtVariableUse);
    SetFContexts(-1, wtVariableUse,           30,   wtVariableUse);
    SetFContexts(+1, wtCompare,               30,   wtVariableUse);
    SetFContexts(+1, wtComputation,           30,   wtVariableUse);
    SetFContexts(+1, kByWord,                 30,   wtVariableUse);
    SetFContexts(+1, wtComma,                 30,   wtVariableUse);
    SetFContexts(+1, wtOpenParenthesis,       30,   wtVariableUse);
    SetFContexts(+1, 158,                     30,   wtVariableUse);
    SetFContexts(+1, wtVariableUse,           30,   wtVariableUse);
    SetFContexts(+1, wtStringDelimiter,       30,   wtVariableUse);
    SetFContexts(-1, wtCompare,               310,  wtVariableUse);
    SetFContexts(-1, wtComputation,           310,  wtVariableUse);
    SetFContexts(-1, kByWord,                 310,  wtVariableUse);
    SetFContexts(-1, wtComma,                 310,  wtVariableUse);
    SetFContexts(-1, wtOpenParenthesis,       310,  wtVariableUse);
    SetFContexts(-1, 158,                     310,  wtVariableUse);
    SetFContexts(-1, wtVariableUse,           310,  wtVariableUse);
    SetFContexts(+1, wtCompare,               310,  wtVariableUse);
    SetFContexts(+1, wtComputation,           310,  wtVariableUse);
    SetFContexts(+1, kByWord,                 310,  wtVariableUse);
    SetFContexts(+1, wtComma,                 310,  wtVariableUse);
    SetFContexts(+1, wtOpenParenthesis,       310,  wtVariableUse);
    SetFContexts(+1, 158,                     310,  wtVariableUse);
    SetFContexts(+1, wtVariableUse,           310,  wtVariableUse);
    SetFContexts(+1, wtStringDelimiter,       310,  wtVariableUse);
    SetFContexts(+1, wtIf,                    -1,   wtVariableUse);
    SetFContexts(+1, wtDecide,                -1,   wtVariableUse);
    SetFContexts(+1, wtWhen,                  -1,   wtVariableUse);
    SetFContexts(+1, wtLoop,                  -1,   wtVariableUse);
    SetFContexts(+1, 156,                     -1,   wtVariableUse);
    SetFContexts(+1, kUseFollows,             -1,   wtVariableUse);
    SetFContexts(-1, kUsePrecedes,            -1,   wtVariableUse);
    // The name of an SQL cursor.
    SetFContexts(+1, 205,                     358,  431);
    // The cursor that OPEN or FETCH names.
    SetFContexts(+1, 208,                     350,  kCallTarget);
    // Variable uses in embedded SQL.
    SetFContexts(-1, wtCompare,               350,  wtVariableUse);
    SetFContexts(-1, wtComputation,           350,  wtVariableUse);
    SetFContexts(+1, wtCompare,               350,  wtVariableUse);
    SetFContexts(+1, 203,                     350,  wtVariableUse);
    // Tables a DELETE deletes from.
    SetFContexts(+1, 188,                     350,  wtCrudDelete);
    SetFContexts(+2, 188,                     -350, wtCrudDelete);
    // Tables an UPDATE changes.
    SetFContexts(+1, 187,                     350,  wtCrudUpdate);
    SetFContexts(+2, 187,                     -350, wtCrudUpdate);
    // Tables a SELECT reads.
    SetFContexts(+1, 193,                     350,  wtCrudSelect);
    SetFContexts(+2, 193,                     -350, wtCrudSelect);
    SetFContexts(+1, 193,                     351,  wtCrudSelect);
    SetFContexts(+2, 193,                     -351, wtCrudSelect);
    SetFContexts(+1, 197,                     350,  wtCrudSelect);
    SetFContexts(+2, 197,                     -350, wtCrudSelect);
    SetFContexts(+1, 197,                     351,  wtCrudSelect);
    SetFContexts(+2, 197,                     -351, wtCrudSelect);
    // Variable uses in a SELECT.
    SetFContexts(-1, wtComma,                 351,  wtVariableUse);
    SetFContexts(-1, wtCompare,               351,  wtVariableUse);
    SetFContexts(-1, wtComputation,           351,  wtVariableUse);
    SetFContexts(-1, 192,                     351,  wtVariableUse);
    SetFContexts(+2, 202,                     351,  wtVariableUse);
    // Tables an INSERT adds to.
    SetFContexts(+1, 192,                     352,  wtCrudInsert);
    SetFContexts(+2, 192,                     -352, wtCrudInsert);
    // Variable uses in VALUES, SET and column lists.
    SetFContexts(-1, wtComma,                 353,  wtVariableUse);
    SetFContexts(-1, wtAssign,                353,  wtVariableUse);
    SetFContexts(-1, 194,                     353,  wtVariableUse);

    // Sections: start type, end type, section type, context, language, flag. No
    // section ends at a row end; the scanning rules end the statements.
    // The file, its data block and the program body.
    SetFSections(wtStartOfFile,           wtEndOfFile,        stObject,          10,  "", true);
    SetFSections(111,                     434,                3,                 20,  "", true);
    SetFSections(kDeclarationParenthesis, wtCloseParenthesis, 3,                 210, "", true);
    SetFSections(434,                     wtEndOfFile,        stEntry,           25,  "", true);
    // Inner data blocks and subroutines.
    SetFSections(130,                     131,                12,                26,  "", true);
    SetFSections(128,                     129,                stEntry,           30,  "", true);
    // Blocks of conditions and loops.
    SetFSections(wtIf,                    147,                16,                310, "", true);
    SetFSections(wtDecide,                147,                16,                310, "", true);
    SetFSections(wtWhen,                  99018,              16,                310, "", true);
    SetFSections(wtLoop,                  147,                17,                310, "", true);
    // COMPUTE and ADD up to the word that ends them.
    SetFSections(kComputeStart,           wtAssign,           14,                320, "", true);
    SetFSections(kAddStart,               wtComputation,      14,                330, "", true);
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
    // Embedded CICS and the REJECT regions.
    SetFSections(kCicsStart,              99004,              kInheritedSection, 360, "", true);
    SetFSections(99022,                   wtStatementEnd,     kInheritedSection, 991, "", true);
    SetFSections(kRejectStart,            99025,              kInheritedSection, 992, "", true);
    // Parentheses and brackets.
    SetFSections(wtOpenParenthesis,       wtCloseParenthesis, kInheritedSection, 310, "", true);
    SetFSections(wtOpenBracket,           wtCloseBracket,     kInheritedSection, 310, "", true);

    // Object icons: copy code, windows, and the default row last.
    SetFObjectIcons("", "nat-copy", 52);
    SetFObjectIcons("", "nat-win",  16);
    SetFObjectIcons("", "",         18);
    // clang-format on
}

// ---- Scanning rules -------------------------------------------------------------

namespace {

// Word and section types the rules below test or give.
constexpr TWordType kSubroutine = 128;       // "subroutine", or the name after DEFINE
constexpr TWordType kSubroutineName = 431;   // the name after "subroutine"
constexpr TWordType kEndOfDataBlock = 434;   // "end-define" at file level
constexpr TWordType kLevelNumber = 439;      // the level number of a declaration
constexpr TWordType kAttribute = 440;        // an attribute after a declaration
constexpr TWordType kLabel = 446;            // a label before "."
constexpr TWordType kGivesTo = 158;          // "to"
constexpr TSectionType kSqlSection = 23;
constexpr std::int32_t kFirstEntry = 1000;   // the program body

// Statement keywords: the first word of a row that is one of them starts a
// statement. Every word beginning with "END-" does too.
constexpr std::string_view kStatementKeywords[] = {
    "ACCEPT",  "ADD",      "CALLNAT",    "CALL",     "COMPUTE",  "CONTINUE", "COPY",
    "CLOSE",   "DECIDE",   "DEFINE",     "DISPLAY",  "DIVIDE",   "ELSE",     "END",
    "ESCAPE",  "EVALUATE", "EXAMINE",    "EXEC",     "EXIT",     "FIND",     "FOR",
    "GLOBAL",  "GOBACK",   "GO",         "IF",       "INCDIC",   "INCLUDE",  "INITIALIZE",
    "INPUT",   "INSPECT",  "LOCAL",      "MOVE",     "MULTIPLY", "NEXT",     "PERFORM",
    "REINPUT", "REPEAT",   "RESET",      "RULEVAR",  "OPEN",     "SEPARATE", "SET",
    "SUBTRACT", "STRING",  "WHEN",       "WHILE"};

bool isStatementKeyword(const std::string& upper) {
    if (upper.starts_with("END-"))
        return true;
    for (std::string_view keyword : kStatementKeywords) {
        if (upper == keyword)
            return true;
    }
    return false;
}

std::int32_t nextStatement(std::int32_t statement) {
    return (statement / kIdentifierStep + 1) * kIdentifierStep;
}

// The text without folder, up to its first ".", upper-cased.
std::string fileStem(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return platform::upperCase(name.substr(0, name.find('.')));
}

// The 7-bit national characters of strings and comments and what they stand for.
std::string nationalCharacter(char c) {
    switch (c) {
    case '@': return "\xC3\x89";  // É
    case '[': return "\xC3\x84";  // Ä
    case '\\': return "\xC3\x96"; // Ö
    case ']': return "\xC3\x85";  // Å
    case '`': return "\xC3\xA9";  // é
    case '{': return "\xC3\xA4";  // ä
    case '|': return "\xC3\xB6";  // ö
    case '}': return "\xC3\xA5";  // å
    default: return {};
    }
}

} // namespace

void TQZLangDef_Natural::startFileIfNew() {
    // A file must never take the table or entry name the previous file left.
    if (m_fileNumber == FileNumber)
        return;
    m_fileNumber = FileNumber;
    PendingEntryName.clear();
    LastAccessedTable.clear();
}

// Fixed columns: 1 to 6 give no words, column 7 marks comment and continuation
// rows; inside strings and comments the national characters stand for letters.
bool TQZLangDef_Natural::IsWordBreak(const std::string& Line, std::int32_t Pos,
                                     std::int32_t& BreakLength, TWordType& WordType,
                                     std::string& ReplaceChar) {
    startFileIfNew();
    const bool inLine = Pos >= 1 && static_cast<std::size_t>(Pos) <= Line.size();
    const char c = inLine ? Line[static_cast<std::size_t>(Pos) - 1] : '\0';
    if (Pos == 7 && (c == '*' || c == '/')) {
        BreakLength = 1;
        WordType = wtLineComment;
        CurrentStatementID = nextStatement(CurrentStatementID);
        NextWordID = kIdentifierStep;
        return true;
    }
    if (Pos == 7 && c == '-' && (InString || InAltString)) {
        // The row continues the string, and with it the statement of the row before.
        if (!Rows.empty())
            CurrentStatementID = Rows.back().StatementID + 1;
        if (InString)
            InString = false;
        else
            InAltString = false;
    }
    if (inLine && Pos <= 6) {
        BreakLength = 1;
        WordType = wtBlank;
        return true;
    }
    const std::string national =
        InComment || InString || InAltString ? nationalCharacter(c) : std::string();
    const bool isBreak = TQZLanguageDefinitionsInterface::IsWordBreak(Line, Pos, BreakLength,
                                                                      WordType, ReplaceChar);
    // The settings' own translation wins. A replaced character is a letter of the
    // word: as a break it would cut its replacement in two.
    if (!national.empty() && ReplaceChar.empty()) {
        ReplaceChar = national;
        return false;
    }
    return isBreak;
}

// Statement starts, database access verbs, declarations by level number, labels,
// attributes and named DEFINE entries, around the keyword look-up.
bool TQZLangDef_Natural::GetWordType(const std::string& Word, TWordType& WordType) {
    try {
        startFileIfNew();
        if (Words.empty())
            throw platform::Exception("no word is being scanned");
        auto firstOfRow = [this](std::size_t k) {
            return k == 0 || Words[k - 1].SequentialRowID != Words[k].SequentialRowID;
        };
        {
            const std::size_t n = Words.size() - 1;
            TWordTable& current = Words[n];
            const std::string word = platform::upperCase(Word);
            // UPDATE, DELETE and STORE at a statement start use the table last named.
            if (Entries.size() >= 2 && !InString && !InAltString && !InComment &&
                firstOfRow(n)) {
                const TWordType access = word == "UPDATE"   ? wtCrudUpdate
                                         : word == "DELETE" ? wtCrudDelete
                                         : word == "STORE"  ? wtCrudStore
                                                            : kNotTyped;
                if (access != kNotTyped) {
                    CurrentStatementID = nextStatement(CurrentStatementID);
                    current.StatementID = CurrentStatementID;
                    current.WordType = access;
                    current.ObjectIdentifier = LastAccessedTable;
                }
            }
            // A statement keyword at the start of a row starts a statement.
            if (firstOfRow(n) && isStatementKeyword(word)) {
                TSectionLevel& top = Sections.back();
                if (word != "DEFINE" && top.Context == 10) {
                    // Code before any DEFINE DATA: the file is copy code.
                    top.Context = 25;
                    if (!Objects.empty())
                        Objects.front().ObjectType = "NAT-COPY";
                }
                if (Sections.back().Context >= 350 && Sections.back().Context <= 359) {
                    // Embedded SQL left open ends here.
                    while (Sections.size() > 2 &&
                           Sections[Sections.size() - 2].SectionType == kSqlSection)
                        Sections.pop_back();
                    Sections.back().SectionType = 0;
                    Sections.back().Context = 0;
                    current.SectionType = 0;
                    current.Context = 0;
                }
                CurrentStatementID = nextStatement(CurrentStatementID);
                current.StatementID = CurrentStatementID;
            }
        }

        TWordType type = WordType;
        bool found = TQZLanguageDefinitionsInterface::GetWordType(Word, type);
        // The look-up may have glued the word to the ones before it.
        const std::size_t n = Words.size() - 1;
        if (n == 0) {
            if (found)
                WordType = type;
            return found;
        }
        TWordTable& current = Words[n];
        const std::string word = platform::upperCase(current.Word);
        auto back = [this, n](std::size_t k) -> TWordTable* {
            return k <= n ? &Words[n - k] : nullptr;
        };
        auto backText = [&back](std::size_t k) {
            const TWordTable* w = back(k);
            return w ? platform::upperCase(w->Word) : std::string();
        };
        auto backType = [&back](std::size_t k) {
            const TWordTable* w = back(k);
            return w ? w->WordType : TWordType(-2);
        };
        auto secondOfRow = [&](std::size_t k) {
            return k >= 1 && !firstOfRow(k) && firstOfRow(k - 1);
        };
        TWordTable* one = back(1);

        // A subroutine named like the file is the file's own body.
        if (Entries.size() >= 2 && one->WordType == kSubroutine &&
            platform::upperCase(Entries.front().EntryName).starts_with(word + ".")) {
            Entries.pop_back();
            CurrentEntryID = Entries.back().EntryID;
            one->EntryID = CurrentEntryID;
            current.EntryID = CurrentEntryID;
            if (Sections.size() > 1)
                Sections.pop_back();
        }

        // A qualified declared name: the name after the "." is declared.
        if (found && type == kDeclarationParenthesis && backType(3) == wtVariableDeclaration &&
            backText(2) == ".") {
            back(3)->WordType = wtUndefined;
            one->WordType = wtVariableDeclaration;
            if (!Variables.empty())
                Variables.back().Name = one->Word;
        } else if ((backText(1) == "A" || backText(1) == "P") && backType(4) == kLevelNumber &&
                   backType(3) == wtVariableDeclaration) {
            back(3)->WordType = wtUndefined;
            back(2)->WordType = wtVariableDeclaration;
            if (!Variables.empty()) {
                Variables.back().Name = back(2)->Word;
                Variables.back().Type = back(4)->Word;
            }
        }

        // Attributes: values inside the parentheses after a declared name, and the
        // words that follow an attribute on its row.
        if (current.Context == 210 && current.WordType == wtHardcodedValue) {
            type = kAttribute;
            found = true;
        } else if ((current.Context == 10 || current.Context == 26) && n >= 2 &&
                   !firstOfRow(n) && !firstOfRow(n - 1) && one->WordType == kAttribute) {
            type = kAttribute;
            found = true;
        }

        // FORMAT PS: a window definition.
        if (!found && backText(1) == "FORMAT" && word == "PS" && !Objects.empty())
            Objects.front().ObjectType = "WINDOW";

        // DEFINE followed by no keyword names an entry (DEFINE WINDOW makes none).
        if (!found && backText(1) == "DEFINE") {
            found = true;
            if (word != "WINDOW") {
                type = kSubroutine;
                PendingEntryName = current.Word;
            }
        }

        // An untyped first word of a row in an entry, followed by ".", is a label.
        if (one->EntryID > 0 && firstOfRow(n - 1) && one->WordType == kNotTyped && word == ".") {
            one->WordType = kLabel;
            type = wtUndefined;
            found = true;
        }

        // FOR inside a statement opens no loop.
        if (word == "FOR" && !firstOfRow(n) && type != wtStringDelimiter &&
            type != wtWordInComment) {
            type = wtUndefined;
            found = true;
        }

        if (found && type == kGivesTo) {
            // GO TO and EQUAL TO give no value.
            if (backText(1) == "GO" || backText(1) == "EQUAL")
                type = wtUndefined;
        } else if (current.WordType == kNotTyped && !found &&
                   (current.EntryID == 0 || current.Context == 26)) {
            // Declarations by level number: the value before the name is its level.
            const bool levelFirst = firstOfRow(n - 1);
            const bool levelAfterR = secondOfRow(n - 1) && backText(2) == "R";
            if ((one->WordType == wtHardcodedValue || one->WordType == kAttribute) &&
                (levelFirst || levelAfterR)) {
                one->WordType = kLevelNumber;
                CheckUpdates(static_cast<std::int32_t>(n - 1));
                type = wtVariableDeclaration;
                found = true;
            }
        }
        if (found)
            WordType = type;
        return found;
    } catch (...) {
        platform::reraise("TQZLangDef_Natural.GetWordType");
    }
}

// Entries of the data block and of subroutines, views and the files they read,
// FIND and database access, embedded SQL tables, map and include names, and
// variable uses; the base class's own identifier handling does not apply.
void TQZLangDef_Natural::CheckIdentifier(std::int32_t WordIndex) {
    try {
        startFileIfNew();
        TWordTable& w = Words.at(static_cast<std::size_t>(WordIndex));
        const auto i = static_cast<std::ptrdiff_t>(WordIndex);
        auto at = [this, WordIndex](std::ptrdiff_t offset) {
            return wordNear(WordIndex, offset);
        };
        auto typeAt = [this, WordIndex](std::ptrdiff_t offset) {
            return wordTypeNear(WordIndex, offset);
        };
        auto textAt = [&at](std::ptrdiff_t offset) {
            const TWordTable* word = at(offset);
            return word ? platform::upperCase(word->Word) : std::string();
        };

        // The end of the data block: its statement goes back to the object. Words
        // after it keep their entry: a subroutine may already have begun there.
        if (typeAt(-2) == kEndOfDataBlock) {
            const std::int32_t statement = at(-2)->StatementID;
            std::ptrdiff_t k = textAt(-1) == "." ? i - 1 : i;
            bool moved = false;
            for (; k >= 0 && Words[static_cast<std::size_t>(k)].EntryID > 0; --k) {
                TWordTable& word = Words[static_cast<std::size_t>(k)];
                if (word.StatementID <= statement) {
                    word.EntryID = 0;
                    moved = true;
                }
            }
            if (moved) {
                std::size_t r = Rows.size();
                while (r > 0 && Rows[r - 1].StatementID > statement)
                    --r;
                for (; r > 0 && Rows[r - 1].EntryID > 0; --r)
                    Rows[r - 1].EntryID = 0;
            }
        }

        // Comment rows right above a subroutine belong to it. Only whole comment
        // statements directly before the subroutine's own: a comment farther up,
        // or one after code, leaves the rows between where they are.
        if (typeAt(-2) == kSubroutineName) {
            std::ptrdiff_t k = i - 2;
            const std::int32_t own = Words[static_cast<std::size_t>(k)].StatementID;
            while (k >= 0 && Words[static_cast<std::size_t>(k)].StatementID == own)
                --k;
            std::ptrdiff_t first = k + 1;
            while (first > 0 && Words[static_cast<std::size_t>(first - 1)].WordType ==
                                    wtWordInComment)
                --first;
            const bool wholeStatement =
                first <= k &&
                (first == 0 || Words[static_cast<std::size_t>(first - 1)].StatementID !=
                                   Words[static_cast<std::size_t>(first)].StatementID);
            // The subroutine's entry: the check runs words later, when another
            // entry may be current already.
            const std::int32_t entry = at(-2)->EntryID;
            if (wholeStatement) {
                for (std::ptrdiff_t c = k; c >= first; --c)
                    Words[static_cast<std::size_t>(c)].EntryID = entry;
                const std::int32_t earliest = Words[static_cast<std::size_t>(first)].StatementID;
                for (std::size_t r = Rows.size(); r > 0 && Rows[r - 1].StatementID >= earliest;
                     --r)
                    Rows[r - 1].EntryID = entry;
            }
        }

        // DEFINE name: the entry it opened takes the name.
        if (typeAt(-2) == kSubroutine && !PendingEntryName.empty()) {
            if (!Entries.empty())
                Entries.back().EntryName = PendingEntryName;
            PendingEntryName.clear();
        }

        // name VIEW OF file: the view's identifier is the file it reads.
        if (typeAt(-1) == kViewOf && at(-3)) {
            at(-3)->ObjectIdentifier = w.Word;
            // The view's fields follow it one level deeper: when the newest
            // declaration is such a field, the view is the one before it.
            const std::size_t count = Variables.size();
            if (count >= 2 && Variables[count - 1].Type.substr(0, 1) !=
                                  Variables[count - 2].Type.substr(0, 1))
                Variables[count - 2].Type = w.Word;
            else if (count >= 1)
                Variables[count - 1].Type = w.Word;
        }

        // FIND: the view it reads, with the file the view is declared on.
        if (typeAt(-4) == kFindStatement) {
            LastAccessedTable.clear();
            TWordTable* view = textAt(-3) == "(" ? &w : textAt(-3) == "NUMBER" ? at(-2) : at(-3);
            view->WordType = wtCrudSelect;
            view->ObjectIdentifier = "?";
            for (std::size_t v = Variables.size(); v > 0; --v) {
                if (Variables[v - 1].Name == view->Word) {
                    view->ObjectIdentifier = Variables[v - 1].Type;
                    LastAccessedTable = Variables[v - 1].Type;
                    break;
                }
            }
        }

        // FETCH REPEAT 'name': the name stands a word later than after FETCH or
        // FETCH RETURN, where the rule for a quoted call target looks, so that
        // rule took the opening quote.
        if (w.WordType == kCallTarget && (w.Word == "'" || w.Word == "\"") &&
            textAt(-1) == "REPEAT" && textAt(-2) == "FETCH" && at(1) &&
            at(1)->WordType == wtStringDelimiter) {
            w.WordType = wtStringDelimiter;
            at(1)->WordType = kCallTarget;
        }

        // Embedded SQL: qualified names, and the tables a SELECT reads.
        checkEmbeddedSqlNames(WordIndex);

        // An access word names the table that UPDATE, DELETE and STORE use next.
        // The verbs themselves and a FIND's view already carry their table and
        // name none.
        if (TWordTable* access = at(-1); access && access->WordType >= wtCrudInsert &&
                                         access->WordType <= wtCrudStore) {
            const std::string verb = platform::upperCase(access->Word);
            const bool carriesTable = verb == "UPDATE" || verb == "DELETE" || verb == "STORE" ||
                                      !access->ObjectIdentifier.empty();
            if (!carriesTable) {
                LastAccessedTable = access->Word;
                const std::size_t dash = access->Word.find('-');
                if (dash != std::string::npos) {
                    access->ObjectIdentifier = access->Word.substr(dash + 1);
                    LastAccessedTable = access->ObjectIdentifier;
                }
            }
        }

        // The word's own type: map names, include names and variable uses.
        if (w.WordType == kQualifiedIdentifier) {
            if (textAt(-2) == "MAP" && w.Word.find('&') != std::string::npos)
                w.ObjectIdentifier = w.Word.substr(0, w.Word.size() - 1) + "1";
        } else if (w.WordType == kObjectReference) {
            w.ObjectIdentifier = w.Word;
        } else if (w.WordType == kNotTyped) {
            if (!IsVariableDeclaredAs(WordIndex).empty())
                w.WordType = wtVariableUse;
        }
    } catch (...) {
        platform::reraise("TQZLangDef_Natural.CheckIdentifier");
    }
}

// The object's name and type from the file and what it holds, and a data area's
// words and rows back in the object.
void TQZLangDef_Natural::OnBeforeSaveToDB(bool FileComplete, bool) {
    try {
        startFileIfNew();
        if (!FileComplete || Objects.empty())
            return;
        TObjectTable& object = Objects.front();
        const std::string stem = fileStem(FileName);
        if (object.ObjectIdentifier.find('.') != std::string::npos) {
            object.ObjectIdentifier = stem;
            object.ObjectName = stem;
        }
        for (std::size_t e = 0; e < Entries.size(); ++e) {
            if (Entries.front().EntryName.find('.') != std::string::npos)
                Entries.front().EntryName = stem;
            Entries[e].ObjectIdentifier = object.ObjectIdentifier;
            bool dataOnly = false;
            for (std::size_t k = Words.size(); k > 0 && Words[k - 1].EntryID == kFirstEntry;
                 --k) {
                const TWordTable& word = Words[k - 1];
                if (word.WordType != wtWordInComment &&
                    platform::upperCase(word.Word) == "END-DEFINE") {
                    dataOnly = true;
                    break;
                }
            }
            if (!dataOnly)
                continue;
            // A file that only defines data has no body: what went into one is the
            // object's, words and rows alike, so no row names an entry left unsaved.
            Entries.clear();
            for (std::size_t k = Words.size(); k > 0 && Words[k - 1].EntryID != 0; --k)
                Words[k - 1].EntryID = 0;
            for (std::size_t r = Rows.size(); r > 0 && Rows[r - 1].EntryID != 0; --r)
                Rows[r - 1].EntryID = 0;
            CurrentEntryID = 0;
            break;
        }
        const std::string type = platform::upperCase(object.ObjectType);
        if (type == "WINDOW")
            object.ObjectType = "NAT-WIN";
        else if (!Entries.empty() && type != "NAT-COPY")
            object.ObjectType = "NAT-PGM";
        else
            object.ObjectType = "NAT-COPY";
    } catch (...) {
        platform::reraise("TQZLangDef_Natural.OnBeforeSaveToDB");
    }
}
