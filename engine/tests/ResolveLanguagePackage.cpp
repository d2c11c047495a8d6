// Throw-away languages for the resolution tests and benchmark, registered by
// name like a language plug-in:
//
// - "Resolve" (".rsv", object-oriented, qualified calls, inheritance): a small
//   language scanned by the base class. "class NAME [extends BASE]" ...
//   "endclass" is an object, "function NAME" ... "endfunction" an entry, a name
//   before "(" a call; "A.B(" calls B through A.
// - "ResolveCobol" (20520) and "ResolveLabels" (-55): the identifiers and options
//   of the procedural languages whose label references the resolution knows; no
//   scanning of their own, the tests write their rows directly.

#include <core/Globals.h>
#include <core/TQZLanguageDefinitionsInterface.h>

#include <platform/ClassRegistry.h>

namespace {

constexpr TWordType kClass = 600;
constexpr TWordType kEndClass = 601;
constexpr TWordType kFunction = 610;
constexpr TWordType kEndFunction = 611;
constexpr TWordType kExtends = 620;
constexpr TWordType kObjectName = 408;
constexpr TWordType kObjectInherits = 410;
constexpr TWordType kEntryName = 431;

class TQZLangDef_Resolve : public TQZLanguageDefinitionsInterface {
public:
    TQZLangDef_Resolve(QObject* Owner, const std::string& ProgramFolder)
        : TQZLanguageDefinitionsInterface(Owner, ProgramFolder) {
        LanguageID = 39997;
        LanguageName = "Resolve";
        FileExtensions = ".rsv;";
        QualifiedCalls = true;
        ObjectInheritance = true;

        SetFBreakWords(" ", wtBlank);
        SetFBreakWords(";", wtStatementEnd);
        SetFBreakWords(".", wtQualifier);
        SetFBreakWords(",", wtComma);
        SetFBreakWords("(", wtOpenParenthesis);
        SetFBreakWords(")", wtCloseParenthesis);

        SetFWords("class", -1, kClass);
        SetFWords("endclass", -1, kEndClass);
        SetFWords("function", -1, kFunction);
        SetFWords("endfunction", -1, kEndFunction);
        SetFWords("extends", -1, kExtends);

        SetFContexts(1, kClass, -1, kObjectName);
        SetFContexts(1, kExtends, -1, kObjectInherits);
        SetFContexts(1, kFunction, -1, kEntryName);
        SetFContexts(-1, wtOpenParenthesis, -1, kCallTarget);

        SetFSections(wtStartOfFile, wtEndOfFile, 5, 0, "", false);
        SetFSections(kClass, kEndClass, stObject, 1, "", false);
        SetFSections(kFunction, kEndFunction, stEntry, 2, "", false);
    }

    // Names are bound by the words around them, not by declarations.
    void CheckIdentifier(std::int32_t) override {}

    // A call after "A ." is made through A.
    void OnBeforeSaveToDB(bool, bool) override {
        for (std::size_t i = 2; i < Words.size(); ++i) {
            TWordTable& w = Words[i];
            if (w.WordType == kCallTarget && w.ObjectIdentifier.empty() &&
                Words[i - 1].Word == "." && Words[i - 2].StatementID == w.StatementID)
                w.ObjectIdentifier = Words[i - 2].Word;
        }
    }
};

class TQZLangDef_ResolveCobol : public TQZLanguageDefinitionsInterface {
public:
    TQZLangDef_ResolveCobol(QObject* Owner, const std::string& ProgramFolder)
        : TQZLanguageDefinitionsInterface(Owner, ProgramFolder) {
        LanguageID = 20520;
        LanguageName = "ResolveCobol";
        FileExtensions = ".rcb;";
        UnknownIdentifierMark = true;
    }
};

class TQZLangDef_ResolveLabels : public TQZLanguageDefinitionsInterface {
public:
    TQZLangDef_ResolveLabels(QObject* Owner, const std::string& ProgramFolder)
        : TQZLanguageDefinitionsInterface(Owner, ProgramFolder) {
        LanguageID = -55;
        LanguageName = "ResolveLabels";
        FileExtensions = ".rlb;";
    }
};

const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<TQZLanguageDefinitionsInterface, TQZLangDef_Resolve, QObject*, std::string>(
        "TQZLangDef_Resolve");
    r.add<TQZLanguageDefinitionsInterface, TQZLangDef_ResolveCobol, QObject*, std::string>(
        "TQZLangDef_ResolveCobol");
    r.add<TQZLanguageDefinitionsInterface, TQZLangDef_ResolveLabels, QObject*, std::string>(
        "TQZLangDef_ResolveLabels");
});

} // namespace
