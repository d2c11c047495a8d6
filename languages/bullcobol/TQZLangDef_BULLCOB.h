#pragma once
// The Bull COBOL language definition: its identity, option bytes and definition
// tables, by which the engine knows the language, which files a load gives it and
// how the base class cuts them. The tables are filled once, in the constructor,
// and never change; the engine owns the one object per language.

#include <core/TQZLanguageDefinitionsInterface.h>

#include <string>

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
};
