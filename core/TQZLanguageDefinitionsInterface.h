#pragma once
// The base class of every language definition. A plug-in derives from it, fills
// the definition tables in its constructor through the five setters (row order
// carries meaning: the first matching row wins), sets its identity and option
// bytes, and overrides a few virtual operations; the base class holds the tables
// and the scanner. The engine creates one object per language, by the class
// name "TQZLangDef_" + language name, and owns it.
//
// The virtual operations are declared in their slot order, which separately
// built packages rely on: never reorder or insert.

#include "Globals.h"

#include <QObject>

#include <cstdint>
#include <string>
#include <vector>

class TQZLanguageDefinitionsInterface : public QObject {
public:
    // 1. The program folder given to the constructor, ending with "/".
    std::string ProgramFolder;

    // 3. Identity, set by the plug-in's constructor.
    std::int32_t LanguageID = 0;   // 10000-19999 database, 20000-29999 procedural, 30000-39999 OO
    std::string LanguageName;      // the engine finds the definition as "LangDef_" + this
    std::string FileExtensions;    // each followed by ";", e.g. ".cs;.csproj;"

    // 4. The fifteen option bytes, in their order.
    bool CaseSensitive = false;           // compare exactly; else both sides upper-cased
    std::uint8_t ReservedByte = 0;        // a small number; nothing reads it
    bool ObjectPerDirectory = false;      // one object spans all files of a folder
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

    // 5. The definition tables, filled only through their setters.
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
    // 6. Whether a word break stands at Pos (1-based) of Line. ReplaceChar
    // carries a translated character as UTF-8 text, empty for none.
    virtual bool IsWordBreak(const std::string& Line, std::int32_t Pos, std::int32_t& BreakLength,
                             TWordType& WordType, std::string& ReplaceChar);
    // 7. Looks the word up among the keywords; true when it found a type.
    virtual bool GetWordType(const std::string& Word, TWordType& WordType);

    // Table setters, one row each.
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

private:
    void readCharTranslations();
};
