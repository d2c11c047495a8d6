#pragma once
// A small language defined through the table setters, for the scanner tests and
// the scanner benchmark: strings of two kinds, block and line comments, two-
// character break words listed before their one-character prefixes, keywords by
// context, an object section, an entry section and a section whose statements go
// on over row ends. It records the identifier checks and word updates it is asked
// for (unless told not to), and declares a variable for every word typed 437;
// with baseChecks it leaves both to the base class instead.

#include <core/TQZLanguageDefinitionsInterface.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace coretests {

// Word and section codes of the test language.
constexpr TWordType kClass = 600;       // "class": opens an object
constexpr TWordType kEndClass = 601;    // "endclass"
constexpr TWordType kFunction = 610;    // "function": opens an entry
constexpr TWordType kEndFunction = 611; // "endfunction"
constexpr TWordType kBegin = 620;       // "begin": statements go on over row ends
constexpr TWordType kEnd = 621;         // "end"
constexpr TWordType kLocal = 700;       // "local": a keyword only inside functions
constexpr TWordType kPrint = 701;       // "print": a keyword everywhere
constexpr TWordType kSelect = 702;      // "SELECT": a keyword only in strings inside functions
constexpr TWordType kVar = 703;         // "var": the next word is declared
constexpr TWordType kOpenBlock = 20;    // "{"
constexpr TWordType kCloseBlock = 21;   // "}"

constexpr std::int32_t kBodyContext = 0;
constexpr std::int32_t kClassContext = 1;
constexpr std::int32_t kFunctionContext = 2;
constexpr std::int32_t kBeginContext = 3;

class TestLanguage : public TQZLanguageDefinitionsInterface {
public:
    struct Check {
        std::string word;
        std::size_t variables; // Variables.size() when the word was checked
    };

    explicit TestLanguage(const std::string& programFolder = "/nonexistent/")
        : TQZLanguageDefinitionsInterface(nullptr, programFolder) {
        LanguageID = 39999;
        LanguageName = "Test";
        FileExtensions = ".tst;";

        // Blanks and strings.
        SetFBreakWords(" ", wtBlank);
        SetFBreakWords("\"", wtStringDelimiter);
        SetFBreakWords("'", wtAltStringDelimiter);
        // Comments come before the division sign they begin with.
        SetFBreakWords("/*", wtCommentOpen);
        SetFBreakWords("*/", wtCommentClose);
        SetFBreakWords("//", wtLineComment);
        SetFBreakWords("/", wtComputation);
        SetFBreakWords("*", wtComputation);
        // The comparison comes before the assignment it begins with.
        SetFBreakWords("==", wtCompare);
        SetFBreakWords("=", wtAssign);
        SetFBreakWords(";", wtStatementEnd);
        SetFBreakWords(".", wtQualifier);
        SetFBreakWords(",", wtComma);
        SetFBreakWords("(", wtOpenParenthesis);
        SetFBreakWords(")", wtCloseParenthesis);
        SetFBreakWords("{", kOpenBlock);
        SetFBreakWords("}", kCloseBlock);
        SetFBreakWords("&", kContinuationMark);

        SetFWords("class", -1, kClass);
        SetFWords("endclass", -1, kEndClass);
        SetFWords("function", -1, kFunction);
        SetFWords("endfunction", -1, kEndFunction);
        SetFWords("begin", -1, kBegin);
        SetFWords("end", -1, kEnd);
        SetFWords("local", kFunctionContext, kLocal);
        SetFWords("print", -1, kPrint);
        SetFWords("SELECT", -kFunctionContext, kSelect);
        SetFWords("var", -1, kVar);

        NumberSeparators = ".";

        // The word after "var" is declared; an untyped word before "(" is a call.
        SetFContexts(1, kVar, -1, wtVariableDeclaration);
        SetFContexts(-1, wtOpenParenthesis, -1, kCallTarget);

        SetFSections(wtStartOfFile, wtEndOfFile, 5, kBodyContext, "", false);
        SetFSections(kClass, kEndClass, stObject, kClassContext, "", false);
        SetFSections(kFunction, kEndFunction, stEntry, kFunctionContext, "", false);
        SetFSections(kBegin, kEnd, 30, kBeginContext, "", true);
    }

    void CheckIdentifier(std::int32_t WordIndex) override {
        if (baseChecks) {
            TQZLanguageDefinitionsInterface::CheckIdentifier(WordIndex);
            return;
        }
        if (record)
            checks.push_back({Words[WordIndex].Word, Variables.size()});
        if (failIdentifierChecks)
            throw std::runtime_error("cannot bind");
    }

    void CheckUpdates(std::int32_t WordIndex) override {
        if (baseChecks) {
            TQZLanguageDefinitionsInterface::CheckUpdates(WordIndex);
            return;
        }
        const TWordTable& word = Words[WordIndex];
        if (record)
            updates.push_back(word.Word);
        if (word.WordType == wtVariableDeclaration)
            Variables.push_back({word.ObjectID, word.Word, "int", word.EntryID});
        if (onUpdate)
            onUpdate(WordIndex);
    }

    bool record = true; // keep checks and updates; a benchmark does not
    // Leave both checks to the base class, as a delivered language does; nothing is
    // recorded then.
    bool baseChecks = false;
    std::vector<Check> checks;
    std::vector<std::string> updates;
    bool failIdentifierChecks = false;
    std::function<void(std::int32_t)> onUpdate;
};

} // namespace coretests
