#include "TQZLangDef_Java.h"

TQZLangDef_Java::TQZLangDef_Java(QObject* Owner, const std::string& ProgramFolder)
    : TQZLanguageDefinitionsInterface(Owner, ProgramFolder) {
    LanguageID = 30370;
    LanguageName = "Java";
    FileExtensions = ".java;.project";
    CaseSensitive = true;
    ReservedByte = 2;
    ObjectPerDirectory = false;
    ObjectNameFromFileName = false;
    EntryNameFromFileName = false;
    PackagePerFile = false;
    NestedObjects = true;
    NoSharedDeclarationType = false;
    QualifiedCalls = true;
    ReservedFlag = false;
    UnknownIdentifierMark = true;
    LoadIncludedFiles = false;
    ObjectInheritance = true;
    IdentifiersAlwaysCalls = true;
    EntryLookupByName = false;

    // clang-format off
    // Break words (text, word type), tried in order: the first that matches wins.
    // Blanks and line ends; the UTF-8 byte-order mark counts as a blank.
    SetFBreakWords(" ",                   wtBlank);
    SetFBreakWords("\t",                  wtBlank);
    SetFBreakWords("\n",                  wtBlank);
    SetFBreakWords("\r",                  wtBlank);
    SetFBreakWords("\xEF\xBB\xBF",        wtBlank);
    // Comments.
    SetFBreakWords("/*",                  wtCommentOpen);
    SetFBreakWords("*/",                  wtCommentClose);
    SetFBreakWords("//",                  wtLineComment);
    // Strings and characters.
    SetFBreakWords("\"",                  wtStringDelimiter);
    SetFBreakWords("'",                   wtAltStringDelimiter);
    // Commas, parentheses and brackets.
    SetFBreakWords(",",                   wtComma);
    SetFBreakWords("(",                   wtOpenParenthesis);
    SetFBreakWords(")",                   wtCloseParenthesis);
    SetFBreakWords("[",                   wtOpenBracket);
    SetFBreakWords("]",                   wtCloseBracket);
    // Braces, then the project-description tag, taken whole before "<".
    SetFBreakWords("}",                   wtUndefined);
    SetFBreakWords("{",                   wtUndefined);
    SetFBreakWords("<projectDescription", wtUndefined);
    // Operators: every longer text before the shorter ones it begins with.
    SetFBreakWords("==",                  wtCompare);
    SetFBreakWords("!=",                  wtCompare);
    SetFBreakWords(">=",                  wtCompare);
    SetFBreakWords("<=",                  wtCompare);
    SetFBreakWords("||",                  wtComputation);
    SetFBreakWords("&&",                  wtComputation);
    SetFBreakWords("<<",                  wtUndefined);
    SetFBreakWords(">>",                  wtUndefined);
    SetFBreakWords("^",                   wtComputation);
    SetFBreakWords("!",                   wtComputation);
    SetFBreakWords("=",                   wtAssign);
    SetFBreakWords("+=",                  wtAssign);
    SetFBreakWords(">",                   wtCompare);
    SetFBreakWords("<",                   wtCompare);
    SetFBreakWords("++",                  wtComputation);
    SetFBreakWords("+",                   wtComputation);
    SetFBreakWords("--",                  wtComputation);
    SetFBreakWords("-",                   wtComputation);
    SetFBreakWords("/",                   wtComputation);
    SetFBreakWords("**",                  wtUndefined);
    SetFBreakWords("*",                   wtComputation);
    SetFBreakWords("|",                   wtUndefined);
    SetFBreakWords("&",                   wtComputation);
    SetFBreakWords("?",                   wtUndefined);
    SetFBreakWords("%",                   wtUndefined);
    // Member qualifier.
    SetFBreakWords(".",                   wtQualifier);
    // Backslashes and other punctuation: "@interface" before "@".
    SetFBreakWords("\\\\",                wtUndefined);
    SetFBreakWords("\\",                  wtUndefined);
    SetFBreakWords("#",                   wtUndefined);
    SetFBreakWords("@interface",          wtUndefined);
    SetFBreakWords("@",                   wtUndefined);
    SetFBreakWords(":",                   wtUndefined);
    // Statement end.
    SetFBreakWords(";",                   wtStatementEnd);

    // Keywords (text, context, word type): the first row whose context applies wins;
    // a context below -1 applies inside a string in context -n.
    // "package", "#" and annotation lines at file level are passed over.
    SetFWords("package",             0,     99022);
    SetFWords("#",                   0,     99022);
    SetFWords("@",                   0,     99022);
    // Imports: there "." joins nothing.
    SetFWords("import",              0,     142);
    SetFWords("import",              5,     142);
    SetFWords(".",                   3,     wtUndefined);
    // Annotation and "#" lines in bodies.
    SetFWords("@",                   5,     99022);
    SetFWords("@",                   10,    99022);
    SetFWords("#",                   10,    99022);
    // Square brackets.
    SetFWords("[",                   0,     99024);
    SetFWords("[",                   5,     99024);
    SetFWords("[",                   10,    99024);
    SetFWords("(",                   9999,  wtUndefined);
    SetFWords(")",                   9999,  wtUndefined);
    SetFWords("]",                   9999,  99025);
    // Namespace bodies.
    SetFWords(".",                   5,     kJoiner);
    SetFWords("}",                   5,     103);
    // Type arguments in angle brackets.
    SetFWords("<",                   0,     99026);
    SetFWords("<",                   5,     99026);
    SetFWords("<",                   10,    99026);
    SetFWords("(",                   99999, wtUndefined);
    SetFWords(")",                   99999, wtUndefined);
    SetFWords("[",                   99999, wtUndefined);
    SetFWords("]",                   99999, wtUndefined);
    SetFWords(">",                   99999, 99027);
    // Interfaces, classes and enums, and inheritance lists.
    SetFWords("@interface",          0,     414);
    SetFWords("@interface",          5,     414);
    SetFWords("@interface",          10,    414);
    SetFWords("interface",           0,     414);
    SetFWords("interface",           5,     414);
    SetFWords("interface",           10,    414);
    SetFWords("extends",             12,    254);
    SetFWords("{",                   12,    wtUndefined);
    SetFWords("}",                   12,    112);
    SetFWords("}",                   10,    112);
    SetFWords("class",               0,     111);
    SetFWords("class",               5,     111);
    SetFWords("class",               10,    111);
    SetFWords(":",                   10,    113);
    SetFWords("extends",             10,    113);
    SetFWords("enum",                0,     415);
    SetFWords("enum",                5,     415);
    SetFWords("enum",                10,    415);
    // Members: modifiers that open nothing, method headers, properties and their accessors.
    SetFWords("void",                0,     wtUndefined);
    SetFWords("void",                5,     wtUndefined);
    SetFWords("void",                10,    wtUndefined);
    SetFWords("override",            0,     wtUndefined);
    SetFWords("override",            5,     wtUndefined);
    SetFWords("override",            10,    wtUndefined);
    SetFWords("static",              0,     wtUndefined);
    SetFWords("static",              5,     wtUndefined);
    SetFWords("static",              10,    wtUndefined);
    SetFWords("(",                   0,     130);
    SetFWords("(",                   5,     130);
    SetFWords("(",                   10,    130);
    SetFWords("{",                   10,    137);
    SetFWords("get",                 40,    wtUndefined);
    SetFWords("set",                 40,    wtUndefined);
    SetFWords("{",                   40,    146);
    SetFWords("{",                   31,    146);
    SetFWords("{",                   311,   146);
    SetFWords("}",                   40,    253);
    // Parameter lists and method bodies.
    SetFWords(")",                   32,    5);
    SetFWords("[",                   32,    442);
    SetFWords("]",                   32,    442);
    SetFWords(";",                   30,    99016);
    SetFWords("{",                   30,    128);
    SetFWords("}",                   311,   147);
    SetFWords("}",                   31,    99020);
    // Statements inside a method; "const" also at file, namespace and class level.
    SetFWords("super",               31,    168);
    SetFWords("super",               311,   168);
    SetFWords("catch",               31,    251);
    SetFWords("catch",               311,   251);
    SetFWords("case",                31,    wtWhen);
    SetFWords("case",                311,   wtWhen);
    SetFWords("const",               31,    160);
    SetFWords("const",               311,   160);
    SetFWords("const",               0,     160);
    SetFWords("const",               5,     160);
    SetFWords("const",               10,    160);
    SetFWords("else",                31,    wtElse);
    SetFWords("else",                311,   wtElse);
    SetFWords("finally",             31,    wtUndefined);
    SetFWords("finally",             311,   wtUndefined);
    SetFWords("throw",               31,    wtUndefined);
    SetFWords("throw",               311,   wtUndefined);
    SetFWords("throws",              31,    wtUndefined);
    SetFWords("throws",              311,   wtUndefined);
    SetFWords("try",                 31,    wtUndefined);
    SetFWords("try",                 311,   wtUndefined);
    SetFWords("if",                  31,    wtIf);
    SetFWords("if",                  311,   wtIf);
    SetFWords("instanceof",          31,    wtCompare);
    SetFWords("instanceof",          311,   wtCompare);
    SetFWords("return",              31,    181);
    SetFWords("return",              311,   181);
    SetFWords("switch",              31,    wtDecide);
    SetFWords("switch",              311,   wtDecide);
    SetFWords("this",                31,    167);
    SetFWords("this",                311,   167);
    SetFWords("while",               31,    wtLoop);
    SetFWords("while",               311,   wtLoop);
    SetFWords("foreach",             31,    wtLoop);
    SetFWords("foreach",             311,   wtLoop);
    SetFWords("do",                  31,    wtLoop);
    SetFWords("do",                  311,   wtLoop);
    SetFWords("for",                 31,    wtForLoop);
    SetFWords("for",                 311,   wtForLoop);
    // Headers of "for" and "catch".
    SetFWords("(",                   312,   wtUndefined);
    SetFWords(";",                   312,   wtUndefined);
    SetFWords(")",                   312,   252);
    SetFWords(")",                   313,   252);
    SetFWords("(",                   313,   wtUndefined);
    // Literal values.
    SetFWords("null",                -1,    wtHardcodedValue);
    SetFWords("true",                -1,    wtHardcodedValue);
    SetFWords("false",               -1,    wtHardcodedValue);
    // Project description files.
    SetFWords("<projectDescription", 0,     2001);
    SetFWords("name",                200,   2005);
    // Access modifiers open a section to the line end.
    SetFWords("Internal",            0,     105);
    SetFWords("Internal",            5,     105);
    SetFWords("Internal",            10,    105);
    SetFWords("private",             0,     105);
    SetFWords("private",             5,     105);
    SetFWords("private",             10,    105);
    SetFWords("protected",           0,     106);
    SetFWords("protected",           5,     106);
    SetFWords("protected",           10,    106);
    SetFWords("public",              0,     107);
    SetFWords("public",              5,     107);
    SetFWords("public",              10,    107);
    // Object creation.
    SetFWords("new",                 -1,    250);
    // Reserved words: after every other row, so a word with an earlier row keeps that
    // row's type in its contexts.
    SetFWords("abstract",            -1,    wtUndefined);
    SetFWords("as",                  -1,    wtUndefined);
    SetFWords("break",               -1,    wtUndefined);
    SetFWords("case",                -1,    wtUndefined);
    SetFWords("catch",               -1,    wtUndefined);
    SetFWords("checked",             -1,    wtUndefined);
    SetFWords("class",               -1,    wtUndefined);
    SetFWords("const",               -1,    wtUndefined);
    SetFWords("continue",            -1,    wtUndefined);
    SetFWords("default",             -1,    wtUndefined);
    SetFWords("delegate",            -1,    wtUndefined);
    SetFWords("do",                  -1,    wtUndefined);
    SetFWords("else",                -1,    wtUndefined);
    SetFWords("enum",                -1,    wtUndefined);
    SetFWords("explicit",            -1,    wtUndefined);
    SetFWords("extern",              -1,    wtUndefined);
    SetFWords("false",               -1,    wtUndefined);
    SetFWords("finally",             -1,    wtUndefined);
    SetFWords("fixed",               -1,    wtUndefined);
    SetFWords("for",                 -1,    wtUndefined);
    SetFWords("foreach",             -1,    wtUndefined);
    SetFWords("goto",                -1,    wtUndefined);
    SetFWords("if",                  -1,    wtUndefined);
    SetFWords("implicit",            -1,    wtUndefined);
    SetFWords("in",                  -1,    wtUndefined);
    SetFWords("@interface",          -1,    wtUndefined);
    SetFWords("interface",           -1,    wtUndefined);
    SetFWords("instanceof",          -1,    wtUndefined);
    SetFWords("internal",            -1,    wtUndefined);
    SetFWords("lock",                -1,    wtUndefined);
    SetFWords("namespace",           -1,    wtUndefined);
    SetFWords("null",                -1,    wtUndefined);
    SetFWords("operator",            -1,    wtUndefined);
    SetFWords("out",                 -1,    wtUndefined);
    SetFWords("override",            -1,    wtUndefined);
    SetFWords("params",              -1,    wtUndefined);
    SetFWords("partial",             -1,    wtUndefined);
    SetFWords("private",             -1,    wtUndefined);
    SetFWords("protected",           -1,    wtUndefined);
    SetFWords("public",              -1,    wtUndefined);
    SetFWords("readonly",            -1,    wtUndefined);
    SetFWords("ref",                 -1,    wtUndefined);
    SetFWords("return",              -1,    wtUndefined);
    SetFWords("sealed",              -1,    wtUndefined);
    SetFWords("sizeof",              -1,    wtUndefined);
    SetFWords("stackalloc",          -1,    wtUndefined);
    SetFWords("static",              -1,    wtUndefined);
    SetFWords("struct",              -1,    wtUndefined);
    SetFWords("switch",              -1,    wtUndefined);
    SetFWords("this",                -1,    wtUndefined);
    SetFWords("throw",               -1,    wtUndefined);
    SetFWords("true",                -1,    wtUndefined);
    SetFWords("try",                 -1,    wtUndefined);
    SetFWords("typeof",              -1,    wtUndefined);
    SetFWords("unchecked",           -1,    wtUndefined);
    SetFWords("unsafe",              -1,    wtUndefined);
    SetFWords("using",               -1,    wtUndefined);
    SetFWords("value",               -1,    wtUndefined);
    SetFWords("virtual",             -1,    wtUndefined);
    SetFWords("void",                -1,    wtUndefined);
    SetFWords("volatile",            -1,    wtUndefined);
    SetFWords("while",               -1,    wtUndefined);
    SetFWords("yield",               -1,    wtUndefined);

    NumberSeparators = ".";

    // Context rules (offset, neighbour word type, context, new word type): +n looks
    // n words back, -n n words ahead.
    // The imported name is the last word before ";"; namespace names.
    SetFContexts(-1, wtStatementEnd,    3,   wtIncludeName);
    SetFContexts(1,  102,               5,   405);
    // Names of objects and of their base types.
    SetFContexts(1,  111,               10,  408);
    SetFContexts(1,  414,               10,  408);
    SetFContexts(1,  415,               10,  408);
    SetFContexts(1,  113,               11,  kBaseTypeName);
    SetFContexts(1,  wtQualifier,       11,  kBaseTypeName);
    SetFContexts(1,  119,               10,  419);
    // Declarations at file, namespace and class level: the name, then its type.
    SetFContexts(-1, wtStatementEnd,    0,   wtVariableDeclaration);
    SetFContexts(-1, wtStatementEnd,    5,   wtVariableDeclaration);
    SetFContexts(-1, wtStatementEnd,    10,  wtVariableDeclaration);
    SetFContexts(-1, wtAssign,          0,   wtVariableDeclaration);
    SetFContexts(-1, wtAssign,          5,   wtVariableDeclaration);
    SetFContexts(-1, wtAssign,          10,  wtVariableDeclaration);
    SetFContexts(-2, wtStatementEnd,    0,   439);
    SetFContexts(-2, wtStatementEnd,    5,   439);
    SetFContexts(-2, wtStatementEnd,    10,  439);
    SetFContexts(-2, wtAssign,          0,   439);
    SetFContexts(-2, wtAssign,          5,   439);
    SetFContexts(-2, wtAssign,          10,  439);
    // Method and property names, and their result types.
    SetFContexts(-1, 130,               0,   432);
    SetFContexts(-1, 130,               5,   432);
    SetFContexts(-1, 130,               10,  432);
    SetFContexts(-1, 137,               10,  432);
    SetFContexts(-2, 130,               0,   436);
    SetFContexts(-2, 130,               5,   436);
    SetFContexts(-2, 130,               10,  436);
    SetFContexts(-2, 137,               10,  436);
    // Parameters: type, then name.
    SetFContexts(1,  130,               32,  439);
    SetFContexts(1,  wtComma,           32,  439);
    SetFContexts(-1, wtComma,           32,  wtVariableDeclaration);
    SetFContexts(-1, 5,                 32,  wtVariableDeclaration);
    // Local declarations, also in "for" and "catch" headers and after "const".
    SetFContexts(1,  439,               31,  wtVariableDeclaration);
    SetFContexts(1,  439,               311, wtVariableDeclaration);
    SetFContexts(1,  439,               312, wtVariableDeclaration);
    SetFContexts(-1, 252,               313, wtVariableDeclaration);
    SetFContexts(2,  wtForLoop,         312, 439);
    SetFContexts(2,  251,               313, 439);
    SetFContexts(1,  160,               -1,  439);
    // Inside a block: a word before "." is a variable, a word before "(" a call.
    SetFContexts(-1, wtQualifier,       31,  wtVariableIdentifier);
    SetFContexts(-1, wtQualifier,       311, wtVariableIdentifier);
    SetFContexts(-1, wtOpenParenthesis, 31,  kCallTarget);
    SetFContexts(-1, wtOpenParenthesis, 311, kCallTarget);
    // The project name in a project description.
    SetFContexts(2,  2005,              210, 3001);

    // Sections (start word type, end word type, section type, context, language, flag).
    // Imports, namespaces, objects and inheritance lists.
    SetFSections(142,               wtStatementEnd,     4,                     3,     "", true);
    SetFSections(102,               103,                34,                    5,     "", true);
    SetFSections(111,               112,                stObject,              10,    "", true);
    SetFSections(414,               112,                stObject,              10,    "", true);
    SetFSections(415,               112,                stObject,              10,    "", true);
    SetFSections(113,               99006,              3,                     11,    "", false);
    // Access modifiers, to the line end.
    SetFSections(107,               99006,              7,                     10,    "", true);
    SetFSections(106,               99006,              6,                     10,    "", true);
    SetFSections(105,               99006,              5,                     10,    "", true);
    // Methods: header, parameter list, body and nested blocks; properties.
    SetFSections(130,               99015,              stEntry,               30,    "", false);
    SetFSections(99015,             5,                  kParameterListSection, 32,    "", false);
    SetFSections(128,               99021,              14,                    31,    "", true);
    SetFSections(146,               147,                kInheritedSection,     311,   "", true);
    SetFSections(137,               253,                stEntry,               40,    "", false);
    // Line comments and the regions passed over.
    SetFSections(wtLineComment,     99006,              kCommentSection,       99,    "", false);
    SetFSections(99022,             99006,              29,                    999,   "", false);
    SetFSections(99024,             99025,              29,                    9999,  "", false);
    SetFSections(99026,             99027,              29,                    99999, "", false);
    // Control statements.
    SetFSections(wtIf,              99031,              14,                    31,    "", false);
    SetFSections(wtElse,            99032,              14,                    31,    "", false);
    SetFSections(wtDecide,          146,                14,                    31,    "", false);
    SetFSections(wtWhen,            99009,              14,                    31,    "", false);
    SetFSections(wtLoop,            99031,              14,                    31,    "", false);
    SetFSections(wtForLoop,         252,                14,                    312,   "", false);
    SetFSections(251,               252,                14,                    313,   "", false);
    // Parentheses and brackets inside a body.
    SetFSections(wtOpenParenthesis, wtCloseParenthesis, kInheritedSection,     31,    "", false);
    SetFSections(wtOpenBracket,     wtCloseBracket,     kInheritedSection,     31,    "", false);
    // Project description files and their "name" element.
    SetFSections(2001,              wtEndOfFile,        101,                   200,   "", false);
    SetFSections(2005,              wtEndOfFile,        101,                   210,   "", false);

    // Object icons (base class, object-type prefix, icon).
    // Windows are user interface (16), everything else code (18).
    SetFObjectIcons("JWindow", "",           16);
    SetFObjectIcons("",        "",           18);
    SetFObjectIcons("",        "enum",       18);
    SetFObjectIcons("",        "@interface", 18);
    SetFObjectIcons("",        "interface",  18);
    // clang-format on
}
