#pragma once
// The C# language definition: its identity, option bytes and definition tables,
// which serve C# source and both layouts of the project files that list it, and
// the scanning rules the tables cannot say (strings, nested classes, field
// initialisers, constructor calls after "new", qualified types, code-behind and
// designer files). The tables are filled once, in the constructor, and never
// change; the engine owns the one object per language. Its own fields belong to
// the file being scanned and start cleared for every file.

#include <core/TQZLanguageDefinitionsInterface.h>

#include <languages/shared/BraceScanSteps.h>

#include <cstdint>
#include <string>
#include <vector>

class TQZLangDef_CSharpDotNet : public TQZLanguageDefinitionsInterface {
public:
    // Word types of this language's own.
    static constexpr TWordType kBaseTypeName = 99401;   // a base-type name in an inheritance list
    static constexpr TWordType kMarkupFileKind = 99403; // "xaml" or "Master" in a project file

    TQZLangDef_CSharpDotNet(QObject* Owner, const std::string& ProgramFolder);

    void CheckIdentifier(std::int32_t WordIndex) override;
    void OnBeforeSaveToDB(bool FileComplete, bool ObjectsComplete) override;
    bool IsWordBreak(const std::string& Line, std::int32_t Pos, std::int32_t& BreakLength,
                     TWordType& WordType, std::string& ReplaceChar) override;
    bool GetWordType(const std::string& Word, TWordType& WordType) override;

    // Set by "=" and cleared by ";", the end of an attribute and a new statement:
    // while it is set "(" opens no method and "{" no property.
    bool InAssignment = false;
    // Set by the word after "new", cleared by ";" and a new statement: the next "("
    // makes the word before it a constructor call.
    bool AfterNew = false;

private:
    // Clears the fields above when a new file began since they were last used.
    void startFileIfNew();

    std::uint64_t m_fileNumber = 0; // FileNumber of the file the fields belong to
    shared::CheckedWords m_checked; // the words CheckIdentifier has seen in this file
};
