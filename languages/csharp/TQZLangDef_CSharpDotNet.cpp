/*
 * Turns C# sources and Visual Studio project files into typed words, nested sections, objects and
 * packages for the base class that drives the scan. The constructor fills tables of break words,
 * keywords, neighbour rules and sections, which are linked by shared word-type and context
 * numbers: a keyword's type opens a section, and that section's context decides how later words
 * are typed. The overrides then correct what tables alone can't express, first where a word ends,
 * then its type as it is read, then its meaning once its neighbours are known, and last the object
 * names of a finished file. Assignment and "new" flags carry state from word to word, and three of
 * the overrides begin by resetting them when the file number changes.
 */
#include "TQZLangDef_CSharpDotNet.h"

#include <languages/shared/BraceScanSteps.h>

#include <platform/Exception.h>
#include <platform/Text.h>

#include <algorithm>

// Row order matters in the tables below, because the first row that fits wins. A number used as a
// word type in one table must be kept the same in the others and in the constants further down.
TQZLangDef_CSharpDotNet::TQZLangDef_CSharpDotNet(QObject* Owner, const std::string& ProgramFolder)
    : TQZLanguageDefinitionsInterface(Owner, ProgramFolder) {
    LanguageID = 30360;
    LanguageName = "CSharpDotNet";
    // Project files pass through the same tables as sources. Their opening tags lead to contexts
    // 200 and 400, which have their own rows, so the C# rows for contexts such as 5, 10 or 31
    // don't touch them.
    FileExtensions = ".cs;.csproj;";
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
    UnknownIdentifierMark = false;
    LoadIncludedFiles = false;
    ObjectInheritance = true;
    IdentifiersAlwaysCalls = true;
    EntryLookupByName = false;

    // clang-format off
    // Break words (text, word type), tried in order: the first that matches wins.
    // Blanks and line ends; the UTF-8 byte-order mark counts as a blank.
    SetFBreakWords(" ",                    wtBlank);
    SetFBreakWords("\t",                   wtBlank);
    SetFBreakWords("\n",                   wtBlank);
    SetFBreakWords("\r",                   wtBlank);
    SetFBreakWords("\xEF\xBB\xBF",         wtBlank);
    // Comments.
    SetFBreakWords("/*",                   wtCommentOpen);
    SetFBreakWords("*/",                   wtCommentClose);
    SetFBreakWords("//",                   wtLineComment);
    // Strings and characters.
    SetFBreakWords("\"",                   wtStringDelimiter);
    SetFBreakWords("'",                    wtAltStringDelimiter);
    // Commas, parentheses and brackets.
    SetFBreakWords(",",                    wtComma);
    SetFBreakWords("(",                    wtOpenParenthesis);
    SetFBreakWords(")",                    wtCloseParenthesis);
    SetFBreakWords("[",                    wtOpenBracket);
    SetFBreakWords("]",                    wtCloseBracket);
    // Braces, then the project-file tags, taken whole before "<".
    SetFBreakWords("}",                    wtUndefined);
    SetFBreakWords("{",                    wtUndefined);
    SetFBreakWords("<VisualStudioProject", wtUndefined);
    SetFBreakWords("<PropertyGroup",       wtUndefined);
    SetFBreakWords("<OutputType",          wtUndefined);
    SetFBreakWords("<AssemblyName",        wtUndefined);
    // Operators: every longer text before the shorter ones it begins with.
    SetFBreakWords("==",                   wtCompare);
    SetFBreakWords("!=",                   wtCompare);
    SetFBreakWords(">=",                   wtCompare);
    SetFBreakWords("<=",                   wtCompare);
    SetFBreakWords("||",                   wtComputation);
    SetFBreakWords("&&",                   wtComputation);
    SetFBreakWords("<<",                   wtUndefined);
    // Within type arguments IsWordBreak steps in before this row and cuts ">>" into single ">"
    // words.
    SetFBreakWords(">>",                   wtUndefined);
    SetFBreakWords("^",                    wtComputation);
    SetFBreakWords("!",                    wtComputation);
    SetFBreakWords("=",                    wtAssign);
    SetFBreakWords("+=",                   wtAssign);
    SetFBreakWords(">",                    wtCompare);
    SetFBreakWords("<",                    wtCompare);
    SetFBreakWords("++",                   wtComputation);
    SetFBreakWords("+",                    wtComputation);
    SetFBreakWords("--",                   wtComputation);
    SetFBreakWords("-",                    wtComputation);
    SetFBreakWords("/",                    wtComputation);
    SetFBreakWords("**",                   wtUndefined);
    SetFBreakWords("*",                    wtComputation);
    SetFBreakWords("|",                    wtUndefined);
    SetFBreakWords("&",                    wtComputation);
    SetFBreakWords("?",                    wtUndefined);
    SetFBreakWords("%",                    wtUndefined);
    // Member qualifier.
    SetFBreakWords(".",                    wtQualifier);
    // Backslashes.
    SetFBreakWords("\\\\",                 wtUndefined);
    SetFBreakWords("\\",                   wtUndefined);
    // Region marks are line comments, taken whole before "#".
    SetFBreakWords("#endregion",           wtLineComment);
    SetFBreakWords("#region",              wtLineComment);
    // Other punctuation: "::" before ":".
    SetFBreakWords("#",                    wtUndefined);
    SetFBreakWords("::",                   wtUndefined);
    SetFBreakWords(":",                    wtUndefined);
    // Statement end.
    SetFBreakWords(";",                    wtStatementEnd);

    // Keywords (text, context, word type): the first row whose context applies wins;
    // a context below -1 applies inside a string in context -n.
    // "using" directives; "." joins the parts of a dotted name.
    SetFWords("using",                0,     142);
    SetFWords("using",                5,     142);
    SetFWords(".",                    3,     kJoiner);
    SetFWords(".",                    5,     kJoiner);
    // Context -205 is a string inside the Settings section, so the parts of AssemblyName =
    // "My.Tools" are joined there as they are in a namespace name.
    SetFWords(".",                    -205,  kJoiner);
    SetFWords(".",                    400,   kJoiner);
    // Lines beginning with "#" are passed over.
    SetFWords("#",                    0,     99022);
    SetFWords("#",                    10,    99022);
    // Attributes in square brackets.
    SetFWords("[",                    0,     99024);
    SetFWords("[",                    5,     99024);
    SetFWords("[",                    10,    99024);
    // Parentheses would otherwise keep their break type wtOpenParenthesis, which starts a section
    // of its own. Untyped, they let [Obsolete("x")] run on to its "]", the word that ends the
    // attribute region.
    SetFWords("(",                    9999,  wtUndefined);
    SetFWords(")",                    9999,  wtUndefined);
    SetFWords("]",                    9999,  99025);
    // Namespaces.
    SetFWords("namespace",            0,     102);
    SetFWords("}",                    5,     103);
    // Type arguments in angle brackets.
    SetFWords("<",                    0,     99026);
    SetFWords("<",                    5,     99026);
    SetFWords("<",                    10,    99026);
    // As in attributes, these marks are made neutral so that they open nothing: in "List<int[]>"
    // the brackets pass by and ">" ends the region.
    SetFWords("(",                    99999, wtUndefined);
    SetFWords(")",                    99999, wtUndefined);
    SetFWords("[",                    99999, wtUndefined);
    SetFWords("]",                    99999, wtUndefined);
    SetFWords(">",                    99999, 99027);
    // Interfaces, classes, structs and enums, and inheritance lists.
    SetFWords("interface",            0,     119);
    SetFWords("interface",            5,     119);
    SetFWords("interface",            10,    119);
    SetFWords("{",                    12,    wtUndefined);
    SetFWords("}",                    12,    112);
    SetFWords("}",                    10,    112);
    // Classes, structs and enums share one type here. GetWordType changes it to 121 when the
    // declaration stands inside another object, and CheckIdentifier later reads the keyword itself
    // to tell struct and enum apart.
    SetFWords("class",                0,     111);
    SetFWords("class",                5,     111);
    SetFWords("class",                10,    111);
    SetFWords("struct",               0,     111);
    SetFWords("struct",               5,     111);
    SetFWords("struct",               10,    111);
    SetFWords("enum",                 0,     111);
    SetFWords("enum",                 5,     111);
    SetFWords("enum",                 10,    111);
    // Starts the inheritance list, whose section ends with the line. When the opening brace stands
    // on the same line, GetWordType has the list ended at that brace.
    SetFWords(":",                    10,    113);
    SetFWords("{",                    13,    109);
    // Members: modifiers that open nothing, method headers, properties and their accessors.
    SetFWords("void",                 0,     wtUndefined);
    SetFWords("void",                 5,     wtUndefined);
    SetFWords("void",                 10,    wtUndefined);
    SetFWords("override",             0,     wtUndefined);
    SetFWords("override",             5,     wtUndefined);
    SetFWords("override",             10,    wtUndefined);
    SetFWords("static",               0,     wtUndefined);
    SetFWords("static",               5,     wtUndefined);
    SetFWords("static",               10,    wtUndefined);
    // At these levels a parenthesis is taken as the start of a method header. GetWordType takes
    // that back inside an assignment, as in the field "int n = Count(1);".
    SetFWords("(",                    0,     130);
    SetFWords("(",                    5,     130);
    SetFWords("(",                    10,    130);
    // Opens a property with context 40. In "int Size { get { return n; } }" the first brace is
    // type 137, the one after "get" is 146 and opens a block of context 311, the next "}" is 147
    // and closes that block, and the last is 253 and closes the property.
    SetFWords("{",                    10,    137);
    SetFWords("get",                  40,    wtUndefined);
    SetFWords("set",                  40,    wtUndefined);
    SetFWords("{",                    40,    146);
    SetFWords("{",                    31,    146);
    SetFWords("{",                    311,   146);
    SetFWords("}",                    40,    253);
    // Parameter lists and method bodies.
    SetFWords(")",                    32,    5);
    SetFWords("[",                    32,    442);
    SetFWords("]",                    32,    442);
    // In the header context a ";" gets its own type instead of wtStatementEnd, as after "abstract
    // void Run();", while a "{" becomes type 128 and opens the body.
    SetFWords(";",                    30,    99016);
    SetFWords("{",                    30,    128);
    // Here lies the difference between contexts 311 and 31: in 311 a "}" closes an inner block, in
    // 31 it belongs to the method body itself. Statement keywords can occur in both, which is why
    // they have a row for each.
    SetFWords("}",                    311,   147);
    SetFWords("}",                    31,    99020);
    // Statements inside a method; "const" also at file, namespace and class level.
    SetFWords("base",                 31,    168);
    SetFWords("base",                 311,   168);
    // Opens a header section of context 313 that ends at ")". GetWordType removes the section
    // again when no parenthesis follows.
    SetFWords("catch",                31,    251);
    SetFWords("catch",                311,   251);
    SetFWords("case",                 31,    wtWhen);
    SetFWords("case",                 311,   wtWhen);
    // The type matters to a neighbour rule that takes the word after "const" as the type of a
    // declaration, whatever the context.
    SetFWords("const",                31,    160);
    SetFWords("const",                311,   160);
    SetFWords("const",                0,     160);
    SetFWords("const",                5,     160);
    SetFWords("const",                10,    160);
    SetFWords("else",                 31,    wtElse);
    SetFWords("else",                 311,   wtElse);
    SetFWords("finally",              31,    wtUndefined);
    SetFWords("finally",              311,   wtUndefined);
    SetFWords("throw",                31,    wtUndefined);
    SetFWords("throw",                311,   wtUndefined);
    SetFWords("try",                  31,    wtUndefined);
    SetFWords("try",                  311,   wtUndefined);
    SetFWords("if",                   31,    wtIf);
    SetFWords("if",                   311,   wtIf);
    SetFWords("is",                   31,    wtCompare);
    SetFWords("is",                   311,   wtCompare);
    SetFWords("return",               31,    181);
    SetFWords("return",               311,   181);
    // The section this opens lasts until the "{" of the switch block, which then opens a block of
    // its own.
    SetFWords("switch",               31,    wtDecide);
    SetFWords("switch",               311,   wtDecide);
    SetFWords("this",                 31,    167);
    SetFWords("this",                 311,   167);
    SetFWords("while",                31,    wtLoop);
    SetFWords("while",                311,   wtLoop);
    SetFWords("foreach",              31,    wtLoop);
    SetFWords("foreach",              311,   wtLoop);
    SetFWords("do",                   31,    wtLoop);
    SetFWords("do",                   311,   wtLoop);
    SetFWords("for",                  31,    wtForLoop);
    SetFWords("for",                  311,   wtForLoop);
    // Headers of "for" and "catch".
    SetFWords("(",                    312,   wtUndefined);
    // The semicolons in a "for" header separate its parts. Left as wtStatementEnd they would count
    // as ends of statements.
    SetFWords(";",                    312,   wtUndefined);
    SetFWords(")",                    312,   252);
    SetFWords(")",                    313,   252);
    SetFWords("(",                    313,   wtUndefined);
    // Literal values.
    SetFWords("null",                 -1,    wtHardcodedValue);
    SetFWords("true",                 -1,    wtHardcodedValue);
    SetFWords("false",                -1,    wtHardcodedValue);
    // Project-file roots of both layouts.
    SetFWords("<VisualStudioProject", 0,     2001);
    SetFWords("<PropertyGroup",       0,     2013);
    // The older layout: Settings with output type and assembly name, the Files list.
    SetFWords("Settings",             200,   2008);
    SetFWords("OutputType",           205,   2006);
    SetFWords("AssemblyName",         205,   2005);
    SetFWords("Settings",             205,   2009);
    SetFWords("<",                    200,   wtUndefined);
    SetFWords(">",                    200,   wtUndefined);
    // The section opened here lasts to the end of the file, and each RelPath within it opens a
    // shorter one of context 220 for the rest of its line.
    SetFWords("Files",                200,   2003);
    SetFWords("RelPath",              210,   2010);
    // Extensions in a listed file name: only "cs" names a source file.
    SetFWords("cs",                   -220,  2007);
    SetFWords("aspx",                 -220,  wtUndefined);
    SetFWords("asax",                 -220,  wtUndefined);
    SetFWords("ascx",                 -220,  wtUndefined);
    SetFWords("asmx",                 -220,  wtUndefined);
    SetFWords("AssemblyInfo",         -220,  wtUndefined);
    // The newer layout: property group, listed files and the files they depend on.
    SetFWords("<OutputType",          400,   2011);
    SetFWords("<AssemblyName",        400,   2012);
    // Shares type 2010 with RelPath of the older layout, so listed files of both layouts are read
    // in context 220 by the same rows.
    SetFWords("Compile",              400,   2010);
    SetFWords("DependentUpon",        400,   2014);
    SetFWords("xaml",                 220,   kMarkupFileKind);
    SetFWords("Master",               410,   kMarkupFileKind);
    // Access modifiers open a section to the line end.
    SetFWords("internal",             0,     105);
    SetFWords("internal",             5,     105);
    SetFWords("internal",             10,    105);
    SetFWords("private",              0,     105);
    SetFWords("private",              5,     105);
    SetFWords("private",              10,    105);
    SetFWords("protected",            0,     106);
    SetFWords("protected",            5,     106);
    SetFWords("protected",            10,    106);
    SetFWords("public",               0,     107);
    SetFWords("public",               5,     107);
    SetFWords("public",               10,    107);
    // Object creation.
    SetFWords("new",                  -1,    250);
    // Reserved words: after every other row, so a word with an earlier row keeps that
    // row's type in its contexts.
    SetFWords("abstract",             -1,    wtUndefined);
    SetFWords("as",                   -1,    wtUndefined);
    SetFWords("break",                -1,    wtUndefined);
    SetFWords("case",                 -1,    wtUndefined);
    SetFWords("catch",                -1,    wtUndefined);
    SetFWords("checked",              -1,    wtUndefined);
    SetFWords("class",                -1,    wtUndefined);
    SetFWords("const",                -1,    wtUndefined);
    SetFWords("continue",             -1,    wtUndefined);
    SetFWords("default",              -1,    wtUndefined);
    SetFWords("delegate",             -1,    wtUndefined);
    SetFWords("do",                   -1,    wtUndefined);
    SetFWords("else",                 -1,    wtUndefined);
    SetFWords("enum",                 -1,    wtUndefined);
    SetFWords("explicit",             -1,    wtUndefined);
    SetFWords("extern",               -1,    wtUndefined);
    SetFWords("false",                -1,    wtUndefined);
    SetFWords("finally",              -1,    wtUndefined);
    SetFWords("fixed",                -1,    wtUndefined);
    SetFWords("for",                  -1,    wtUndefined);
    SetFWords("foreach",              -1,    wtUndefined);
    SetFWords("global",               -1,    wtUndefined);
    SetFWords("goto",                 -1,    wtUndefined);
    SetFWords("if",                   -1,    wtUndefined);
    SetFWords("implicit",             -1,    wtUndefined);
    SetFWords("in",                   -1,    wtUndefined);
    SetFWords("interface",            -1,    wtUndefined);
    SetFWords("internal",             -1,    wtUndefined);
    SetFWords("is",                   -1,    wtUndefined);
    SetFWords("lock",                 -1,    wtUndefined);
    SetFWords("namespace",            -1,    wtUndefined);
    SetFWords("null",                 -1,    wtUndefined);
    SetFWords("operator",             -1,    wtUndefined);
    SetFWords("out",                  -1,    wtUndefined);
    SetFWords("override",             -1,    wtUndefined);
    SetFWords("params",               -1,    wtUndefined);
    SetFWords("partial",              -1,    wtUndefined);
    SetFWords("private",              -1,    wtUndefined);
    SetFWords("protected",            -1,    wtUndefined);
    SetFWords("public",               -1,    wtUndefined);
    SetFWords("readonly",             -1,    wtUndefined);
    SetFWords("ref",                  -1,    wtUndefined);
    SetFWords("return",               -1,    wtUndefined);
    SetFWords("sealed",               -1,    wtUndefined);
    SetFWords("sizeof",               -1,    wtUndefined);
    SetFWords("stackalloc",           -1,    wtUndefined);
    SetFWords("static",               -1,    wtUndefined);
    SetFWords("struct",               -1,    wtUndefined);
    SetFWords("switch",               -1,    wtUndefined);
    SetFWords("this",                 -1,    wtUndefined);
    SetFWords("throw",                -1,    wtUndefined);
    SetFWords("true",                 -1,    wtUndefined);
    SetFWords("try",                  -1,    wtUndefined);
    SetFWords("typeof",               -1,    wtUndefined);
    SetFWords("unchecked",            -1,    wtUndefined);
    SetFWords("unsafe",               -1,    wtUndefined);
    SetFWords("using",                -1,    wtUndefined);
    SetFWords("value",                -1,    wtUndefined);
    SetFWords("virtual",              -1,    wtUndefined);
    SetFWords("void",                 -1,    wtUndefined);
    SetFWords("volatile",             -1,    wtUndefined);
    SetFWords("while",                -1,    wtUndefined);
    SetFWords("yield",                -1,    wtUndefined);

    NumberSeparators = ".";

    // Context rules (offset, neighbour word type, context, new word type): +n looks
    // n words back, -n n words ahead.
    // Names of "using" directives and namespaces.
    SetFContexts(1,  142,               3,    wtIncludeName);
    SetFContexts(1,  102,               5,    405);
    // Names of objects and of their base types.
    SetFContexts(1,  111,               10,   408);
    SetFContexts(1,  121,               10,   423);
    // Covers the first base and, with the next row, the parts after a qualifier. C# requires a
    // base class to stand before the interfaces, so the names after a comma have no rule here.
    SetFContexts(1,  113,               11,   kBaseTypeName);
    SetFContexts(1,  wtQualifier,       11,   kBaseTypeName);
    // Declarations at file, namespace and class level: the name, then its type.
    SetFContexts(-1, wtStatementEnd,    0,    wtVariableDeclaration);
    SetFContexts(-1, wtStatementEnd,    5,    wtVariableDeclaration);
    SetFContexts(-1, wtStatementEnd,    10,   wtVariableDeclaration);
    SetFContexts(-1, wtAssign,          0,    wtVariableDeclaration);
    SetFContexts(-1, wtAssign,          5,    wtVariableDeclaration);
    SetFContexts(-1, wtAssign,          10,   wtVariableDeclaration);
    SetFContexts(-2, wtStatementEnd,    0,    439);
    SetFContexts(-2, wtStatementEnd,    5,    439);
    SetFContexts(-2, wtStatementEnd,    10,   439);
    SetFContexts(-2, wtAssign,          0,    439);
    SetFContexts(-2, wtAssign,          5,    439);
    SetFContexts(-2, wtAssign,          10,   439);
    // Method and property names, and their result types.
    SetFContexts(-1, 130,               0,    432);
    SetFContexts(-1, 130,               5,    432);
    SetFContexts(-1, 130,               10,   432);
    SetFContexts(-1, 137,               10,   432);
    SetFContexts(-2, 130,               0,    436);
    SetFContexts(-2, 130,               5,    436);
    SetFContexts(-2, 130,               10,   436);
    SetFContexts(-2, 137,               10,   436);
    // Parameters: type, then name.
    SetFContexts(1,  130,               32,   439);
    SetFContexts(1,  wtComma,           32,   439);
    SetFContexts(-1, wtComma,           32,   wtVariableDeclaration);
    SetFContexts(-1, 5,                 32,   wtVariableDeclaration);
    // Local declarations, also in "for" and "catch" headers and after "const".
    SetFContexts(1,  439,               31,   wtVariableDeclaration);
    SetFContexts(1,  439,               311,  wtVariableDeclaration);
    SetFContexts(1,  439,               312,  wtVariableDeclaration);
    SetFContexts(-1, 252,               313,  wtVariableDeclaration);
    // In "for (int i = 0; ...)" the word "int" is two places after "for" and becomes the type. The
    // rule for words after type 439 in context 312 then makes "i" the variable.
    SetFContexts(2,  wtForLoop,         312,  439);
    // Works together with the rule for type 252 in context 313: in "catch (IOException ex)" the
    // exception type is two words after "catch", and "ex" stands right before the closing
    // parenthesis.
    SetFContexts(2,  251,               313,  439);
    SetFContexts(1,  160,               -1,   439);
    // Inside a block: a word before "." is a variable, a word before "(" a call.
    SetFContexts(-1, wtQualifier,       31,   wtVariableIdentifier);
    SetFContexts(-1, wtQualifier,       311,  wtVariableIdentifier);
    SetFContexts(-1, wtOpenParenthesis, 31,   kCallTarget);
    SetFContexts(-1, wtOpenParenthesis, 311,  kCallTarget);
    // Project files: output type, assembly name and member files.
    SetFContexts(3,  2006,              -205, 3002);
    SetFContexts(3,  2005,              -205, 3001);
    SetFContexts(-2, 2007,              -220, 3003);
    // Here the value is two places on, because "<OutputType" is a single break word and just ">"
    // stands between it and the value.
    SetFContexts(2,  2011,              400,  3002);
    SetFContexts(2,  2012,              400,  3001);
    // The name stands two words before the extension, so in "Site.Master" it is "Site" that
    // becomes the member.
    SetFContexts(-2, kMarkupFileKind,   220,  3003);
    SetFContexts(-2, kMarkupFileKind,   410,  3003);

    // Sections (start word type, end word type, section type, context, language, flag).
    // "using" directives, namespaces, objects and inheritance lists, interfaces.
    SetFSections(142,               wtStatementEnd,     4,                     3,     "", true);
    SetFSections(102,               103,                34,                    5,     "", true);
    SetFSections(111,               112,                stObject,              10,    "", true);
    SetFSections(113,               99006,              3,                     11,    "", false);
    SetFSections(119,               112,                3,                     12,    "", false);
    SetFSections(121,               112,                stObject,              10,    "", true);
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
    // Project files: the older layout with its Settings, Files and listed files, the newer one.
    SetFSections(2001,              wtEndOfFile,        101,                   200,   "", false);
    SetFSections(2008,              2009,               102,                   205,   "", false);
    SetFSections(2003,              wtEndOfFile,        102,                   210,   "", false);
    SetFSections(2010,              99006,              102,                   220,   "", false);
    SetFSections(2013,              wtEndOfFile,        101,                   400,   "", false);
    SetFSections(2014,              99006,              101,                   410,   "", false);

    // Object icons (base class, object-type prefix, icon).
    // Forms and pages are user interface (16), enums enumerations (41), the rest code (18).
    SetFObjectIcons("Form", "",     16);
    SetFObjectIcons("Page", "",     16);
    SetFObjectIcons("",     "enum", 41);
    SetFObjectIcons("",     "",     18);
    // clang-format on
}

// ---- Scanning rules -------------------------------------------------------------

namespace {

// These constants repeat numbers from the constructor's tables. Changing one without its row
// breaks the link silently, since nothing compares the two.
constexpr TWordType kNamespaceLevelName = 408; // a top-level object's name
constexpr TWordType kNestedObject = 121;       // "class", "struct", "enum" inside an object
constexpr TWordType kObjectKeyword = 111;      // "class", "struct", "enum"
constexpr TWordType kNestedObjectName = 423;
using shared::kDeclarationType;
using shared::kMethodOpen;
using shared::kNew;
using shared::kPropertyOpen;
constexpr TWordType kCatch = 251;
constexpr TWordType kAttributeEnd = shared::kBracketsEnd;
constexpr TWordType kListedFileExtension = 2007; // "cs" of a listed file
constexpr TWordType kPackageMember = 3003;
using shared::kTypeArgumentsContext;
// The context of the section that type 2010 opens for one listed file. In it IsWordBreak keeps
// blanks inside a name.
constexpr std::int32_t kListedFileContext = 220;
// The sections of both layouts of a project file.
constexpr TSectionType kProjectSection = 101;
constexpr TSectionType kProjectListSection = 102;
using shared::isBodyContext;

// The file name without its folder.
std::string withoutFolder(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

} // namespace

// Clears the state kept between words when another file begins. If a file ended in the middle of a
// statement, a leftover InAssignment would otherwise make the first method header of the next file
// look like part of an assignment.
void TQZLangDef_CSharpDotNet::startFileIfNew() {
    // Within one file the state must survive, since the callers run this at each call.
    if (m_fileNumber == FileNumber)
        return;
    m_fileNumber = FileNumber;
    InAssignment = false;
    AfterNew = false;
    m_checked.clear();
}

// Decides whether a break word begins at Pos, which counts from 1. Literals come first, then the
// characters that stay inside a word, then the split of ">>", and the base's break-word table
// decides what remains. On a break, BreakLength and WordType describe it.
bool TQZLangDef_CSharpDotNet::IsWordBreak(const std::string& Line, std::int32_t Pos,
                                          std::int32_t& BreakLength, TWordType& WordType,
                                          std::string& ReplaceChar) {
    // Backslash escapes in strings and characters, and verbatim strings; a
    // project file knows neither.
    static constexpr LiteralSyntax kLiterals{true, true, false};
    // The section of the newest word tells the kind of file. With C# escapes switched on, the
    // closing quote of a project path such as "bin\" would count as escaped and the string would
    // run on. Before the first word there is no section yet, and the C# rules apply.
    if ((Words.empty() || (Words.back().SectionType != kProjectSection &&
                           Words.back().SectionType != kProjectListSection)) &&
        literalBreakAt(Line, Pos, kLiterals, BreakLength, WordType))
        return true;
    // The range test protects the character access below, which takes one off Pos to get the
    // index.
    if ((InString || InAltString) && !Words.empty() && Pos >= 1 &&
        static_cast<std::size_t>(Pos) <= Line.size()) {
        const char c = Line[static_cast<std::size_t>(Pos) - 1];
        // A hyphen inside a string, and a blank inside a file name of a project
        // file, stay inside the word; the base still gives the character's
        // replacement.
        if (c == '-' || (c == ' ' && Words.back().Context == kListedFileContext)) {
            // Called for the replacement character it may set, while its answer is dropped. A
            // listed "My Form.cs" thus keeps "My Form" as one word, and the rule that looks two
            // words before the extension finds the whole name.
            TQZLanguageDefinitionsInterface::IsWordBreak(Line, Pos, BreakLength, WordType,
                                                         ReplaceChar);
            return false;
        }
    }
    // Nested type arguments end in ">>", which would be one break word: inside
    // type arguments it is taken as single ">", so that the first closes them
    // instead of leaving the rest of the file inside.
    if (!InString && !InAltString && !InComment && !Sections.empty() &&
        Sections.back().Context == kTypeArgumentsContext && Pos >= 1 &&
        Line.compare(static_cast<std::size_t>(Pos) - 1, 2, ">>") == 0) {
        // For "List<List<int>> x" this reports the first ">" alone, with length 1, and the second
        // is then examined as a word of its own. The text comparison needs a Pos no greater than
        // the line length plus one, because std::string::compare throws beyond that.
        BreakLength = 1;
        WordType = wtCompare;
        return true;
    }
    return TQZLanguageDefinitionsInterface::IsWordBreak(Line, Pos, BreakLength, WordType,
                                                        ReplaceChar);
}

// Types the word just read, which is already the last entry of Words. Steps that must affect the
// table lookup come before the base call, and corrections to its result come after it. WordType
// brings in the type from the word break and takes out the final one.
bool TQZLangDef_CSharpDotNet::GetWordType(const std::string& Word, TWordType& WordType) {
    try {
        startFileIfNew();
        // Must be read before the base call overwrites WordType. It keeps a ";" or "=" that is
        // text in a string from ending or starting an assignment further down.
        const bool stringWord = WordType == wtStringDelimiter;
        // Has to come before the lookup: with "class A : B {" on one line the brace would
        // otherwise still be looked up in the inheritance context, which has no row for it.
        shared::endInheritanceListAtBrace(*this, stringWord);
        if (Words.size() >= 2) {
            const TWordTable& newest = Words.back();
            // Taken by reference because its type may change below. A prefix counts only when it
            // touches the quote in the same row: an "@" at position 8 has length 1, so the quote
            // must be at position 9.
            TWordTable& before = Words[Words.size() - 2];
            // The section opened by "catch" ends at a ")", and in "catch { ... }" the statements
            // would be read in the header's context 313 until one turned up. The size test keeps
            // the outermost section in place.
            if (before.WordType == kCatch && newest.Word != "(") {
                // A catch without a parenthesised filter opens no catch header.
                if (Sections.size() > 1)
                    Sections.pop_back();
            } else {
                closeEmptyString();
            }
            // The "@" and "$" right before a string's first quote make it verbatim
            // or interpolated: they are words of the literal, and call nothing.
            if (stringWord && newest.Word == "\"" && before.WordType != wtStringDelimiter &&
                !before.Word.empty() && before.Word.find_first_not_of("@$") == std::string::npos &&
                before.SequentialRowID == newest.SequentialRowID &&
                before.SequentialPosID + static_cast<std::int32_t>(before.Word.size()) ==
                    newest.SequentialPosID)
                before.WordType = wtStringDelimiter;
        }
        const bool found = TQZLanguageDefinitionsInterface::GetWordType(Word, WordType);
        // The corrections below look two words back, so the first two words keep what the base
        // gave them.
        if (Words.size() < 3)
            return found;
        const std::size_t n = Words.size() - 1;
        // The references are taken after the base call, so they hold even if it changed the list.
        // Nothing may be added to Words while they are in use.
        TWordTable& newest = Words[n];
        TWordTable& before = Words[n - 1];
        TWordTable& twoBefore = Words[n - 2];
        // When the tables had no answer, the type stored with the word stands in, so an operator
        // such as "=" is still recognised by its break type.
        const TWordType newestType = found ? WordType : newest.WordType;
        auto setNewest = [&](TWordType type) {
            WordType = type;
            newest.WordType = type;
        };

        // Context 10 alone doesn't prove nesting, because an access modifier at file level opens a
        // section with the same context. The open sections are therefore searched for an object.
        if (found && WordType == kObjectKeyword &&
            shared::insideObject(Sections, Sections.size())) {
            WordType = kNestedObject;
            // The nested name is built on the object the declaration stands in,
            // which a sibling declared before it is not.
            Sections.back().ScopeName = shared::objectIdentifierOf(*this, CurrentObjectID);
        }

        // The delegate creation below looks at the flag as it stood before this
        // word: the ";" that ends "new XEventHandler(Handler);" clears it.
        const bool afterNewBefore = AfterNew;
        // A ";" ends both an assignment and an object creation. In "x = new A(1);" the "=" sets
        // InAssignment, the word after "new" sets AfterNew, and the ";" clears both. The end of an
        // attribute also clears InAssignment, since the "=" in "[A(B = true)]" has no ";" to
        // follow it.
        const bool semicolon = !stringWord && newest.Word == ";";
        if (semicolon)
            InAssignment = false;
        else if (!stringWord && newestType == wtAssign)
            InAssignment = true;
        else if (found && WordType == kAttributeEnd)
            InAssignment = false;
        if (semicolon)
            AfterNew = false;
        else if (before.WordType == kNew)
            AfterNew = true;

        // Must follow the update above, so that it sees the flag as the current "=" or ";" has
        // left it.
        shared::markDeclarationTypes(*this, found, newestType, InAssignment);

        // In the field "int n = Count(1);" the table takes "(" for a method header. Inside an
        // assignment it is an ordinary parenthesis, and without this step "Count" would be
        // recorded as a method.
        if (found && WordType == kMethodOpen && InAssignment)
            WordType = wtOpenParenthesis;
        // The brace in "class A {" is read in context 10, where the table would have it open a
        // property.
        if (found && WordType == kPropertyOpen && shared::opensObjectBody(*this, InAssignment))
            WordType = wtUndefined; // the brace of a class or interface body
        shared::nameEntryBeforeOpen(*this);

        // A member name after a qualifier is no keyword.
        if (isBodyContext(newest.Context) && before.WordType == wtQualifier &&
            twoBefore.WordType != kDeclarationType)
            WordType = kNotTyped;

        // Uses AfterNew as just updated, in contrast to the delegate test that follows, which
        // needs the earlier value.
        shared::markConstructorCall(*this, AfterNew, stringWord);
        // The handler named in a delegate creation is no call.
        if (afterNewBefore && Words.size() > 5 && Words[n - 4].Word.ends_with("EventHandler") &&
            Words[n - 3].Word == "(") {
            // In "new XEventHandler(this.Handler)" the test fits earlier, while "Handler" itself
            // is the newest word and "this" is two back, so the newest word is the one to untype.
            if (twoBefore.Word == "this")
                setNewest(wtUndefined);
            else
                twoBefore.WordType = wtUndefined;
        }

        // A statement that ends at a brace has no ";" of its own to clear the flags, and they
        // would carry over into whatever comes next.
        if (shared::braceEndsStatement(*this)) {
            InAssignment = false;
            AfterNew = false;
        }

        // The page, not its code-behind file, is the package member.
        if (found && WordType == kListedFileExtension && n >= 4) {
            // For "Default.aspx.cs" the words back from "cs" are ".", "aspx", "." and "Default".
            // The neighbour rule would pick "aspx", two words back, as the member. Moving the
            // extension type onto "aspx" and the member type onto "Default", four back, corrects
            // that.
            const std::string kind = platform::upperCase(twoBefore.Word);
            if (kind == "ASPX" || kind == "ASAX" || kind == "ASCX" || kind == "ASMX") {
                WordType = wtUndefined;
                twoBefore.WordType = kListedFileExtension;
                Words[n - 4].WordType = kPackageMember;
                // The member is a word the scan has already passed, so its index is handed over
                // explicitly.
                CheckUpdates(static_cast<std::int32_t>(n - 4));
            }
        }
        // Still the base's answer: a correction can change WordType without turning a false into
        // true.
        return found;
    } catch (...) {
        platform::reraise("TQZLangDef_CSharpDotNet.GetWordType");
    }
}

// Settles the meaning of one word using the words on both sides, so up to two words after it must
// have been read for a full answer. The first branch that fits wins, then the base does its own
// check, and two last corrections follow.
void TQZLangDef_CSharpDotNet::CheckIdentifier(std::int32_t WordIndex) {
    try {
        startFileIfNew();
        const auto i = static_cast<std::size_t>(WordIndex);
        // Called just for its range check. A negative index becomes a huge unsigned number in the
        // cast and ends in the same exception as one past the end.
        Words.at(i);
        // The helpers take signed positions, because the tests below look as far as six words back
        // and can reach before the first word.
        auto typeAt = [this](std::ptrdiff_t k) { return shared::typeAt(Words, k); };
        auto textAt = [this](std::ptrdiff_t k) { return shared::textAt(Words, k); };
        const auto at = static_cast<std::ptrdiff_t>(i);

        shared::nameIndexer(*this);

        TWordTable& w = Words[i];
        // A copy of the type as it was on entry, so the later branches don't depend on changes
        // made along the way.
        const TWordType t = w.WordType;
        // The call is test and action in one: when it returns true the word has been dealt with,
        // and the branches below are skipped.
        if (shared::checkTypeName(*this, i, kBaseTypeName, m_checked)) {
            // a base, result or declared type
        } else if (t == kNamespaceLevelName || t == kNestedObjectName) {
            const std::string keyword = textAt(at - 1);
            if ((keyword == "struct" || keyword == "enum") && !Objects.empty()) {
                // The newest object is taken to be the one this name belongs to. The type "class"
                // isn't set here: objects left without a type get it in OnBeforeSaveToDB.
                Objects.back().ObjectType = keyword;
                if (t == kNestedObjectName)
                    Objects.back().Icon = 41;
            }
        } else if (typeAt(at - 1) == kMarkupFileKind) {
            // A markup file and the code file that depends on it are one member.
            if (!Packages.empty()) {
                const std::string& name = Packages.back().FileName;
                // The range stops before the last package, which would otherwise be found equal to
                // itself.
                const bool earlier =
                    std::any_of(Packages.begin(), Packages.end() - 1,
                                [&name](const TPackageTable& p) { return p.FileName == name; });
                if (earlier) {
                    if (Packages.size() > 1)
                        Packages.pop_back();
                    else
                        Packages.back().FileName.clear();
                }
            }
        } else if (t == kListedFileExtension) {
            // The file name is extended in place below, so a second pass over the same word would
            // put the prefix in front twice.
            if (!Packages.empty() && m_checked.first(w)) {
                // The last remaining package is emptied instead of removed, so that
                // Packages.back() stays valid for later words.
                auto removeNewest = [this] {
                    if (Packages.size() > 1)
                        Packages.pop_back();
                    else
                        Packages.back().FileName.clear();
                };
                std::string& file = Packages.back().FileName;
                // Handles names of three parts before the extension. In "Main.View.Designer.cs"
                // the words "Designer", "View" and "Main" are 2, 4 and 6 places before "cs", and a
                // name held as "Designer" becomes "Main.View.Designer". A designer file is then
                // dropped from the packages.
                if (textAt(at - 5) == ".") {
                    file = textAt(at - 6) + "." + textAt(at - 4) + "." + file;
                    if (platform::upperCase(textAt(at - 2)) == "DESIGNER")
                        removeNewest();
                } else if (textAt(at - 3) == ".") {
                    // The two-part case: "Form1.Designer.cs" turns into "Form1.Designer" and is
                    // removed below, while the generated Resources and Settings files keep their
                    // entry. Parts are compared in upper case, so the spelling in the project file
                    // doesn't matter.
                    file = textAt(at - 4) + "." + file;
                    const std::string a = platform::upperCase(textAt(at - 4));
                    const std::string b = platform::upperCase(textAt(at - 2));
                    if (a == "SETTINGS" && b == "DESIGNER") {
                        // "Settings.Designer.cs" leads to two packages, its own and one named
                        // "Settings". The values are copied before the push, which may move the
                        // list and make the reference to the file name invalid.
                        TPackageTable settings;
                        settings.PackageName = Packages.back().PackageName;
                        settings.PackageType = Packages.back().PackageType;
                        settings.FileName = "Settings";
                        Packages.push_back(std::move(settings));
                    } else if (b == "DESIGNER" && a != "RESOURCES") {
                        removeNewest();
                    }
                }
            }
        } else if (t == kNotTyped) {
            // A word no rule could type is tried from the strongest evidence to the weakest: a
            // known declaration, a comma beside it as in an argument list, then its place in a
            // body.
            if (!IsVariableDeclaredAs(WordIndex).empty()) {
                w.WordType = wtVariableUse;
            } else if (typeAt(at + 1) == wtComma || typeAt(at - 1) == wtComma) {
                w.WordType = wtVariableUse;
            } else if (isBodyContext(w.Context)) {
                // In "(Total)(x)" the first pair of parentheses holds a type to convert to, not
                // something called. Any other word that reaches this point in a body is taken as a
                // call.
                const bool cast = typeAt(at - 1) == wtOpenParenthesis &&
                                  typeAt(at + 1) == wtCloseParenthesis && textAt(at + 2) == "(";
                w.WordType = cast ? wtUndefined : kCallTarget;
            } else {
                w.WordType = wtUndefined;
            }
        }

        // Remembered after the corrections above and before the base's, so the last step can tell
        // what type the base started from.
        const TWordType beforeBase = Words[i].WordType;
        TQZLanguageDefinitionsInterface::CheckIdentifier(WordIndex);

        // Fetched again, since the base call may have changed the list. The "typeof" test comes
        // after that call so that its result stands: in "typeof(Order)" the word names a type and
        // is neither a call nor a variable.
        TWordTable& checked = Words[i];
        if (textAt(at - 2) == "typeof" && textAt(at - 1) == "(")
            checked.WordType = wtUndefined;
        shared::joinRepeatedQualifier(*this, i, beforeBase);
    } catch (...) {
        platform::reraise("TQZLangDef_CSharpDotNet.CheckIdentifier");
    }
}

// Gives the first object of a finished source file a name made from the file name when that name
// has an inner dot, as with "Form1.Designer.cs" or "Default.aspx.cs".
void TQZLangDef_CSharpDotNet::OnBeforeSaveToDB(bool FileComplete, bool) {
    try {
        startFileIfNew();
        if (!FileComplete)
            return;
        // Completes CheckIdentifier, which names the type of structs and enums. It runs before the
        // early returns below, so files that need no renaming get it too.
        shared::giveUntypedObjectsClassType(*this);
        const std::string name = withoutFolder(FileName);
        // A name ending in ".csproj" fails this test and keeps its objects as they are, and so
        // does a source without objects, for which Objects.front() below would be invalid.
        if (!platform::upperCase(name).ends_with(".CS") || Objects.empty())
            return;
        // Takes off the three characters of ".cs": "Form1.Designer.cs" gives "Form1.Designer". A
        // result without a dot, such as "Form1", leaves the object with the name found in the
        // source.
        const std::string base = name.substr(0, name.size() - 3);
        if (base.find('.') == std::string::npos)
            return;
        // Upper case is for the comparisons; the object receives the spelling of the file name.
        const std::string upper = platform::upperCase(base);
        TObjectTable& first = Objects.front();
        // The designer part of a class joins the class it completes.
        if (upper.ends_with(".DESIGNER") && upper != "RESOURCES.DESIGNER" &&
            upper != "SETTINGS.DESIGNER")
            first.SubObjectParentName = first.ObjectName;
        // The parent name must be taken before this line overwrites it: for "Form1.Designer.cs"
        // with class Form1 the parent becomes "Form1" and the object "Form1.Designer". Resources
        // and Settings are renamed as well but get no parent here.
        first.ObjectName = base;
        first.ObjectIdentifier = base;
    } catch (...) {
        platform::reraise("TQZLangDef_CSharpDotNet.OnBeforeSaveToDB");
    }
}
