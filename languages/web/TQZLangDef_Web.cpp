#include "TQZLangDef_Web.h"

#include <utility>

TQZLangDef_Web::TQZLangDef_Web(QObject* Owner, const std::string& ProgramFolder)
    : TQZLanguageDefinitionsInterface(Owner, ProgramFolder) {
    LanguageID = 30600;
    LanguageName = "Web";
    FileExtensions = ".html;.htm;.asp;.asa;.jsp;";
    // Option bytes of page mode; script mode changes five of them.
    CaseSensitive = false;
    ReservedByte = 2;
    ObjectPerDirectory = false;
    ObjectNameFromFileName = true;
    EntryNameFromFileName = false;
    PackagePerFile = false;
    NestedObjects = true;
    NoSharedDeclarationType = true;
    QualifiedCalls = true;
    ReservedFlag = false;
    UnknownIdentifierMark = true;
    LoadIncludedFiles = false;
    ObjectInheritance = false;
    IdentifiersAlwaysCalls = false;
    EntryLookupByName = false;

    // clang-format off
    // Break words (text, word type), tried in order: the first that matches wins.
    // Blanks and line ends.
    SetFBreakWords(" ",         wtBlank);
    SetFBreakWords("\t",        wtBlank);
    SetFBreakWords("\n",        wtBlank);
    SetFBreakWords("\r",        wtBlank);
    // The page frame and the document type.
    SetFBreakWords("<html",     wtUndefined);
    SetFBreakWords("</html>",   wtUndefined);
    SetFBreakWords("<!doctype", wtUndefined);
    // HTML comments.
    SetFBreakWords("<!--",      wtCommentOpen);
    SetFBreakWords("-->",       wtCommentClose);
    // The expression prefix of tag-library attributes.
    SetFBreakWords("ognl:",     wtUndefined);
    // Tags taken whole, before "</" and "<".
    SetFBreakWords("<head",     wtUndefined);
    SetFBreakWords("</head>",   wtUndefined);
    SetFBreakWords("<body",     wtUndefined);
    SetFBreakWords("</body>",   wtUndefined);
    SetFBreakWords("<b>",       wtUndefined);
    SetFBreakWords("</b>",      wtUndefined);
    SetFBreakWords("<br>",      wtUndefined);
    SetFBreakWords("</br>",     wtUndefined);
    SetFBreakWords("<link",     wtUndefined);
    SetFBreakWords("<meta",     wtUndefined);
    SetFBreakWords("<p>",       wtUndefined);
    SetFBreakWords("</p>",      wtUndefined);
    SetFBreakWords("<script",   wtUndefined);
    SetFBreakWords("</script>", wtUndefined);
    // Tag ends.
    SetFBreakWords("</",        wtUndefined);
    SetFBreakWords("/>",        wtUndefined);
    // Page directives and inline blocks: "<%@" before "<%".
    SetFBreakWords("<%@",       wtUndefined);
    SetFBreakWords("<%",        wtUndefined);
    SetFBreakWords("%>",        wtUndefined);
    // Tag brackets.
    SetFBreakWords("<",         wtUndefined);
    SetFBreakWords(">",         wtUndefined);
    // Punctuation and operators.
    SetFBreakWords(",",         wtUndefined);
    SetFBreakWords("(",         wtUndefined);
    SetFBreakWords(")",         wtUndefined);
    SetFBreakWords("[",         wtUndefined);
    SetFBreakWords("]",         wtUndefined);
    SetFBreakWords("=",         wtUndefined);
    SetFBreakWords("\\",        wtUndefined);
    SetFBreakWords("*",         wtUndefined);
    SetFBreakWords("+",         wtUndefined);
    SetFBreakWords("/",         wtUndefined);
    SetFBreakWords("&",         wtUndefined);
    SetFBreakWords(".",         wtUndefined);
    SetFBreakWords("#",         wtUndefined);
    SetFBreakWords(":",         wtUndefined);
    SetFBreakWords(";",         wtUndefined);
    SetFBreakWords("}",         wtUndefined);
    SetFBreakWords("{",         wtUndefined);
    // Only the double quote opens a string; a single quote is plain punctuation.
    SetFBreakWords("\"",        wtStringDelimiter);
    SetFBreakWords("'",         wtUndefined);

    // Keywords (text, context, word type): the first row whose context applies wins;
    // a context below -1 applies inside a string in context -n.
    // Document type and meta tags are passed over.
    SetFWords("<!doctype", 1000,  99022);
    SetFWords("<meta",     1000,  99022);
    // Page directives "<%@" ... "%>" and their language and prefix attributes.
    SetFWords("<%@",       1000,  217);
    SetFWords("%>",        2000,  218);
    SetFWords("/>",        2000,  220);
    SetFWords(">",         2000,  220);
    SetFWords("language",  2000,  221);
    SetFWords("prefix",    2000,  222);
    // End of a passed-over region.
    SetFWords("--%>",      9999,  99023);
    SetFWords(">",         9999,  99023);
    // Tags: open, close, and the attributes that name and type the tag object.
    SetFWords("<",         1000,  121);
    SetFWords("<",         1020,  121);
    SetFWords("</",        1020,  122);
    SetFWords("/>",        1020,  122);
    SetFWords("</body>",   1020,  122);
    SetFWords("</html>",   1020,  122);
    SetFWords("id",        1020,  123);
    SetFWords("type",      1020,  125);
    SetFWords("class",     1020,  125);
    // Script elements.
    SetFWords("<script",   1000,  kScriptTagOpen);
    SetFWords("<script",   1020,  kScriptTagOpen);
    SetFWords(">",         1100,  kScriptStartTagEnd);
    SetFWords("</script>", 1100,  kScriptTagClose);
    // Link tags.
    SetFWords("<link",     1000,  kLinkTagOpen);
    SetFWords("<link",     1020,  kLinkTagOpen);
    SetFWords(">",         1200,  kLinkTagClose);
    // Event attributes, whose values are calls.
    SetFWords("onblur",    1000,  162);
    SetFWords("onblur",    1020,  162);
    SetFWords("onchange",  1000,  162);
    SetFWords("onchange",  1020,  162);
    SetFWords("onclick",   1000,  162);
    SetFWords("onclick",   1020,  162);
    SetFWords("onkeyup",   1000,  162);
    SetFWords("onkeyup",   1020,  162);
    SetFWords("onkeydown", 1000,  162);
    SetFWords("onkeydown", 1020,  162);
    SetFWords("onload",    1000,  162);
    SetFWords("onload",    1020,  162);
    // Attributes of a script start tag; the dots inside a quoted source or link target.
    SetFWords("language",  1100,  kScriptLanguageAttribute);
    SetFWords("src",       1100,  kScriptSourceOpen);
    SetFWords(".",         -1110, 143);
    SetFWords(">",         1110,  kScriptSourceClose);
    SetFWords(".",         -1200, 143);

    NumberSeparators = ".";

    // Context rules (offset, neighbour word type, context, new word type): +n looks
    // n words back, -n n words ahead.
    // Tag objects: the word after "<" types it, a quoted "id" value names it, a quoted
    // "type" or "class" value retypes it.
    SetFContexts(3,  123,                      -1020, 423);
    SetFContexts(1,  121,                      1020,  425);
    SetFContexts(3,  125,                      -1020, 425);
    // The quoted "language" value of a script start tag.
    SetFContexts(3,  kScriptLanguageAttribute, -1100, kScriptLanguageValue);
    // Words before a "." in a quoted script source or link target.
    SetFContexts(-1, 143,                      -1110, kObjectReference);
    SetFContexts(-1, 143,                      -1200, kObjectReference);
    // Quoted values of event attributes.
    SetFContexts(3,  162,                      -1000, kCallTarget);
    SetFContexts(3,  162,                      -1020, kCallTarget);
    // Directive values: an unquoted language, a quoted prefix.
    SetFContexts(2,  221,                      2000,  458);
    SetFContexts(3,  222,                      -2000, 458);

    // Sections (start word type, end word type, section type, context, language, flag).
    // The page, comments, tags, and the script, source and link sections.
    SetFSections(wtStartOfFile,     wtEndOfFile,        stObject,          1000, "",        false);
    SetFSections(wtCommentOpen,     wtCommentClose,     kCommentSection,   1099, "",        false);
    SetFSections(121,               122,                stObject,          1020, "",        false);
    SetFSections(kScriptTagOpen,    kScriptTagClose,    kInheritedSection, 1100, "",        false);
    SetFSections(kScriptSourceOpen, kScriptSourceClose, kInheritedSection, 1110, "",        false);
    SetFSections(kLinkTagOpen,      kLinkTagClose,      kInheritedSection, 1200, "",        false);
    SetFSections(217,               218,                301,               2000, "",        false);
    // Inline blocks scanned by the language each names.
    SetFSections(kJspJavaBlock,     kEmbeddedEnd,       14,                31,   "Java",    false);
    SetFSections(kAspVbBlock,       kEmbeddedEnd,       14,                31,   "VB6",     false);
    SetFSections(kSqlTagBlock,      kEmbeddedEnd,       23,                350,  "AnsiSQL", false);
    SetFSections(kCTagBlock,        kEmbeddedEnd,       14,                321,  "CPP",     false);
    // Passed-over regions.
    SetFSections(99022,             99023,              29,                9999, "",        false);

    // Object icons (base class, object-type prefix, icon).
    // HTML, ASP and JSP pages are user interface (16); there is no default row.
    SetFObjectIcons("", "HTML", 16);
    SetFObjectIcons("", "ASP",  16);
    SetFObjectIcons("", "JSP",  16);
    // clang-format on

    // Kept beside the page tables for the switch at a JavaScript script element.
    buildScriptTables();
}

void TQZLangDef_Web::buildScriptTables() {
    TableSet pageTables = takeTables();

    // clang-format off
    // Break words (text, word type), tried in order: the first that matches wins.
    // HTML comment marks around a script body.
    SetFBreakWords("<!--",         wtCommentOpen);
    SetFBreakWords("-->",          wtCommentClose);
    // Both letter cases of the closing tag end the script.
    SetFBreakWords("</script>",    wtUndefined);
    SetFBreakWords("</SCRIPT>",    wtUndefined);
    // Blanks and line ends; the UTF-8 byte-order mark counts as a blank.
    SetFBreakWords(" ",            wtBlank);
    SetFBreakWords("\t",           wtBlank);
    SetFBreakWords("\n",           wtBlank);
    SetFBreakWords("\r",           wtBlank);
    SetFBreakWords("\xEF\xBB\xBF", wtBlank);
    // Comments.
    SetFBreakWords("/*",           wtCommentOpen);
    SetFBreakWords("*/",           wtCommentClose);
    SetFBreakWords("//",           wtLineComment);
    // Strings.
    SetFBreakWords("\"",           wtStringDelimiter);
    SetFBreakWords("'",            wtAltStringDelimiter);
    // Commas, parentheses, brackets and braces.
    SetFBreakWords(",",            wtComma);
    SetFBreakWords("(",            wtOpenParenthesis);
    SetFBreakWords(")",            wtCloseParenthesis);
    SetFBreakWords("[",            wtOpenBracket);
    SetFBreakWords("]",            wtCloseBracket);
    SetFBreakWords("}",            wtUndefined);
    SetFBreakWords("{",            wtUndefined);
    // Operators: every longer text before the shorter ones it begins with.
    SetFBreakWords("==",           wtCompare);
    SetFBreakWords("!=",           wtCompare);
    SetFBreakWords(">=",           wtCompare);
    SetFBreakWords("<=",           wtCompare);
    SetFBreakWords("||",           wtComputation);
    SetFBreakWords("&&",           wtComputation);
    SetFBreakWords("<<",           wtUndefined);
    SetFBreakWords(">>",           wtUndefined);
    SetFBreakWords("^",            wtComputation);
    SetFBreakWords("!",            wtComputation);
    SetFBreakWords("=",            wtAssign);
    SetFBreakWords("+=",           wtAssign);
    SetFBreakWords(">",            wtCompare);
    SetFBreakWords("<",            wtCompare);
    SetFBreakWords("++",           wtComputation);
    SetFBreakWords("+",            wtComputation);
    SetFBreakWords("--",           wtComputation);
    SetFBreakWords("-",            wtComputation);
    SetFBreakWords("/",            wtComputation);
    SetFBreakWords("**",           wtUndefined);
    SetFBreakWords("*",            wtComputation);
    SetFBreakWords("|",            wtUndefined);
    SetFBreakWords("&",            wtComputation);
    SetFBreakWords("?",            wtUndefined);
    SetFBreakWords("%",            wtUndefined);
    // Member qualifier, other punctuation, statement end.
    SetFBreakWords(".",            wtQualifier);
    SetFBreakWords("\\\\",         wtUndefined);
    SetFBreakWords("\\",           wtUndefined);
    SetFBreakWords("#",            wtUndefined);
    SetFBreakWords("@",            wtUndefined);
    SetFBreakWords(":",            wtUndefined);
    SetFBreakWords(";",            wtStatementEnd);

    // Keywords (text, context, word type): the first row whose context applies wins;
    // a context below -1 applies inside a string in context -n.
    // The closing tag, in both letter cases.
    SetFWords("</script>",  -1,    kScriptTagClose);
    SetFWords("</SCRIPT>",  -1,    kScriptTagClose);
    // Regions passed over at script level: "@" to the line end, "[" ... "]", "<" ... ">".
    SetFWords("@",          10,    99022);
    SetFWords("[",          10,    99024);
    SetFWords("(",          9999,  wtUndefined);
    SetFWords(")",          9999,  wtUndefined);
    SetFWords("]",          9999,  99025);
    SetFWords("<",          10,    99026);
    SetFWords("(",          99999, wtUndefined);
    SetFWords(")",          99999, wtUndefined);
    SetFWords("[",          99999, wtUndefined);
    SetFWords("]",          99999, wtUndefined);
    SetFWords(">",          99999, 99027);
    // Functions: header, parameter list and body.
    SetFWords("function",   10,    130);
    SetFWords("(",          30,    4);
    SetFWords(")",          32,    5);
    SetFWords(";",          30,    99016);
    SetFWords("{",          30,    128);
    // Blocks and statements inside a function.
    SetFWords("{",          31,    146);
    SetFWords("{",          311,   146);
    SetFWords("}",          311,   147);
    SetFWords("}",          31,    99020);
    SetFWords("super",      31,    168);
    SetFWords("super",      311,   168);
    SetFWords("catch",      31,    251);
    SetFWords("catch",      311,   251);
    SetFWords("case",       31,    wtWhen);
    SetFWords("case",       311,   wtWhen);
    SetFWords("const",      31,    160);
    SetFWords("const",      311,   160);
    SetFWords("else",       31,    wtElse);
    SetFWords("else",       311,   wtElse);
    SetFWords("finally",    31,    wtUndefined);
    SetFWords("finally",    311,   wtUndefined);
    SetFWords("throw",      31,    wtUndefined);
    SetFWords("throw",      311,   wtUndefined);
    SetFWords("throws",     31,    wtUndefined);
    SetFWords("throws",     311,   wtUndefined);
    SetFWords("try",        31,    wtUndefined);
    SetFWords("try",        311,   wtUndefined);
    SetFWords("if",         31,    wtIf);
    SetFWords("if",         311,   wtIf);
    SetFWords("instanceof", 31,    wtCompare);
    SetFWords("instanceof", 311,   wtCompare);
    SetFWords("return",     31,    181);
    SetFWords("return",     311,   181);
    SetFWords("switch",     31,    wtDecide);
    SetFWords("switch",     311,   wtDecide);
    SetFWords("this",       31,    167);
    SetFWords("this",       311,   167);
    SetFWords("while",      31,    wtLoop);
    SetFWords("while",      311,   wtLoop);
    SetFWords("foreach",    31,    wtLoop);
    SetFWords("foreach",    311,   wtLoop);
    SetFWords("do",         31,    wtLoop);
    SetFWords("do",         311,   wtLoop);
    SetFWords("for",        31,    wtForLoop);
    SetFWords("for",        311,   wtForLoop);
    // Headers of "for" and "catch".
    SetFWords("(",          312,   wtUndefined);
    SetFWords(";",          312,   wtUndefined);
    SetFWords(")",          312,   252);
    SetFWords("(",          313,   wtUndefined);
    SetFWords(")",          313,   252);
    // Literal values.
    SetFWords("null",       -1,    wtHardcodedValue);
    SetFWords("true",       -1,    wtHardcodedValue);
    SetFWords("false",      -1,    wtHardcodedValue);
    // Script level: conditions, constants and access modifiers.
    SetFWords("if",         10,    wtIf);
    SetFWords("const",      10,    160);
    SetFWords("Internal",   10,    105);
    SetFWords("private",    10,    105);
    SetFWords("override",   10,    wtUndefined);
    SetFWords("static",     10,    wtUndefined);
    SetFWords("protected",  10,    106);
    SetFWords("public",     10,    107);
    // Object creation and variable declarations.
    SetFWords("new",        -1,    250);
    SetFWords("var",        -1,    439);
    // Reserved words: after every other row, so a word with an earlier row keeps that
    // row's type in its contexts.
    SetFWords("document",   -1,    wtUndefined);
    SetFWords("menu",       -1,    wtUndefined);
    SetFWords("abstract",   -1,    wtUndefined);
    SetFWords("as",         -1,    wtUndefined);
    SetFWords("break",      -1,    wtUndefined);
    SetFWords("case",       -1,    wtUndefined);
    SetFWords("catch",      -1,    wtUndefined);
    SetFWords("checked",    -1,    wtUndefined);
    SetFWords("class",      -1,    wtUndefined);
    SetFWords("const",      -1,    wtUndefined);
    SetFWords("continue",   -1,    wtUndefined);
    SetFWords("default",    -1,    wtUndefined);
    SetFWords("delegate",   -1,    wtUndefined);
    SetFWords("do",         -1,    wtUndefined);
    SetFWords("else",       -1,    wtUndefined);
    SetFWords("enum",       -1,    wtUndefined);
    SetFWords("explicit",   -1,    wtUndefined);
    SetFWords("extern",     -1,    wtUndefined);
    SetFWords("false",      -1,    wtUndefined);
    SetFWords("finally",    -1,    wtUndefined);
    SetFWords("fixed",      -1,    wtUndefined);
    SetFWords("for",        -1,    wtUndefined);
    SetFWords("foreach",    -1,    wtUndefined);
    SetFWords("goto",       -1,    wtUndefined);
    SetFWords("if",         -1,    wtUndefined);
    SetFWords("implicit",   -1,    wtUndefined);
    SetFWords("in",         -1,    wtUndefined);
    SetFWords("interface",  -1,    wtUndefined);
    SetFWords("instanceof", -1,    wtUndefined);
    SetFWords("internal",   -1,    wtUndefined);
    SetFWords("lock",       -1,    wtUndefined);
    SetFWords("null",       -1,    wtUndefined);
    SetFWords("operator",   -1,    wtUndefined);
    SetFWords("out",        -1,    wtUndefined);
    SetFWords("override",   -1,    wtUndefined);
    SetFWords("params",     -1,    wtUndefined);
    SetFWords("partial",    -1,    wtUndefined);
    SetFWords("private",    -1,    wtUndefined);
    SetFWords("protected",  -1,    wtUndefined);
    SetFWords("public",     -1,    wtUndefined);
    SetFWords("readonly",   -1,    wtUndefined);
    SetFWords("ref",        -1,    wtUndefined);
    SetFWords("return",     -1,    wtUndefined);
    SetFWords("sealed",     -1,    wtUndefined);
    SetFWords("sizeof",     -1,    wtUndefined);
    SetFWords("stackalloc", -1,    wtUndefined);
    SetFWords("static",     -1,    wtUndefined);
    SetFWords("struct",     -1,    wtUndefined);
    SetFWords("switch",     -1,    wtUndefined);
    SetFWords("this",       -1,    wtUndefined);
    SetFWords("throw",      -1,    wtUndefined);
    SetFWords("true",       -1,    wtUndefined);
    SetFWords("try",        -1,    wtUndefined);
    SetFWords("typeof",     -1,    wtUndefined);
    SetFWords("unchecked",  -1,    wtUndefined);
    SetFWords("unsafe",     -1,    wtUndefined);
    SetFWords("using",      -1,    wtUndefined);
    SetFWords("value",      -1,    wtUndefined);
    SetFWords("virtual",    -1,    wtUndefined);
    SetFWords("void",       -1,    wtUndefined);
    SetFWords("volatile",   -1,    wtUndefined);
    SetFWords("while",      -1,    wtUndefined);
    SetFWords("yield",      -1,    wtUndefined);

    NumberSeparators = ".";

    // Context rules (offset, neighbour word type, context, new word type): +n looks
    // n words back, -n n words ahead.
    // Declared variables after "var"; a script-level word before ";" or "=" is used.
    SetFContexts(1,  439,               -1,  wtVariableDeclaration);
    SetFContexts(-1, wtStatementEnd,    10,  wtVariableUse);
    SetFContexts(-1, wtAssign,          10,  wtVariableUse);
    // The name after "function" and the words of its parameter list.
    SetFContexts(1,  130,               30,  432);
    SetFContexts(1,  4,                 32,  wtVariableDeclaration);
    SetFContexts(1,  wtComma,           32,  wtVariableDeclaration);
    SetFContexts(-1, wtComma,           32,  wtVariableDeclaration);
    SetFContexts(-1, 5,                 32,  wtVariableDeclaration);
    // The variable of a "catch" header; the word after "const" declares.
    SetFContexts(-1, 252,               313, wtVariableUse);
    SetFContexts(1,  160,               -1,  439);
    // Inside a block: a word before "." is a variable, a word before "(" a call.
    SetFContexts(-1, wtQualifier,       31,  wtVariableIdentifier);
    SetFContexts(-1, wtQualifier,       311, wtVariableIdentifier);
    SetFContexts(-1, wtOpenParenthesis, 31,  kCallTarget);
    SetFContexts(-1, wtOpenParenthesis, 311, kCallTarget);

    // Sections (start word type, end word type, section type, context, language, flag).
    // The script, functions, parameter lists, bodies and nested blocks.
    SetFSections(wtStartOfFile,     wtEndOfFile,        stObject,              10,    "", true);
    SetFSections(130,               147,                stEntry,               30,    "", false);
    SetFSections(4,                 5,                  kParameterListSection, 32,    "", false);
    SetFSections(128,               99021,              14,                    31,    "", true);
    SetFSections(146,               147,                kInheritedSection,     311,   "", true);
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
    // clang-format on

    m_scriptTables = takeTables();
    putTables(std::move(pageTables));
}

TQZLangDef_Web::TableSet TQZLangDef_Web::takeTables() {
    TableSet tables{std::exchange(FBreakWords, {}), std::exchange(FWords, {}),
                    std::exchange(NumberSeparators, {}), std::exchange(FContexts, {}),
                    std::exchange(FSections, {})};
    definitionTablesChanged();
    return tables;
}

void TQZLangDef_Web::putTables(TableSet tables) {
    FBreakWords = std::move(tables.breakWords);
    FWords = std::move(tables.words);
    NumberSeparators = std::move(tables.numberSeparators);
    FContexts = std::move(tables.contexts);
    FSections = std::move(tables.sections);
    definitionTablesChanged();
}
