#pragma once
// The test language as a delivered language behaves: the base class types
// objects, entries and variables and binds identifiers. Adds type keywords
// ("int", "string"), an include keyword, object and entry names after "class"
// and "function", declared names after a type word, and a parameter list in
// "[" "]".

#include "TestLanguage.h"

namespace coretests {

constexpr TWordType kInclude = 704;     // "include": the next word names a file
constexpr TWordType kParamOpen = 630;   // "["
constexpr TWordType kParamClose = 631;  // "]"
constexpr std::int32_t kParamContext = 4;
constexpr TWordType kTypeWord = 439; // a declared type

class SavingLanguage : public TestLanguage {
public:
    explicit SavingLanguage(const std::string& programFolder = "/nonexistent/")
        : TestLanguage(programFolder) {
        baseChecks = true;
        record = false;
        SetFBreakWords("[", kParamOpen);
        SetFBreakWords("]", kParamClose);
        SetFWords("int", -1, kTypeWord);
        SetFWords("string", -1, kTypeWord);
        SetFWords("include", -1, kInclude);
        SetFContexts(1, kInclude, -1, wtIncludeName);
        SetFContexts(1, kClass, -1, 408);
        SetFContexts(1, kFunction, -1, 431);
        SetFContexts(1, kTypeWord, -1, wtVariableDeclaration);
        SetFSections(kParamOpen, kParamClose, kParameterListSection, kParamContext, "", false);
    }
};

} // namespace coretests
