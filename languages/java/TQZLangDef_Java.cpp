#include "TQZLangDef_Java.h"

#include <languages/shared/BraceScanSteps.h>

#include <platform/Exception.h>
#include <platform/Text.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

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
    SetFWords("break",               -1,    wtUndefined);
    SetFWords("case",                -1,    wtUndefined);
    SetFWords("catch",               -1,    wtUndefined);
    SetFWords("class",               -1,    wtUndefined);
    SetFWords("const",               -1,    wtUndefined);
    SetFWords("continue",            -1,    wtUndefined);
    SetFWords("default",             -1,    wtUndefined);
    SetFWords("do",                  -1,    wtUndefined);
    SetFWords("else",                -1,    wtUndefined);
    SetFWords("enum",                -1,    wtUndefined);
    SetFWords("false",               -1,    wtUndefined);
    SetFWords("finally",             -1,    wtUndefined);
    SetFWords("for",                 -1,    wtUndefined);
    SetFWords("goto",                -1,    wtUndefined);
    SetFWords("if",                  -1,    wtUndefined);
    SetFWords("@interface",          -1,    wtUndefined);
    SetFWords("interface",           -1,    wtUndefined);
    SetFWords("instanceof",          -1,    wtUndefined);
    SetFWords("null",                -1,    wtUndefined);
    SetFWords("private",             -1,    wtUndefined);
    SetFWords("protected",           -1,    wtUndefined);
    SetFWords("public",              -1,    wtUndefined);
    SetFWords("return",              -1,    wtUndefined);
    SetFWords("static",              -1,    wtUndefined);
    SetFWords("switch",              -1,    wtUndefined);
    SetFWords("this",                -1,    wtUndefined);
    SetFWords("throw",               -1,    wtUndefined);
    SetFWords("true",                -1,    wtUndefined);
    SetFWords("try",                 -1,    wtUndefined);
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

// ---- Scanning rules -------------------------------------------------------------

namespace {

constexpr TWordType kObjectKeyword = 111;    // "class"
constexpr TWordType kInterfaceKeyword = 414; // "interface", "@interface"
constexpr TWordType kEnumKeyword = 415;      // "enum"
constexpr TWordType kNestedObjectName = 423;
constexpr TWordType kPassedOverLine = 99022; // "package", "#" and "@" lines
using shared::kDeclarationType;
using shared::kMethodOpen;
using shared::kNew;
using shared::kPropertyOpen;
constexpr TWordType kPendingStart = 457; // a cast's type: the word after the cast takes it
constexpr TWordType kCloseTop = 99016;
constexpr TWordType kBlockOpen = 146; // a block of code inside a body
constexpr TWordType kInherited = 168;  // "super"
constexpr TWordType kHeaderClose = 252; // the ")" that ends a "for" or "catch" header
constexpr std::int32_t kForHeaderContext = 312;
constexpr TSectionType kProjectDescription = 101;
using shared::isBodyContext;

// Adds the files with the extension in folder, then those of its sub-folders.
std::int32_t addMembers(std::vector<TPackageTable>& packages, const std::string& folder,
                        const std::string& extension, std::int32_t count) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    // In name order, as the file system the source comes from lists them, and
    // the same on every load.
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) {
                  return a.path().filename().string() < b.path().filename().string();
              });
    std::vector<std::string> folders;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        std::error_code status;
        if (entry.is_directory(status)) {
            // A link to a folder may lead out of the project or round in a circle.
            if (!entry.is_symlink(status))
                folders.push_back(folder + "/" + name);
            continue;
        }
        const std::size_t dot = name.rfind('.');
        if (dot == std::string::npos || name.compare(dot, std::string::npos, extension) != 0)
            continue;
        const std::string member = name.substr(0, dot);
        if (packages.front().FileName.empty()) {
            packages.front().FileName = member;
        } else {
            TPackageTable row;
            row.PackageName = packages.back().PackageName;
            row.PackageType = packages.back().PackageType;
            row.FileName = member;
            packages.push_back(std::move(row));
        }
        ++count;
    }
    for (const std::string& sub : folders)
        count = addMembers(packages, sub, extension, count);
    return count;
}

// The modifiers a method declared in a block may carry.
bool isMethodModifier(const std::string& word) {
    for (const char* modifier : {"public", "protected", "private", "static", "final", "abstract",
                                 "synchronized", "native", "strictfp", "default"})
        if (word == modifier)
            return true;
    return false;
}

// A word of code that begins like a Java name.
bool isCodeName(const TWordTable& word) {
    const auto first = static_cast<unsigned char>(word.Word.empty() ? 0 : word.Word.front());
    return word.WordType != wtStringDelimiter && word.WordType != wtWordInComment &&
           (std::isalpha(first) || first == '_' || first == '$' || first >= 0x80);
}

} // namespace

bool TQZLangDef_Java::opensMethodInBlock() const {
    const std::size_t n = Words.size() - 1;
    if (n < 3 || Words[n].Word != "(" || !isBodyContext(Words[n].Context))
        return false;
    // The word before k, passing over comments; npos before the first.
    auto previous = [this](std::size_t k) {
        while (k > 0 && Words[k - 1].WordType == wtWordInComment)
            --k;
        return k == 0 ? std::string::npos : k - 1;
    };
    auto is = [this](std::size_t k, const char* text) {
        return k != std::string::npos && Words[k].Word == text &&
               Words[k].WordType != wtStringDelimiter && Words[k].WordType != wtWordInComment;
    };
    // The bracket that the closing one at k closes; npos when none does.
    auto opening = [&](std::size_t k, const char* open, const char* close) {
        int depth = 0;
        for (; k != std::string::npos; k = previous(k)) {
            if (is(k, close))
                ++depth;
            else if (is(k, open) && --depth == 0)
                break;
        }
        return k;
    };
    const TWordTable& name = Words[n - 1];
    std::size_t k = previous(n - 1);
    if (!isCodeName(name) || k == std::string::npos ||
        (name.WordType != kNotTyped && name.WordType != wtVariableDeclaration))
        return false;
    // The result type: a name, qualified or not, of an array or not, or "void".
    while (is(k, "]") && is(previous(k), "["))
        k = previous(previous(k));
    if (k == std::string::npos || !isCodeName(Words[k]) || Words[k].Word == "assert" ||
        (Words[k].WordType != kNotTyped && Words[k].WordType != kDeclarationType &&
         Words[k].WordType != kPendingStart && Words[k].Word != "void"))
        return false;
    while (is(previous(k), ".") && previous(previous(k)) != std::string::npos &&
           isCodeName(Words[previous(previous(k))]))
        k = previous(previous(k));
    // Type parameters, modifiers and annotations, after the brace or ";" that
    // ends what stands before.
    for (k = previous(k); k != std::string::npos; k = previous(k)) {
        if (isMethodModifier(Words[k].Word) && Words[k].WordType != wtStringDelimiter)
            continue;
        if (is(k, ">")) {
            k = opening(k, "<", ">");
            if (k == std::string::npos)
                return false;
            continue;
        }
        if (is(k, ")")) {
            k = opening(k, "(", ")");
            if (k == std::string::npos)
                return false;
            k = previous(k);
        }
        if (k != std::string::npos && isCodeName(Words[k]) && is(previous(k), "@")) {
            k = previous(k);
            continue;
        }
        break;
    }
    return is(k, "{") || is(k, "}") || is(k, ";");
}

bool TQZLangDef_Java::opensEnumConstantBody() const {
    if (Objects.empty() || Objects.back().ObjectType != "enum" ||
        Objects.back().ObjectID != m_enumBodyObject || Sections.empty() ||
        Sections.back().SectionType != stObject || Words.size() < 3)
        return false;
    std::size_t k = Words.size() - 2;
    while (k > 0 && Words[k].WordType == wtWordInComment)
        --k;
    if (k == 0 || !isCodeName(Words[k]))
        return false;
    --k;
    while (k > 0 && Words[k].WordType == wtWordInComment)
        --k;
    return Words[k].WordType != wtStringDelimiter && Words[k].WordType != wtWordInComment &&
           (Words[k].Word == "{" || Words[k].Word == ",");
}

void TQZLangDef_Java::startFileIfNew() {
    if (m_fileNumber == FileNumber)
        return;
    m_fileNumber = FileNumber;
    InAssignment = false;
    AfterNew = false;
    InTypeArguments = false;
    TypeArgumentsClosed = false;
    m_checked.clear();
    m_inPackageStatement = false;
    m_endedPackageStatement = 0;
    m_annotation = Annotation::None;
    m_annotationDepth = 0;
    m_openingInitializer = false;
    m_initializers.clear();
    m_blockParameterDepth = 0;
    m_forHeaderDepth = 0;
    m_enumBodyObject = 0;
}

bool TQZLangDef_Java::passOverAnnotation(const std::string& Word, TWordType& WordType,
                                         bool stringWord) {
    if (m_annotation == Annotation::None || InComment)
        return false;
    switch (m_annotation) {
    case Annotation::Name:
        m_annotation = Annotation::AfterName;
        break;
    case Annotation::AfterName:
        if (Word == ".") {
            m_annotation = Annotation::Name;
        } else if (Word == "(" && !stringWord) {
            m_annotation = Annotation::Arguments;
            m_annotationDepth = 1;
        } else {
            m_annotation = Annotation::None; // the code after the annotation
            return false;
        }
        break;
    case Annotation::Arguments:
        if (stringWord) {
            Words.back().Annotation = true;
            return true; // a string word stays one
        }
        if (Word == "(")
            ++m_annotationDepth;
        else if (Word == ")" && --m_annotationDepth == 0)
            m_annotation = Annotation::None;
        break;
    case Annotation::None:
        return false;
    }
    WordType = wtUndefined;
    Words.back().Annotation = true;
    return true;
}

bool TQZLangDef_Java::IsWordBreak(const std::string& Line, std::int32_t Pos,
                                  std::int32_t& BreakLength, TWordType& WordType,
                                  std::string& ReplaceChar) {
    startFileIfNew();
    if (!Words.empty() && Words.back().SectionType != kProjectDescription && !InString &&
        !InAltString && !InComment && Pos > 1 && static_cast<std::size_t>(Pos) <= Line.size()) {
        const std::size_t index = static_cast<std::size_t>(Pos) - 1;
        const char c = Line[index];
        // The end marker of an embedded block ends type arguments too, so that a
        // "<" in a JSP block never hides the way back to the page.
        auto markerAt = [&](std::size_t from) {
            return ReturnMarker.empty() ? std::string::npos : Line.find(ReturnMarker, from);
        };
        if (!InTypeArguments) {
            if (c == '<' && Line[index - 1] != ' ') {
                // The ">" that closes this "<", counting the pairs inside it.
                std::size_t close = std::string::npos;
                int depth = 0;
                for (std::size_t k = index; k < Line.size() && close == std::string::npos; ++k) {
                    if (Line[k] == '<')
                        ++depth;
                    else if (Line[k] == '>' && --depth == 0)
                        close = k;
                }
                const std::size_t marker = markerAt(index);
                // Type arguments hold no literal: with a quote before the ">" the
                // "<" is an operator ("depth<<1) + \"s<%s>\"").
                const std::size_t quote = Line.find_first_of("\"'", index);
                if (close != std::string::npos &&
                    (quote == std::string::npos || quote > close) &&
                    (marker == std::string::npos || marker + ReturnMarker.size() - 1 > close)) {
                    InTypeArguments = true;
                    m_typeArgumentDepth = 1;
                    return false;
                }
            }
        } else if (markerAt(index) == index) {
            InTypeArguments = false;
        } else {
            if (c == '<') {
                ++m_typeArgumentDepth;
            } else if (c == '>' && --m_typeArgumentDepth == 0) {
                InTypeArguments = false;
                TypeArgumentsClosed = true;
            }
            return false;
        }
    }
    // Backslash escapes in strings and characters, and text blocks; a project
    // description knows neither.
    static constexpr LiteralSyntax kLiterals{true, false, true};
    if ((Words.empty() || Words.back().SectionType != kProjectDescription) &&
        literalBreakAt(Line, Pos, kLiterals, BreakLength, WordType))
        return true;
    return TQZLanguageDefinitionsInterface::IsWordBreak(Line, Pos, BreakLength, WordType,
                                                        ReplaceChar);
}

void TQZLangDef_Java::followInitializers(bool stringWord) {
    if (Words.empty())
        return;
    TWordTable& newest = Words.back();
    if (m_openingInitializer && Sections.back().Context == 311) {
        // Its declarations are local ones, as in a method body.
        Sections.back().SectionType = shared::kBodySection;
        if (newest.SectionLevel == static_cast<std::int32_t>(Sections.size()) - 1)
            newest.SectionType = shared::kBodySection;
        m_initializers.push_back({Sections.size(), Variables.size(), 0, 0});
    }
    m_openingInitializer = false;
    if (!stringWord && !InComment && newest.Word == "}" && !m_initializers.empty() &&
        m_initializers.back().depth == Sections.size() && m_initializers.back().closedAt == 0) {
        Initializer& block = m_initializers.back();
        block.closedAt = Words.size();
        block.variablesAtClose = Variables.size();
    }
    // Its variables go once the words before its "}" were checked; an object
    // that ended meanwhile took them with its own.
    while (!m_initializers.empty() && m_initializers.back().closedAt != 0 &&
           Words.size() > m_initializers.back().closedAt + 3) {
        const Initializer block = m_initializers.back();
        m_initializers.pop_back();
        if (Variables.size() >= block.variablesAtClose && block.variablesAtOpen <= block.variablesAtClose)
            Variables.erase(Variables.begin() + static_cast<std::ptrdiff_t>(block.variablesAtOpen),
                            Variables.begin() + static_cast<std::ptrdiff_t>(block.variablesAtClose));
    }
}

void TQZLangDef_Java::endPackageStatement(bool stringWord) {
    if (Words.empty() || stringWord)
        return;
    TWordTable& newest = Words.back();
    if (m_endedPackageStatement != 0) {
        // Words after the ";" on its row begin a statement of their own, which a
        // class declared there opens.
        if (newest.StatementID == m_endedPackageStatement) {
            CurrentStatementID =
                CurrentStatementID / kIdentifierStep * kIdentifierStep + kIdentifierStep;
            newest.StatementID = CurrentStatementID;
            newest.WordID = kIdentifierStep;
            NextWordID = 2 * kIdentifierStep;
        }
        m_endedPackageStatement = 0;
    }
    if (m_inPackageStatement && newest.Word == ";" && Sections.size() > 1 &&
        Sections.back().Context == shared::kDirectiveLineContext) {
        // The package statement ends at its ";", not with its row.
        Sections.pop_back();
        m_inPackageStatement = false;
        m_endedPackageStatement = newest.StatementID;
    }
}

bool TQZLangDef_Java::GetWordType(const std::string& Word, TWordType& WordType) {
    try {
        startFileIfNew();
        const bool stringWord = WordType == wtStringDelimiter;
        std::string joinedArguments;
        shared::endInheritanceListAtBrace(*this, stringWord);
        endPackageStatement(stringWord);
        followInitializers(stringWord);
        const std::string* word = &Word;
        if (Words.size() >= 2) {
            TWordTable& newest = Words.back();
            if (TypeArgumentsClosed) {
                std::erase(newest.Word, ' ');
                joinedArguments = newest.Word;
                word = &joinedArguments;
                TypeArgumentsClosed = false;
            }
            closeEmptyString();
            if (!stringWord && !Objects.empty() && !Sections.empty() &&
                Objects.back().ObjectType == "enum" && newest.Word == ",") {
                const TSectionLevel& top = Sections.back();
                if (top.SectionType == stEntry && Sections.size() >= 2 &&
                    Sections[Sections.size() - 2].SectionType == stObject) {
                    // The comma ends an enum constant's argument list like a ";".
                    WordType = kCloseTop;
                    return true;
                }
                if (top.SectionType == stObject)
                    Words[Words.size() - 2].WordType = wtVariableDeclaration; // a constant
            }
        }
        if (passOverAnnotation(*word, WordType, stringWord))
            return !stringWord;
        bool found = TQZLanguageDefinitionsInterface::GetWordType(*word, WordType);
        if (found && WordType == kPassedOverLine && !stringWord && *word == "package")
            m_inPackageStatement = true;
        // An annotation is passed over, not the rest of its row: a declaration
        // may follow it there ("@Override public int hashCode() {"). Its words are
        // code that refers to nothing, and belong to what it annotates.
        if (found && WordType == kPassedOverLine && !stringWord && *word == "@") {
            m_annotation = Annotation::Name;
            WordType = wtUndefined;
            Words.back().Annotation = true;
            // As the first word of a row after a brace it begins a statement,
            // as its passed-over row did.
            if (shared::braceEndsStatement(*this)) {
                InAssignment = false;
                AfterNew = false;
            }
            return true;
        }
        if (Words.size() < 3)
            return found;
        const std::size_t n = Words.size() - 1;
        TWordTable& newest = Words[n];
        TWordTable& before = Words[n - 1];
        TWordTable& twoBefore = Words[n - 2];

        // The name of a type declared inside another object is a nested name,
        // built on the identifier of the object it stands in; the keyword's own
        // section is the newest.
        if (!found && !stringWord &&
            (before.WordType == kObjectKeyword || before.WordType == kInterfaceKeyword ||
             before.WordType == kEnumKeyword) &&
            Sections.size() >= 2 && Sections.back().SectionType == stObject &&
            shared::insideObject(Sections, Sections.size() - 1)) {
            Sections.back().ScopeName =
                shared::objectIdentifierOf(*this, Sections[Sections.size() - 2].ObjectID);
            WordType = kNestedObjectName;
            found = true;
        }
        // A for header ends at its own ")": a call in it ("i = list.size() - 1")
        // leaves it open.
        if (found && !stringWord && WordType == wtForLoop)
            m_forHeaderDepth = 0;
        if (found && !stringWord && newest.Context == kForHeaderContext) {
            if (*word == "(") {
                ++m_forHeaderDepth;
            } else if (WordType == kHeaderClose && m_forHeaderDepth > 1) {
                --m_forHeaderDepth;
                WordType = wtUndefined;
            } else if (WordType == kHeaderClose) {
                m_forHeaderDepth = 0;
            }
        }
        const TWordType newestType = found ? WordType : newest.WordType;

        const bool semicolon = !stringWord && newest.Word == ";";
        if (semicolon)
            InAssignment = false;
        else if (!stringWord && newestType == wtAssign)
            InAssignment = true;
        // The word after "new" is constructed, as the word after the mark is.
        if (semicolon)
            AfterNew = false;
        else if (before.WordType == kAfterNewMark || before.WordType == kNew)
            AfterNew = true;

        if (m_blockParameterDepth > 0 && !stringWord && newest.Word == "(")
            ++m_blockParameterDepth;
        else if (m_blockParameterDepth > 0 && !stringWord && newest.Word == ")")
            --m_blockParameterDepth;
        const bool startsParameter = m_blockParameterDepth == 1 && !stringWord &&
                                     twoBefore.WordType != wtStringDelimiter &&
                                     (twoBefore.Word == "(" || twoBefore.Word == ",");
        shared::markDeclarationTypes(*this, found, newestType, InAssignment, startsParameter);

        if (found && WordType == kObjectKeyword && before.WordType == wtQualifier)
            WordType = wtUndefined; // a class literal
        if (found && WordType == kMethodOpen) {
            const std::string keyword = platform::upperCase(before.Word);
            if (InAssignment)
                WordType = wtOpenParenthesis;
            else if (before.WordType == wtQualifier || keyword == "AS" || keyword == "STATIC")
                WordType = wtUndefined;
        }
        // "static {" in a class body opens an initializer, and so does a brace in
        // a field's initial value (an array, a lambda's body, an anonymous
        // class) or an enum constant's body: a block of code, as a method body
        // is, whose braces never end the class.
        if (found && WordType == kPropertyOpen &&
            (InAssignment || before.Word == "static" || opensEnumConstantBody()) &&
            newest.Context == shared::kClassContext) {
            WordType = kBlockOpen;
            m_openingInitializer = true;
        }
        if (found && WordType == kPropertyOpen && shared::opensObjectBody(*this, InAssignment)) {
            WordType = wtUndefined; // the brace of a class, interface or enum body
            if (!Objects.empty() && Objects.back().ObjectType == "enum")
                m_enumBodyObject = Objects.back().ObjectID;
        }
        shared::nameEntryBeforeOpen(*this);

        // A member name after a qualifier is no keyword; "class" there is a class
        // literal, never a member, and stays -1 as it does at class level.
        if (isBodyContext(newest.Context) && before.WordType == wtQualifier &&
            twoBefore.WordType != kDeclarationType && newest.Word != "class")
            WordType = kNotTyped;

        shared::markConstructorCall(*this, AfterNew, stringWord, true);
        // "super(...)" calls the constructor of the base class.
        if (!stringWord && newest.Word == "(" && before.WordType == kInherited &&
            before.Word == "super") {
            before.WordType = kCallTarget;
            before.ObjectIdentifier = "inherited";
        }
        // The constructor is the first call after "new": a call in its arguments
        // ("new HashSet<String>(Provider.ids())") is no constructor, nor is its
        // qualifier a namespace.
        if (AfterNew && !stringWord && newest.Word == "(")
            AfterNew = false;

        // A method declared in a block is no call: its name is a plain word, and
        // its parameters are declared as a header's are.
        if (!stringWord && m_blockParameterDepth == 0 && opensMethodInBlock()) {
            before.WordType = wtUndefined;
            before.ObjectIdentifier.clear();
            m_blockParameterDepth = 1;
        }

        if (shared::braceEndsStatement(*this)) {
            InAssignment = false;
            AfterNew = false;
        }
        return found;
    } catch (...) {
        platform::reraise("TQZLangDef_Java.GetWordType");
    }
}

void TQZLangDef_Java::CheckIdentifier(std::int32_t WordIndex) {
    try {
        startFileIfNew();
        const auto i = static_cast<std::size_t>(WordIndex);
        Words.at(i);
        auto typeAt = [this](std::ptrdiff_t k) { return shared::typeAt(Words, k); };
        auto textAt = [this](std::ptrdiff_t k) { return shared::textAt(Words, k); };
        const auto at = static_cast<std::ptrdiff_t>(i);

        shared::nameIndexer(*this);

        TWordTable& w = Words[i];
        const TWordType t = w.WordType;
        if (shared::checkTypeName(*this, i, kBaseTypeName, m_checked, true)) {
            // a base, result or declared type
        } else if (t == kNotTyped) {
            if (!IsVariableDeclaredAs(WordIndex).empty()) {
                w.WordType = wtVariableUse;
            } else if (typeAt(at + 1) == wtComma || typeAt(at - 1) == wtComma) {
                w.WordType = wtVariableUse;
            } else if (!isBodyContext(w.Context)) {
                w.WordType = wtUndefined;
            } else if (platform::equalsIgnoreCase(textAt(at - 1), "instanceof")) {
                // The type tested is used as a type, not called.
                w.WordType = kQualifiedIdentifier;
                w.ObjectIdentifier = w.Word;
            } else if (typeAt(at - 1) == wtOpenParenthesis &&
                       typeAt(at + 1) == wtCloseParenthesis) {
                // "(x) ->" is a lambda's parameter, no cast to a type x.
                const bool lambda = textAt(at + 2) == "-" && textAt(at + 3) == ">";
                w.WordType =
                    typeAt(at - 2) == kCallTarget || lambda ? wtVariableUse : kPendingStart;
            } else {
                w.WordType = kCallTarget;
            }
        }

        const TWordType beforeBase = Words[i].WordType;
        TQZLanguageDefinitionsInterface::CheckIdentifier(WordIndex);

        TWordTable& checked = Words[i];
        shared::joinRepeatedQualifier(*this, i, beforeBase);
        // A call on a parenthesised cast is bound to the cast's type.
        if (checked.WordType == kCallTarget && textAt(at - 2) == ")" &&
            typeAt(at - 3) == kQualifiedIdentifier)
            checked.ObjectIdentifier = Words[i - 3].ObjectIdentifier;
    } catch (...) {
        platform::reraise("TQZLangDef_Java.CheckIdentifier");
    }
}

void TQZLangDef_Java::OnBeforeSaveToDB(bool FileComplete, bool) {
    try {
        startFileIfNew();
        if (!FileComplete)
            return;
        shared::giveUntypedObjectsClassType(*this);
        // A generic class is found by its name alone, and so are its base classes.
        for (TObjectTable& o : Objects) {
            for (std::string* name : {&o.ObjectName, &o.ObjectIdentifier, &o.ObjectInherits,
                                      &o.ObjectType, &o.SubObjectParentName})
                *name = platform::withoutTypeArguments(*name);
        }
        for (TEntryTable& e : Entries)
            e.ObjectIdentifier = platform::withoutTypeArguments(e.ObjectIdentifier);
        // A project description gathers the Java files of its folder and below.
        if (Packages.size() == 1) {
            Packages.front().PackageType = "Project";
            const std::size_t cut = FileName.find_last_of("/\\");
            PopulateQZPackageTable(cut == std::string::npos ? "." : FileName.substr(0, cut),
                                   ".java", 0);
        }
        InAssignment = false;
        AfterNew = false;
        InTypeArguments = false;
        TypeArgumentsClosed = false;
        m_inPackageStatement = false;
        m_endedPackageStatement = 0;
        m_openingInitializer = false;
        m_initializers.clear();
        m_blockParameterDepth = 0;
        m_forHeaderDepth = 0;
        m_enumBodyObject = 0;
    } catch (...) {
        platform::reraise("TQZLangDef_Java.OnBeforeSaveToDB");
    }
}

std::int32_t TQZLangDef_Java::PopulateQZPackageTable(const std::string& Folder,
                                                     const std::string& Extension,
                                                     std::int32_t Count) {
    try {
        if (Packages.empty())
            return Count;
        return addMembers(Packages, Folder, Extension, Count);
    } catch (...) {
        platform::reraise("TQZLangDef_Java.PopulateQZPackageTable");
    }
}
