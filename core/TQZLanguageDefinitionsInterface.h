#pragma once
// The base class of every language definition. A plug-in derives from it, fills
// the definition tables in its constructor through the five setters (row order
// carries meaning: the first matching row wins), sets its identity and option
// bytes, and overrides a few virtual operations; the base class holds the tables
// and the scanner. The engine creates one object per language, by the class
// name "TQZLangDef_" + language name, and owns it.
//
// One object scans one file at a time, on one thread: the per-file fields hold
// what the file has been cut into so far, until a save writes and empties them.
// The file level stays the first element of Sections from InitializeForNewFile
// to the end of the file, whatever the source closes.
//
// The virtual operations are declared in their slot order, which separately
// built packages rely on: never reorder or insert.

#include "DefinitionTableIndex.h"
#include "Globals.h"

#include <QObject>

#include <cstdint>
#include <string>
#include <vector>

class TQZDataAccessInterface;

// ---- Per-file tables of the scanner (fields in this order) -------------------
// What a file is cut into, collected for saving. Identifiers are numbered as
// drawn in Globals.h.

// One package membership row.
struct TPackageTable {
    std::string PackageName;
    std::string PackageType;
    std::string FileName;         // member file name
    std::string ObjectIdentifier; // member object identifier
    std::int32_t ObjectFileID = 0;
    std::int32_t ObjectID = 0;
};

// One program object.
struct TObjectTable {
    std::int32_t ObjectID = 0;
    bool InPackage = false;
    std::string ObjectName;
    std::string ObjectIdentifier;
    std::string ObjectInherits;
    std::string ObjectType;
    // 0 not yet chosen; -1 a marked row (a further identifier or declared object, an
    // object of another file, or with the identifier " DO NOT SAVE" a row that is not
    // saved); 50 a nested name.
    std::int32_t Icon = 0;
    std::string SubObjectParentName;
    std::string InheritsParentName;
    std::string ScopeOrNameSpace;
};

// One entry of an object.
struct TEntryTable {
    std::int32_t ObjectID = 0;
    std::int32_t EntryID = 0;
    std::string EntryName;
    std::string ObjectIdentifier; // identifier of the owning object
    bool Qualified = false;       // the name came from a word of type 430
    std::string EntryResultType;
    std::int32_t Scope = 0;       // a TScope ordinal
    std::string ParameterTypes;   // declared parameter types separated by ","
};

// One source row.
struct TRowTable {
    std::int32_t ObjectID = 0;
    std::int32_t EntryID = 0;
    std::int32_t LanguageID = 0;
    std::int32_t StatementID = 0;
    std::string Row;              // the row text
    bool Call = false;            // the statement holds a call
    std::int32_t SequentialRowID = 0; // line number
};

// One word or break token.
struct TWordTable {
    std::int32_t ObjectID = 0;
    std::int32_t EntryID = 0;
    std::int32_t StatementID = 0;
    std::int32_t WordID = 0;
    std::int32_t LanguageID = 0;
    TSectionType SectionType = 0;
    std::int32_t SectionLevel = 0;
    std::int32_t Context = 0;         // context of the enclosing section; not saved
    std::string Word;
    TWordType WordType = 0;
    std::string ObjectIdentifier;     // the referenced identifier
    std::int32_t SequentialRowID = 0; // line number
    std::int32_t SequentialPosID = 0; // byte position of the first character, from 1
    bool DataFlowChecked = false;     // CheckDataFlow has seen it; not saved
    // A code word that belongs to the declaration after it (an annotation's):
    // an object or entry that opens takes it with the comments above it; not saved.
    bool Annotation = false;
};

// One open section.
struct TSectionLevel {
    TSectionType SectionType = 0;
    std::int32_t StartStatementID = 0; // the statement that opened it
    std::int32_t ObjectID = 0;         // current object and entry when it opened
    std::int32_t EntryID = 0;
    TWordType EndWordType = 0;
    std::int32_t Context = 0;
    std::string Name;                  // language name
    std::string ScopeName;             // given inside the section by a word of 424, 427 or 423
    bool InheritedType = false;        // the type was taken from the enclosing section
    bool Flag = false;                 // copied from TSection::Flag
};

// A stack: the first element is the file level, the last the innermost section.
using TSectionList = std::vector<TSectionLevel>;

// One declared variable.
struct TVariable {
    std::int32_t ObjectID = 0;
    std::string Name;
    std::string Type; // the declared type text
    std::int32_t EntryID = 0;
};

// One open qualifier chain.
struct TPendingIdentifiers {
    std::string Name; // what the chain refers to: a declared type, "inherited" or "?"
    std::int32_t SectionLevel = 0;
};

// One assignment: the receiving word and the giving word; 0 until found.
struct TDataFlowLink {
    std::int32_t StatementID = 0;
    std::int32_t WordID = 0;
    std::int32_t FromStatementID = 0;
    std::int32_t FromWordID = 0;
};

class TQZLanguageDefinitionsInterface : public QObject {
public:
    // 1. The program folder given to the constructor, ending with "/".
    std::string ProgramFolder;

    // 2. Per-file scanning state; InitializeForNewFile sets it for each file and a
    // change of language carries it over to the other language's object.
    TQZDataAccessInterface* DataAccess = nullptr; // borrowed; the engine owns it
    std::string FileName;       // full path of the file
    std::string FileObjectType; // per-file text a language definition may keep
    std::int32_t FileID = 0;    // QZFILE keys of the file
    std::int32_t SystemID = 0;
    std::int32_t ComputerID = 0;
    std::int32_t ApplicationID = 0;
    std::int32_t LastObjectID = 0;       // last object number handed out
    std::int32_t CurrentObjectID = 0;    // object of new words
    std::int32_t LastEntryID = 0;        // last entry number handed out in the object
    std::int32_t CurrentEntryID = 0;     // entry of new words; 0 the object itself
    std::int32_t CurrentStatementID = 0; // statement of the current row
    std::int32_t NextWordID = 0;         // number of the next word
    // A number no other file of this process has, given by InitializeForNewFile and
    // carried by a change of language: a plug-in that keeps state of its own
    // compares it to know that a new file began (no slot is free for a hook).
    std::uint64_t FileNumber = 0;
    std::vector<TPackageTable> Packages;
    std::vector<TObjectTable> Objects;
    std::vector<TEntryTable> Entries;
    std::vector<TRowTable> Rows;
    std::vector<TWordTable> Words;
    std::vector<TDataFlowLink> DataFlowLinks;
    TSectionList Sections;      // open sections; the file level is never removed
    TSectionList SavedSections; // put aside while another language scans
    std::vector<TVariable> Variables;
    std::vector<TPendingIdentifiers> PendingIdentifiers;
    bool PendingIdentifierActive = false; // the current word continues the innermost chain
    std::string CurrentNamespace;         // scope that new objects take
    std::string PendingQualifier;         // remembered result type (436)
    bool InString = false;
    bool InAltString = false;
    bool InComment = false;
    bool InLineComment = false;
    TWordType LastWordType = -1;          // type of the last word that was not a comment word
    bool KeepObjectOfPreviousWord = false; // new words stay with the object that just ended
    bool KeepEntryOfPreviousWord = false;  // the same for the entry; AppendRow clears both
    std::int32_t RowsSinceFlush = 0;
    bool EndSectionAtNextStatement = false; // the top section ends when the next statement starts
    std::string IncludeFound;               // include named by the current word
    std::string ReturnMarker;   // text that ends an embedded language, empty when none
    std::string ReturnLanguage; // the language to return to at ReturnMarker
    std::vector<std::string> IncludedFiles; // files named by include words of this file

    // 3. Identity, set by the plug-in's constructor.
    std::int32_t LanguageID = 0;   // 10000-19999 database, 20000-29999 procedural, 30000-39999 OO
    std::string LanguageName;      // the engine finds the definition as "LangDef_" + this
    std::string FileExtensions;    // each followed by ";", e.g. ".cs;.csproj;"

    // 4. The fifteen option bytes, in their order.
    bool CaseSensitive = false;           // compare exactly; else both sides upper-cased
    std::uint8_t ReservedByte = 0;        // a small number; nothing reads it
    bool ObjectPerDirectory = false;      // not supported: InitializeForNewFile refuses it
    bool ObjectNameFromFileName = false;  // an object-name word names the object after the file
    bool EntryNameFromFileName = false;   // the same for entries
    bool PackagePerFile = false;          // every new object adds a package row for the file
    bool NestedObjects = false;           // objects nest; saved only at the end of the file
    bool NoSharedDeclarationType = false; // clear: an untyped variable takes the previous type
    bool QualifiedCalls = false;          // call targets in a qualifier chain take its identifier
    bool ReservedFlag = false;            // nothing tests it
    bool UnknownIdentifierMark = false;   // an undeclared qualifying variable gives "?"
    bool LoadIncludedFiles = false;       // include words name files loaded before this one
    bool ObjectInheritance = false;       // icons come from inheritance, chosen later
    bool IdentifiersAlwaysCalls = false;  // an untyped word before an assignment stays a call
    bool EntryLookupByName = false;       // unresolved calls are looked up among all entries

    // 5. The definition tables, filled through their setters (or replaced as a
    // whole); the scanner's look-ups are indexed, see definitionTablesChanged().
    std::vector<TBreakWord> FBreakWords;
    std::vector<TWord> FWords;
    std::string NumberSeparators; // characters that may stand once inside a number
    std::vector<TWordContext> FContexts;
    std::vector<TSection> FSections;
    std::vector<TObjectIcon> FObjectIcons;

    // 6. Built by the constructor from VN.ini [LOAD] ISASCII and TOBECHAR.
    std::vector<TCharTranslation> CharTranslations;

    // 5. (slot) The virtual constructor; reads the character translation from
    // ProgramFolder + "VN.ini".
    TQZLanguageDefinitionsInterface(QObject* Owner, const std::string& ProgramFolder);
    ~TQZLanguageDefinitionsInterface() override;

    // 1. Updates the package, object, entry and variable tables from one word's type.
    virtual void CheckUpdates(std::int32_t WordIndex);
    // 2. Re-types the newest words by the context table.
    virtual void UpdateWordTypesByContext();
    // 3. Binds a word to a declared variable or marks it as a call target.
    virtual void CheckIdentifier(std::int32_t WordIndex);
    // 4. Called by SaveToDB before anything is written; empty here.
    virtual void OnBeforeSaveToDB(bool FileComplete, bool ObjectsComplete);
    // 6. Whether a break token starts at Pos (1-based byte position) of Line; it
    // reports the token's length (at least 1 whenever the answer is true) and word
    // type. Inside strings and comments ReplaceChar is set, whatever the answer, to
    // the UTF-8 text that replaces the character at Pos; it comes in empty.
    virtual bool IsWordBreak(const std::string& Line, std::int32_t Pos, std::int32_t& BreakLength,
                             TWordType& WordType, std::string& ReplaceChar);
    // 7. Glues a number after a joiner (99201) first, then looks the word up among
    // the keywords of the top section's context (inside a string, WordType 400,
    // among the string keywords); true with the found type, else WordType stays.
    virtual bool GetWordType(const std::string& Word, TWordType& WordType);

    // ---- Scanning a file ------------------------------------------------------
    // The loader calls InitializeForNewFile once per file, then for every row
    // IsWordBreak at each position, AppendWord for every word and break token but
    // blanks, and AppendRow; SaveToDB after a flush request, an object end and at
    // the end of the file.

    void InitializeForNewFile(TQZDataAccessInterface* DataAccess, const std::string& FileName,
                              std::int32_t FileID, std::int32_t SystemID,
                              std::int32_t ComputerID, std::int32_t ApplicationID);
    // Appends one word (WordType 0) or break token of the current row at Pos
    // (1-based). True when an object ended with it. NewLanguage is set to the
    // language that scans from here on whenever a section opens or closes, and
    // IncludeFile to an include that must be loaded first.
    bool AppendWord(std::int32_t Row, std::int32_t Pos, const std::string& Word,
                    TWordType WordType, std::string& NewLanguage, std::string& IncludeFile);
    // Appends the finished row (already cut to 255 bytes) and advances the statement.
    // True when the caller should flush.
    bool AppendRow(std::int32_t Row, const std::string& Text);
    // Applies the type of the word at WordIndex to the section stack; true when an
    // object ended.
    bool CheckSectionChange(std::int32_t WordIndex, std::string& NewLanguage);
    // Ends the object or entry of the top section; true when an object ended.
    bool CheckSectionEnd();
    // The type the word at TargetIndex gets from the word at NeighbourIndex, Offset
    // words away (positive: the neighbour stands before the target); 400 inside a
    // string or 0 outside when no rule applies.
    TWordType GetWordTypeByContext(std::int32_t Offset, std::int32_t TargetIndex,
                                   std::int32_t NeighbourIndex, bool InString);
    // Types numeric literals as 448 and marks decimal separators as joiners.
    void CheckValue(std::int32_t WordIndex);

    // ---- Objects, identifiers and saving ---------------------------------------
    // Brings an object that an included file (or a file including this one)
    // declares into this file's tables; Index reports the row found by the second
    // way.
    bool CheckObjectDeclarationInOtherFile(const std::string& Name, std::int32_t ObjectID,
                                           std::int32_t& Index);
    // The declared type of the variable named by the word; empty when none.
    std::string IsVariableDeclaredAs(std::int32_t WordIndex);
    void UpdateLatestVariableDefinition(std::int32_t WordIndex, bool Extend);
    // Embedded SQL at the word at WordIndex, for the languages that replace
    // CheckIdentifier (contexts 350 to 352): a qualifier passes its access type
    // (100006-100009) or its variable use (438) on to the name after its "." and
    // becomes 451 or 452; a table after the "from" (193) of a SELECT is read (100007).
    void checkEmbeddedSqlNames(std::int32_t WordIndex);
    // The word Offset places from the word at WordIndex, nullptr outside the table
    // (words near its end may not have their neighbours yet), and its type, -2
    // outside the table.
    TWordTable* wordNear(std::int32_t WordIndex, std::ptrdiff_t Offset);
    TWordType wordTypeNear(std::int32_t WordIndex, std::ptrdiff_t Offset);
    void CheckPendingIdentifier(std::int32_t WordIndex);
    void CheckDataFlow(std::int32_t WordIndex);
    // Writes what was collected through DataAccess and empties what it wrote: the
    // objects and entries at an object end or the file end, everything at the file
    // end, else all but the newest 50 words and the rows before them.
    void SaveToDB(bool FileComplete, bool ObjectsComplete);
    // Writes the per-file tables into ProgramFolder + "ErrorDump_<file>_<FileID>.txt".
    void DumpAtError(bool FileComplete, bool ObjectsComplete);

    // Table setters, one row each. A plug-in that changes a row of a table in
    // place, instead of through a setter or by replacing the table, calls
    // definitionTablesChanged() afterwards.
    void SetFBreakWords(const std::string& Text, TWordType WordType);
    void SetFWords(const std::string& Text, std::int32_t Context, TWordType WordType);
    // Offset must be -4..4 and not 0, else "ContextError in LanguageDefinition '…'".
    void SetFContexts(std::int32_t Offset, TWordType WordType, std::int32_t Context,
                      TWordType NewWordType);
    void SetFSections(TWordType StartWordType, TWordType EndWordType, TSectionType SectionType,
                      std::int32_t Context, const std::string& Name, bool Flag);
    // At most one of the texts, else "ObjectIconError in LanguageDefinition '…'".
    void SetFObjectIcons(const std::string& Inheritance, const std::string& ObjectType,
                         TIcon Icon);

    // Icon of the first row whose base class equals BaseName or ends it after a
    // "."; 0 when none. Exact with CaseSensitive, else upper-cased.
    std::int32_t GetObjectIconByInheritance(const std::string& BaseName) const;
    // Icon of the first row whose object type is a prefix of ObjectType, case
    // always ignored; 0 when none.
    std::int32_t GetObjectIconByType(const std::string& ObjectType) const;
    // Icon of the first row with both texts empty; 0 when none.
    std::int32_t GetObjectIconDefault() const;

    // The look-ups of the scanner are indexed; this makes them read the tables anew.
    void definitionTablesChanged();

protected:
    // How the strings and characters of a language are written beyond their
    // delimiters, for literalBreakAt.
    struct LiteralSyntax {
        bool backslashEscapes = false; // a backslash takes the quote or backslash after it
        bool verbatimStrings = false;  // @"..." holds backslashes as text and "" as a quote
        bool textBlocks = false;       // """ and a row end open a string to the next """
    };
    // For IsWordBreak, ahead of the tables: true when the literal rules decide a
    // break at Pos (1-based), with its length and type: an escape inside a
    // literal, a quote inside a verbatim string or a text block, the delimiters of
    // a text block. False leaves the position to the tables.
    bool literalBreakAt(const std::string& Line, std::int32_t Pos, const LiteralSyntax& Syntax,
                        std::int32_t& BreakLength, TWordType& WordType);
    // For GetWordType: an empty string closes at once. Its two quotes stand side
    // by side; two quote words apart are quotes inside a text block.
    void closeEmptyString();

private:
    void readCharTranslations();
    // IsWordBreak at line[index] the whole way: translation, return marker, break
    // words.
    bool wordBreakAt(const std::string& line, std::size_t index, std::int32_t& breakLength,
                     TWordType& wordType, std::string& replacement);
    // The replacement of the character at line[index], when it has one.
    void translateAt(const std::string& line, std::size_t index, std::string& replacement) const;
    TSectionLevel fileLevel() const;
    // Removes the top section unless it is the file level, which stands until the
    // file ends whatever the source does.
    void popSection();
    void popBracelessStatements();
    // The level below the top; with the file level alone it stands for itself.
    TSectionLevel& levelBelow();
    // CheckIdentifier, whose failures are swallowed, on the words from first up
    // to end (exclusive), and CheckDataFlow once per word: on a word three before
    // the newest, or at the end of the file on every word still unchecked.
    void runDelayedChecks(std::size_t first, std::size_t end, bool atFileEnd = false);
    // True when the newest word, digits, stands right after a lone number
    // separator at which a value may start, so that both are one number.
    bool separatorBeginsNumber() const;
    // GetWordTypeByContext on indexes known to exist.
    TWordType contextType(std::int32_t offset, std::size_t target, std::size_t neighbour,
                          bool inString);
    void moveStatementIntoCurrentObject(std::size_t wordIndex);
    bool appendWord(std::int32_t Row, std::int32_t Pos, const std::string& Word,
                    TWordType WordType, std::string& NewLanguage, std::string& IncludeFile);

    // Parts of CheckUpdates, each on the newest rows of the tables.
    void nameObject(const std::string& word);
    void addObjectIdentifier(const std::string& word);
    void nameEntry(std::int32_t wordIndex);
    void updateVariables(std::int32_t wordIndex);
    // The row of CurrentObjectID, else the first row; null without objects.
    const TObjectTable* currentObjectRow() const;
    // Parts of SaveToDB: objects and entries; the first count words (marking the
    // rows of calls) and rows.
    void saveObjects(bool nested);
    void saveWords(std::size_t count);
    void saveRows(std::size_t count);

    core::DefinitionTableIndex m_index;
    // The kind of the open string, set by literalBreakAt at its opening quote;
    // plain whenever no string is open.
    enum class OpenLiteral : std::uint8_t { Plain, Verbatim, TextBlock };
    OpenLiteral m_openLiteral = OpenLiteral::Plain;
    // Entries that ended during the current AppendWord; their variables are cut only
    // after the delayed checks of the words before the end have used them.
    std::vector<std::int32_t> m_endedEntries;
    bool m_inAppendWord = false;
};
