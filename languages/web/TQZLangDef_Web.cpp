#include "TQZLangDef_Web.h"

#include <platform/Exception.h>
#include <platform/Text.h>

#include <algorithm>
#include <string_view>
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
    // What script mode replaces, for putting it back.
    SavedPageTables = {FBreakWords, FWords, NumberSeparators, FContexts, FSections};
    m_pageOptions = optionBytes();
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

TQZLangDef_Web::OptionBytes TQZLangDef_Web::optionBytes() const {
    return {CaseSensitive,          ReservedByte,           ObjectPerDirectory,
            ObjectNameFromFileName, EntryNameFromFileName,  PackagePerFile,
            NestedObjects,          NoSharedDeclarationType, QualifiedCalls,
            ReservedFlag,           UnknownIdentifierMark,  LoadIncludedFiles,
            ObjectInheritance,      IdentifiersAlwaysCalls, EntryLookupByName};
}

void TQZLangDef_Web::setOptionBytes(const OptionBytes& options) {
    CaseSensitive = options.caseSensitive;
    ReservedByte = options.reservedByte;
    ObjectPerDirectory = options.objectPerDirectory;
    ObjectNameFromFileName = options.objectNameFromFileName;
    EntryNameFromFileName = options.entryNameFromFileName;
    PackagePerFile = options.packagePerFile;
    NestedObjects = options.nestedObjects;
    NoSharedDeclarationType = options.noSharedDeclarationType;
    QualifiedCalls = options.qualifiedCalls;
    ReservedFlag = options.reservedFlag;
    UnknownIdentifierMark = options.unknownIdentifierMark;
    LoadIncludedFiles = options.loadIncludedFiles;
    ObjectInheritance = options.objectInheritance;
    IdentifiersAlwaysCalls = options.identifiersAlwaysCalls;
    EntryLookupByName = options.entryLookupByName;
}

// ---- Scanning ------------------------------------------------------------------

namespace {

constexpr TWordType kTagOpen = 121;
constexpr TWordType kTagClose = 122;
constexpr TWordType kFunction = 130;
constexpr TWordType kDirectiveEnd = 220;
constexpr TWordType kPendingStart = 457;
constexpr TWordType kDirectiveValue = 458; // a directive's "language" or "prefix" value
constexpr TWordType kPassedOver = 99022;
constexpr std::int32_t kNamedIcon = 50;
// Every word outside the functions of an ASP or JSP page belongs to the page's entry.
constexpr std::int32_t kPageEntryID = 1000000;
constexpr std::int32_t kScriptLevelContext = 10;
constexpr std::int32_t kScriptTagContext = 1100;
constexpr std::int32_t kBlockContext = 31;
constexpr std::int32_t kNestedBlockContext = 311;
constexpr std::int32_t kPassedOverContext = 9999;
const char* const kScriptActive = "JAVASCRIPT_ACTIVE";

std::string withoutFolder(const std::string& path) {
    const std::size_t cut = path.find_last_of(":\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool standsAt(const std::string& line, std::size_t index, std::string_view text) {
    return line.compare(index, text.size(), text) == 0;
}

// The value of the type attribute of a script start tag when the newest word is
// the quote that closes it, its words joined ("text/javascript"); else empty.
// HTML names a script's language this way since version 4.
std::string scriptTypeValue(const std::vector<TWordTable>& words) {
    const std::size_t n = words.size();
    if (n < 5 || words[n - 1].Word != "\"")
        return {};
    // A value is a few words of the string: "application", "/", "javascript".
    constexpr std::size_t kLongestValue = 8;
    std::size_t first = n - 1;
    while (first > 1 && n - first <= kLongestValue && words[first - 1].Word != "\"" &&
           words[first - 1].WordType == wtStringDelimiter)
        --first;
    if (first == n - 1 || first < 4 || words[first - 1].Word != "\"" ||
        words[first - 2].Word != "=" || platform::upperCase(words[first - 3].Word) != "TYPE" ||
        words[first - 3].Context != kScriptTagContext)
        return {};
    std::string value;
    for (std::size_t k = first; k < n - 1; ++k)
        value += words[k].Word;
    return value;
}

} // namespace

bool TQZLangDef_Web::inScriptMode() const { return ScriptLanguage == kScriptActive; }

void TQZLangDef_Web::startFileIfNew() {
    if (FileNumber == m_fileNumber)
        return;
    m_fileNumber = FileNumber;
    FObjectTypeCounters.clear();
    FInlineLanguageTags.clear();
    ScriptLanguage.clear();
    RestoreWebParser();
    // InitializeForNewFile opened the file's first section with the tables that were in
    // place then; while nothing is scanned yet it is opened again from the page tables.
    if (Sections.size() == 2 && Words.empty() && Rows.empty()) {
        for (const TSection& row : FSections) {
            if (row.StartWordType != wtStartOfFile)
                continue;
            TSectionLevel& first = Sections.back();
            first.SectionType = row.SectionType;
            first.EndWordType = row.EndWordType;
            first.Context = row.Context;
            first.Name = row.Name;
            first.Flag = row.Flag;
            break;
        }
    }
}

// The page type is the file name's last three characters, upper-cased, with "TML" and
// "HTM" both standing for HTML; the root object is named after the file name up to
// its first ".".
void TQZLangDef_Web::derivePageFromFileName() {
    const std::string tail =
        platform::upperCase(FileName.size() > 3 ? FileName.substr(FileName.size() - 3) : FileName);
    FileObjectType = tail == "TML" || tail == "HTM" ? "HTML" : tail;
    if (Objects.empty())
        return;
    const std::string name = withoutFolder(FileName);
    TObjectTable& root = Objects.front();
    root.ObjectIdentifier = name.substr(0, name.find('.'));
    root.ObjectName = root.ObjectIdentifier;
    root.ObjectType = FileObjectType;
}

// Page type, root name and inline tags at the first break of a file; inline blocks
// of ASP and JSP pages.
bool TQZLangDef_Web::IsWordBreak(const std::string& Line, std::int32_t Pos,
                                 std::int32_t& BreakLength, TWordType& WordType,
                                 std::string& ReplaceChar) {
    try {
        startFileIfNew();
        if (FileObjectType.empty()) {
            derivePageFromFileName();
            if (!Sections.empty() && !Objects.empty())
                Sections.back().ScopeName = Objects.front().ObjectIdentifier;
            if (isServerPage())
                FInlineLanguageTags = {{"<%", ""}};
            if (FileObjectType == "JSP")
                FInlineLanguageTags.push_back({"<jsp:", "JSP"});
        }
        // An inline tag counts only where it can open its block: a tag inside a
        // string or comment opens no section, and the script tables have no inline
        // sections, so its end marker would wait and later close the page's own.
        const auto index = static_cast<std::size_t>(Pos) - 1;
        const bool inLine = Pos >= 1 && index < Line.size();
        if (inLine && Line[index] == '<' && isServerPage() && !InString && !InAltString &&
            !InComment && !inScriptMode() && !standsAt(Line, index, "<%@")) {
            for (const TInlineLanguageTag& row : FInlineLanguageTags) {
                if (row.Tag.empty() || !standsAt(Line, index, row.Tag))
                    continue;
                const std::string language = platform::upperCase(row.Language);
                if (row.Tag == "<%") {
                    if (FileObjectType == "JSP" && standsAt(Line, index, "<%--")) {
                        WordType = kPassedOver;
                    } else {
                        WordType = FileObjectType == "JSP" ? kJspJavaBlock : kAspVbBlock;
                        ReturnMarker = "%>";
                    }
                } else if (FileObjectType == "ASP") {
                    throw platform::Exception("Change to Language " + language +
                                              " not supported");
                } else if (language == "SQL" || language == "C") {
                    WordType = language == "SQL" ? kSqlTagBlock : kCTagBlock;
                    ReturnMarker = ">";
                } else {
                    break; // the base class decides
                }
                BreakLength = static_cast<std::int32_t>(row.Tag.size());
                return true;
            }
        }
        // "%>" is a break word, so the end of a JSP comment would never be one word
        // and its region would swallow the next tag; it is one break here.
        if (inLine && Line[index] == '-' && FileObjectType == "JSP" && !Sections.empty() &&
            Sections.back().Context == kPassedOverContext && standsAt(Line, index, "--%>")) {
            BreakLength = 4;
            WordType = wtUndefined;
            return true;
        }
        // A script's strings know backslash escapes; a page's know none.
        static constexpr LiteralSyntax kScriptLiterals{true, false, false};
        if (inScriptMode() && literalBreakAt(Line, Pos, kScriptLiterals, BreakLength, WordType))
            return true;
        return TQZLanguageDefinitionsInterface::IsWordBreak(Line, Pos, BreakLength, WordType,
                                                            ReplaceChar);
    } catch (...) {
        platform::reraise("TQZLangDef_Web.IsWordBreak");
    }
}

void TQZLangDef_Web::enterScriptMode() {
    putTables(m_scriptTables);
    OptionBytes options = optionBytes();
    options.caseSensitive = true;
    options.noSharedDeclarationType = false;
    options.unknownIdentifierMark = true;
    options.objectInheritance = true;
    options.identifiersAlwaysCalls = false;
    setOptionBytes(options);
    Sections.back().Context = kScriptLevelContext;
    ScriptLanguage = kScriptActive;
}

// Tag objects named when the next tag arrives; the script language remembered; script
// mode entered at the end of a JavaScript script start tag and left at its closing tag.
bool TQZLangDef_Web::GetWordType(const std::string& Word, TWordType& WordType) {
    try {
        startFileIfNew();
        const TWordType incoming = WordType;
        const bool found = TQZLanguageDefinitionsInterface::GetWordType(Word, WordType);

        if (Objects.size() > 1 && found && (WordType == kTagOpen || WordType == kTagClose) &&
            Objects.back().ObjectName.empty()) {
            TObjectTable& tag = Objects.back();
            std::string& path = Sections.back().ScopeName;
            const std::string number = std::to_string(GetObjectTypeCounter(tag.ObjectType));
            tag.ObjectName = path + "." + tag.ObjectType + "_" + number;
            tag.SubObjectParentName = path;
            tag.Icon = kNamedIcon;
            tag.ObjectIdentifier = tag.ObjectType + "_" + number;
            path = tag.ObjectIdentifier;
        }

        // Every script start tag names its own language: one without a language
        // or type attribute is no script, whatever the tag before it named.
        if (found && WordType == kScriptTagOpen)
            ScriptLanguage.clear();
        if (Words.size() >= 3 && Words[Words.size() - 3].WordType == kScriptLanguageValue)
            ScriptLanguage = Words[Words.size() - 3].Word;
        if (incoming == wtStringDelimiter && !inScriptMode()) {
            const std::string type = scriptTypeValue(Words);
            if (!type.empty())
                ScriptLanguage = type;
        }

        if (found && WordType == kScriptStartTagEnd) {
            const std::string language = platform::upperCase(ScriptLanguage);
            if (language == "JAVASCRIPT" || language == "JAVASCRIPT1" ||
                language == "JAVASCRIPT2" || language == "TEXT/JAVASCRIPT" ||
                language == "APPLICATION/JAVASCRIPT")
                enterScriptMode();
        }
        if (!inScriptMode()) {
            if (!ScriptLanguage.empty() && found && WordType == kDirectiveEnd) {
                ScriptLanguage.clear();
                if (Sections.size() >= 2)
                    Sections[Sections.size() - 2].Name = "Web";
            }
            return found;
        }
        if (found && WordType == kScriptTagClose) {
            Sections.back().Context = kScriptTagContext;
            ScriptLanguage.clear();
            RestoreWebParser();
            return found;
        }

        closeEmptyString();
        TWordType again = incoming;
        const bool foundAgain = TQZLanguageDefinitionsInterface::GetWordType(Word, again);
        if (foundAgain)
            WordType = again;
        // A brace ends a script statement.
        const std::size_t count = Words.size();
        if (count >= 3 && Words.back().WordID == kIdentifierStep && !InString && !InComment &&
            (Words[count - 2].Word == "{" || Words[count - 2].Word == "}")) {
            CurrentStatementID = CurrentStatementID / kIdentifierStep * kIdentifierStep +
                                 kIdentifierStep;
            Words.back().StatementID = CurrentStatementID;
        }
        return foundAgain;
    } catch (...) {
        platform::reraise("TQZLangDef_Web.GetWordType");
    }
}

// Anonymous identifiers numbered, tag-library prefixes learnt; in script mode the
// names of assigned functions and the untyped words of a script.
void TQZLangDef_Web::CheckIdentifier(std::int32_t WordIndex) {
    try {
        startFileIfNew();
        TQZLanguageDefinitionsInterface::CheckIdentifier(WordIndex);
        const auto i = static_cast<std::size_t>(WordIndex);

        if (Objects.size() > 1 && Objects.back().ObjectIdentifier.starts_with("@")) {
            TObjectTable& object = Objects.back();
            const std::string number =
                std::to_string(GetObjectTypeCounter(object.ObjectIdentifier));
            object.ObjectName =
                object.SubObjectParentName + "." + number + "_" + object.ObjectIdentifier;
            object.ObjectIdentifier = number + "_" + object.ObjectIdentifier;
            Sections.back().ScopeName = object.ObjectIdentifier;
        }

        if (Words.at(i).WordType == kDirectiveValue) {
            const std::string tag = "<" + Words[i].Word + ":";
            bool known = false;
            for (const TInlineLanguageTag& row : FInlineLanguageTags)
                known = known || row.Tag == tag;
            if (!known)
                FInlineLanguageTags.push_back({tag, Words[i].Word});
        }

        if (!inScriptMode())
            return;

        // A word before the start of the table is absent.
        auto at = [this, i](std::ptrdiff_t offset) -> const TWordTable* {
            const std::ptrdiff_t k = static_cast<std::ptrdiff_t>(i) + offset;
            return k >= 0 && k < static_cast<std::ptrdiff_t>(Words.size())
                       ? &Words[static_cast<std::size_t>(k)]
                       : nullptr;
        };
        auto typeAt = [&at](std::ptrdiff_t offset) {
            const TWordTable* word = at(offset);
            return word ? word->WordType : kNotTyped;
        };

        // An anonymous function assigned to a name takes that name.
        if (Words.size() > 3 && typeAt(-3) == kFunction && at(-4) && at(-4)->Word == "=" &&
            at(-5) && !Entries.empty()) {
            TEntryTable& entry = Entries.back();
            entry.EntryName = at(-5)->Word;
            // Without its object's identifier the entry would be saved nameless.
            if (entry.ObjectIdentifier.empty() && !Objects.empty()) {
                const TObjectTable* owner = &Objects.front();
                for (const TObjectTable& object : Objects) {
                    if (object.ObjectID == entry.ObjectID)
                        owner = &object;
                }
                entry.ObjectIdentifier = owner->ObjectIdentifier;
            }
        }

        TWordTable& w = Words[i];
        if (w.WordType == kNotTyped) {
            if (!IsVariableDeclaredAs(WordIndex).empty()) {
                w.WordType = wtVariableUse;
            } else if (typeAt(1) == wtComma || typeAt(-1) == wtComma) {
                w.WordType = wtVariableUse;
            } else if (w.Context != kBlockContext && w.Context != kNestedBlockContext) {
                w.WordType = wtUndefined;
            } else if (typeAt(-1) == wtOpenParenthesis && typeAt(1) == wtCloseParenthesis) {
                w.WordType = typeAt(-2) == kCallTarget ? wtVariableUse : kPendingStart;
            } else if (typeAt(1) == wtAssign) {
                w.WordType = wtVariableUse;
            } else {
                w.WordType = kCallTarget;
            }
        }
        TQZLanguageDefinitionsInterface::CheckIdentifier(WordIndex);
    } catch (...) {
        platform::reraise("TQZLangDef_Web.CheckIdentifier");
    }
}

// The page entry of ASP and JSP pages; at the end of the file the root object's name
// and type, and page mode for the next file.
void TQZLangDef_Web::OnBeforeSaveToDB(bool FileComplete, bool /*ObjectsComplete*/) {
    try {
        startFileIfNew();
        if (isServerPage() && !Objects.empty()) {
            const std::int32_t root = Objects.front().ObjectID;
            for (TRowTable& row : Rows) {
                if (row.EntryID == 0) {
                    row.ObjectID = root;
                    row.EntryID = kPageEntryID;
                }
            }
            // Before the end of the file the newest three words still wait for their
            // identifier check, which would take an untyped word in an entry for a
            // call; they join the page entry at the next write.
            const std::size_t waiting = FileComplete ? 0 : std::min<std::size_t>(3, Words.size());
            for (std::size_t k = 0; k + waiting < Words.size(); ++k) {
                TWordTable& word = Words[k];
                if (word.EntryID == 0) {
                    word.ObjectID = root;
                    word.EntryID = kPageEntryID;
                }
            }
        }
        if (!FileComplete)
            return;
        if (!Objects.empty() &&
            (Objects.front().ObjectIdentifier.find('.') != std::string::npos ||
             Objects.front().ObjectType.empty()))
            derivePageFromFileName();
        if (isServerPage() && !Objects.empty()) {
            CurrentEntryID = kPageEntryID;
            TEntryTable page;
            page.ObjectID = Objects.front().ObjectID;
            page.EntryID = kPageEntryID;
            page.EntryName = Objects.front().ObjectIdentifier;
            page.ObjectIdentifier = Objects.front().ObjectIdentifier;
            Entries.push_back(std::move(page));
        }
        FObjectTypeCounters.clear();
        ScriptLanguage.clear();
        RestoreWebParser();
    } catch (...) {
        platform::reraise("TQZLangDef_Web.OnBeforeSaveToDB");
    }
}

std::int32_t TQZLangDef_Web::GetObjectTypeCounter(const std::string& Text) {
    for (std::size_t k = FObjectTypeCounters.size(); k > 0; --k) {
        if (FObjectTypeCounters[k - 1].Text == Text)
            return ++FObjectTypeCounters[k - 1].Count;
    }
    FObjectTypeCounters.push_back({Text, 1});
    return 1;
}

void TQZLangDef_Web::RestoreWebParser() {
    FBreakWords.clear();
    FWords.clear();
    FContexts.clear();
    FSections.clear();
    NumberSeparators.clear();
    for (const TBreakWord& row : SavedPageTables.breakWords)
        SetFBreakWords(row.Text, row.WordType);
    FWords = SavedPageTables.words;
    NumberSeparators = SavedPageTables.numberSeparators;
    FContexts = SavedPageTables.contexts;
    FSections = SavedPageTables.sections;
    setOptionBytes(m_pageOptions);
    definitionTablesChanged();
}
