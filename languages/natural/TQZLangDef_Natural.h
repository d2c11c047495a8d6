#pragma once
// The NATURAL language definition: its identity, option bytes and definition
// tables, by which the engine knows the language, which files a load gives it and
// how the base class cuts them. The tables are filled once, in the constructor,
// and never change; the engine owns the one object per language.

#include <core/TQZLanguageDefinitionsInterface.h>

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
};
