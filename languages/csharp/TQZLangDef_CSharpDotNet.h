#pragma once
// The C# language definition: its identity, option bytes and definition tables,
// which serve C# source and both layouts of the project files that list it. The
// tables are filled once, in the constructor, and never change; the engine owns
// the one object per language.

#include <core/TQZLanguageDefinitionsInterface.h>

#include <string>

class TQZLangDef_CSharpDotNet : public TQZLanguageDefinitionsInterface {
public:
    // Word types of this language's own.
    static constexpr TWordType kBaseTypeName = 99401;   // a base-type name in an inheritance list
    static constexpr TWordType kMarkupFileKind = 99403; // "xaml" or "Master" in a project file

    TQZLangDef_CSharpDotNet(QObject* Owner, const std::string& ProgramFolder);
};
