#pragma once
// The small types every package shares: the word-type and section-type codes,
// icons, scopes, dependency kinds and the definition records a language fills
// its tables with. Declarations only. The numbers are part of the source
// database (QZWORD.QZWordType, QZSectionType, QZOBJECT.QZIcon), so they never
// change.
//
// Identifiers inside a file are numbered in steps of 1000:
//
//   | what       | first | step | notes                                          |
//   |------------|-------|------|------------------------------------------------|
//   | object     | 1000  | 1000 | a second identifier of an object: its row + 1  |
//   | entry      | 1000  | 1000 | within its object; entry 0 is the object itself|
//   | statement  | 1000  | 1000 | a statement over further rows takes n+1, n+2 ..|
//   | word       | 1000  | 1000 | within its statement                           |

#include <cstdint>
#include <string>

// Names beginning "wt", "st", "sc", "dt" and "op" are the system's own; codes
// the system leaves unnamed carry a "k" name of ours.

// Category of a word: one code space shared by the language definitions, the
// scanner, QZWORD.QZWordType, the dependency resolution, the query and the viewer.
using TWordType = std::int32_t;
// Category of a section of source; stored in QZWORD.QZSectionType.
using TSectionType = std::uint16_t;
// Number of an object icon, an index into the icon strip; stored in QZOBJECT.QZIcon.
using TIcon = std::uint8_t;
// Comparison operator of a criterion (see TQZWhereClause).
using TOperator = std::uint8_t;

// Identifiers of objects, entries, statements and words grow by this step.
constexpr std::int32_t kIdentifierStep = 1000;

// ---- Language identifiers ----------------------------------------------------
// 10000-19999 database, 20000-29999 procedural, 30000-39999 object-oriented.
constexpr std::int32_t kNaturalLanguageID = 20550;
constexpr std::int32_t kBullCobolLanguageID = 20570;
constexpr std::int32_t kWebLanguageID = 30600;
constexpr std::int32_t kCSharpLanguageID = 30360;
constexpr std::int32_t kJavaLanguageID = 30370;

// ---- Word types: breaks and operators ----------------------------------------
constexpr TWordType wtUndefined = -1;   // break token stored without a category
constexpr TWordType kNotTyped = 0;      // not yet typed; later checks try to type it
constexpr TWordType wtBlank = 1;        // white space; never stored as a word
constexpr TWordType wtStatementEnd = 2; // the next row starts a new statement
constexpr TWordType wtComma = 3;
constexpr TWordType wtOpenParenthesis = 6;
constexpr TWordType wtCloseParenthesis = 7;
constexpr TWordType wtCompare = 8;     // comparison operator
constexpr TWordType wtComputation = 9; // arithmetic or logical operator
constexpr TWordType wtQualifier = 10;  // "." member qualifier
constexpr TWordType wtOpenBracket = 11;
constexpr TWordType wtCloseBracket = 12;
constexpr TWordType wtCommentOpen = 13;  // opens a block comment
constexpr TWordType wtCommentClose = 14; // closes a block comment
constexpr TWordType wtLineComment = 15;  // opens a comment that ends with the row
constexpr TWordType wtAssign = 157;      // the word before it receives a value

// ---- Word types: control words -----------------------------------------------
constexpr TWordType wtIf = 170;
constexpr TWordType wtElse = 174;
constexpr TWordType wtWhen = 175;
constexpr TWordType wtDecide = 176;
constexpr TWordType wtForLoop = 178;
constexpr TWordType wtConditionSeparator = 180; // also ends the statement at the row end
constexpr TWordType wtLoop = 99011;

// ---- Word types: strings, comments, declarations and values ------------------
constexpr TWordType wtStringDelimiter = 400;    // every word inside the string gets 400
constexpr TWordType wtAltStringDelimiter = 401; // second kind of string; words inside get 400
constexpr TWordType wtWordInComment = 402;      // every word inside a comment
constexpr TWordType wtIncludeName = 403;        // name of an included file
constexpr TWordType wtVariableDeclaration = 437;
constexpr TWordType wtVariableUse = 438;
constexpr TWordType wtHardcodedValue = 448; // literal value found by the value check
constexpr TWordType wtConstant = 449;       // figurative constant ("spaces", "zero")

// ---- Word types: files and sections ------------------------------------------
constexpr TWordType wtEndOfFile = 99001;       // end type of the file-level section
constexpr TWordType wtStartOfFile = 99002;     // pseudo word; the first section starts with it
constexpr TWordType kContinuationMark = 99008; // at a row end: the statement goes on
constexpr TWordType kCloseContext = 99019;     // closes the context's sections, ends the statement
constexpr TWordType kEmbeddedEnd = 99035;      // return marker of an embedded language
constexpr TWordType kJoiner = 99201;           // glues the next word to the one before

// ---- Word types: references the dependency resolution works on (> 100000) ----
constexpr TWordType kObjectReference = 100001;     // object as a whole, also an included object
constexpr TWordType kCallTarget = 100002;          // call target or unresolved identifier
constexpr TWordType kQualifiedIdentifier = 100003; // identifier bound to a qualifier
constexpr TWordType wtVariableIdentifier = 100004; // variable used as a qualifier
constexpr TWordType kJumpTarget = 100005;          // the name after a jump statement
constexpr TWordType wtCrudInsert = 100006;         // re-typed by a middleware rule "Insert"
constexpr TWordType wtCrudSelect = 100007;         // "Select"
constexpr TWordType wtCrudUpdate = 100008;         // "Update"
constexpr TWordType wtCrudDelete = 100009;         // "Delete"
constexpr TWordType wtCrudStore = 100010;          // "Store"
constexpr TWordType kTableUse = 100011;            // table used without an operation word
constexpr TWordType kLabelReference = 100020;      // dependency type of a label reference only
constexpr TWordType wtTableIdentifier = 100999;    // identifier of a database table

// Query type keys ("Any Executable Word" .. "Directions"); never stored.
constexpr TWordType kQueryAnyExecutableWord = 99600;
constexpr TWordType kQueryDirections = 99604;

// ---- Section types -----------------------------------------------------------
constexpr TSectionType kFileSection = 1; // opened for every file
constexpr TSectionType stObject = 2;     // opening starts an object, closing ends it
constexpr TSectionType stEntry = 11;     // opening starts an entry of the current object
constexpr TSectionType kParameterListSection = 13;
constexpr TSectionType kCommentSection = 22; // every word inside is stored as 402
constexpr TSectionType kObjectAndEntrySection = 26;
constexpr TSectionType kInheritedSection = 99; // takes the type of the enclosing section

// ---- Enumerations ------------------------------------------------------------
// Visibility of an entry; stored as its ordinal in QZENTRY.QZScope.
enum TScope : std::int32_t {
    scUnknown,
    scEntry,
    scObject,
    scParents,
    scPackage,
    scFile,
    scDirectory,
    scApplication,
    scComputer,
    scSystem,
    scScheme,
    scGlobal
};

// Kinds of use. Dependency rows record the kind as a word-type code instead.
enum TDependencyType : std::int32_t {
    dtUnknown,
    dtUseObject,
    dtUseEntry,
    dtDataRead,
    dtDataAdd,
    dtDataChange,
    dtDataDelete
};

// ---- Comparison operators ----------------------------------------------------
constexpr TOperator opNone = 0;        // no condition: always matches
constexpr TOperator opEquals = 10;     // "equals"
constexpr TOperator opContains = 11;   // "contains"
constexpr TOperator opBeginsWith = 12; // "begins with"
constexpr TOperator opEndsWith = 13;   // "ends with"
constexpr TOperator opNotEquals = 14;

// ---- Definition records, filled only by the language table setters -----------
struct TBreakWord {
    std::string Text;
    TWordType WordType = 0;
    std::int32_t Length = 0; // length of Text in bytes, set by the setter
};

struct TWord {
    std::string Text; // the keyword
    // -1: every context; n >= 0: only in a section of context n; below -1: only
    // inside a string standing in a section of context -Context.
    std::int32_t Context = -1;
    TWordType WordType = 0;
    std::string Extra;           // never filled, never read
    std::int32_t ExtraValue = 0; // never filled, never read
};

struct TSection {
    TWordType StartWordType = 0; // a word of this type opens the section
    TWordType EndWordType = 0;   // a word of this type closes it; 99001-99035 special endings
    TSectionType SectionType = 0;
    std::int32_t Context = 0; // the context the open section gives its words
    std::string Name;         // language that scans the section; another one switches
    bool Flag = false;        // a statement goes on over row ends until a statement end
};

// At most one of the two texts is given; both empty is the default icon.
struct TObjectIcon {
    std::string Inheritance; // a base class name
    std::string ObjectType;  // a prefix of an object type
    TIcon Icon = 0;
};

struct TWordContext {
    std::int32_t Offset = 0;   // -4..4, never 0: how far the neighbour word stands
    TWordType WordType = 0;    // type of the neighbour word
    std::int32_t Context = -1; // as in TWord
    TWordType NewWordType = 0;
};

// Inside strings and comments the character of Code is replaced by Replacement
// before the word is cut. Source text is UTF-8, so both are kept as UTF-8 text:
// a code from 128 to 255 stands for the character that byte is in Windows-1252
// (how a file that is not UTF-8 is read), a code above 255 for that Unicode
// character.
struct TCharTranslation {
    std::int32_t Code = 0;   // a character code met in the source
    std::string Replacement; // one character
    std::string CodeText;    // the character of Code, as it stands in the source text
};

// One condition of a TQZWhereClause.
struct TWhereClausePart {
    bool AndPrevious = false; // joined to the previous part by AND, else by OR
    std::int32_t Table = 0;   // table handle
    std::int32_t Field = 0;   // field handle, 0 when none
    std::int32_t TypeKey = 0; // attribute type 1-3, a word type or word-type set, else 0
    TOperator Operator = opNone;
    std::string ValueString;       // as the user typed it
    std::int32_t ValueInteger = 0; // nothing in the system sets or reads it
};
