#pragma once
// The Bull COBOL language definition: its identity, option bytes and definition
// tables, by which the engine knows the language, which files a load gives it and
// how the base class cuts them, and the scanning rules the tables cannot say
// (fixed columns, paragraphs and sections as entries, statement starts, numbers,
// ENTRY names, DECLARE TABLE, the object's name and copy members). The tables are
// filled once, in the constructor, and never change; the engine owns the one
// object per language. Its own fields belong to the file being scanned and start
// empty for every file.

#include <core/TQZLanguageDefinitionsInterface.h>

#include <cstdint>
#include <string>
#include <vector>

// One name of an ENTRY statement.
struct TGlobalEntry {
    std::string Name;
};

class TQZLangDef_BULLCOB : public TQZLanguageDefinitionsInterface {
public:
    // Word types of this language's own.
    static constexpr TWordType kDeclarationParenthesis = 99401; // "(" after a declared name
    static constexpr TWordType kProcedureSection = 99402; // "section" in the procedure division
    static constexpr TWordType kUseFollows = 99403;    // the word after it is a variable use
    static constexpr TWordType kUsePrecedes = 99404;   // the word before it is a variable use
    static constexpr TWordType kExecStart = 99405;     // "exec" opens the EXEC section
    static constexpr TWordType kComputeStart = 99406;  // "compute" opens the COMPUTE section
    static constexpr TWordType kSubtractStart = 99407; // "subtract", up to "from"
    static constexpr TWordType kByWord = 99408;        // "by": its neighbours are variable uses
    static constexpr TWordType kCicsStart = 99409;     // "cics" after "exec"
    static constexpr TWordType kEntryStart = 99410;    // "entry", up to the statement's "."
    static constexpr TWordType kEntryWord = 99411;     // a name in an ENTRY statement

    TQZLangDef_BULLCOB(QObject* Owner, const std::string& ProgramFolder);

    void CheckIdentifier(std::int32_t WordIndex) override;
    void OnBeforeSaveToDB(bool FileComplete, bool ObjectsComplete) override;
    bool IsWordBreak(const std::string& Line, std::int32_t Pos, std::int32_t& BreakLength,
                     TWordType& WordType, std::string& ReplaceChar) override;
    bool GetWordType(const std::string& Word, TWordType& WordType) override;

    // The next paragraph label or SECTION header starts an entry.
    bool NextLabelStartsEntry = false;
    // The names of the file's ENTRY statements, callable from other objects.
    std::vector<TGlobalEntry> GlobalEntries;

private:
    // Empties the fields above when a new file began since they were last used.
    void startFileIfNew();

    std::uint64_t m_fileNumber = 0; // FileNumber of the file the fields belong to
};
