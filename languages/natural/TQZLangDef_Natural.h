#pragma once
// The NATURAL language definition: its identity, option bytes and definition
// tables, by which the engine knows the language, which files a load gives it and
// how the base class cuts them, and the scanning rules the tables cannot say
// (fixed columns, statement starts, declarations, database access, the object's
// type). The tables are filled once, in the constructor, and never change; the
// engine owns the one object per language. Its own fields belong to the file
// being scanned and start empty for every file.

#include <core/TQZLanguageDefinitionsInterface.h>

#include <cstdint>
#include <string>

class TQZLangDef_Natural : public TQZLanguageDefinitionsInterface {
public:
    // Word types of this language's own.
    static constexpr TWordType kDeclarationParenthesis = 99401; // "(" after a declared name
    static constexpr TWordType kUseFollows = 99402;    // the word after it is a variable use
    static constexpr TWordType kUsePrecedes = 99403;   // the word before it is a variable use
    static constexpr TWordType kExecStart = 99404;     // "exec" opens the EXEC section
    static constexpr TWordType kComputeStart = 99405;  // "compute", up to the assignment
    static constexpr TWordType kAddStart = 99406;      // "add", up to "to"
    static constexpr TWordType kByWord = 99407;        // "by": its neighbours are variable uses
    static constexpr TWordType kCicsStart = 99408;     // "cics" after "exec"
    static constexpr TWordType kViewOf = 99409;        // "of" linking a view to its file
    static constexpr TWordType kRedefine = 99410;      // declared name after, level before
    static constexpr TWordType kRejectStart = 99411;   // "reject", up to "if"
    static constexpr TWordType kFindStatement = 99412; // "find" of a FIND statement

    TQZLangDef_Natural(QObject* Owner, const std::string& ProgramFolder);

    void CheckIdentifier(std::int32_t WordIndex) override;
    void OnBeforeSaveToDB(bool FileComplete, bool ObjectsComplete) override;
    bool IsWordBreak(const std::string& Line, std::int32_t Pos, std::int32_t& BreakLength,
                     TWordType& WordType, std::string& ReplaceChar) override;
    bool GetWordType(const std::string& Word, TWordType& WordType) override;

    // A name that followed DEFINE and is no keyword, waiting to name the newest entry.
    std::string PendingEntryName;
    // The view or table the last database access named; UPDATE, DELETE and STORE at
    // the start of a statement take it as their identifier.
    std::string LastAccessedTable;

private:
    // Empties the fields above when a new file began since they were last used.
    void startFileIfNew();

    std::uint64_t m_fileNumber = 0; // FileNumber of the file the fields belong to
};
