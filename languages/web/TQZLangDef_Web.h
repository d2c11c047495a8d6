#pragma once
// The web page language definition: HTML pages and the ASP and JSP pages built
// on them. It holds two sets of tables: the page tables, which the constructor
// puts in place and keeps a copy of, and the script tables of a JavaScript
// script element, built once beside them and swapped in while such an element
// is scanned. Every file starts in page mode with fresh counters, whatever the
// file before it left behind. The engine owns the object.

#include <core/TQZLanguageDefinitionsInterface.h>

#include <cstdint>
#include <string>
#include <vector>

// The running number of one object type or anonymous identifier in the current file.
struct TObjectTypeCounter {
    std::string Text;
    std::int32_t Count = 0;
};

// A text that opens an inline block of another language on an ASP or JSP page.
struct TInlineLanguageTag {
    std::string Tag;      // compared case-sensitively; every tag begins with "<"
    std::string Language; // empty for "<%", the block of the page's own server language
};

class TQZLangDef_Web : public TQZLanguageDefinitionsInterface {
public:
    // Word types of this language's own; the scanning rules test several of them.
    static constexpr TWordType kScriptTagOpen = 99403;     // "<script": opens the script tag
    static constexpr TWordType kScriptTagClose = 99404;    // "</script>": closes it, ends script
    static constexpr TWordType kScriptSourceOpen = 99405;  // "src" in a script start tag
    static constexpr TWordType kScriptSourceClose = 99406; // ">" that closes the source
    static constexpr TWordType kScriptLanguageAttribute = 99407; // "language" in a script tag
    static constexpr TWordType kScriptLanguageValue = 99408;     // its value, the script language
    static constexpr TWordType kScriptStartTagEnd = 99409;       // ">" ending a script start tag
    static constexpr TWordType kLinkTagOpen = 99410;             // "<link": opens the link tag
    static constexpr TWordType kLinkTagClose = 99411;            // ">" that closes it
    static constexpr TWordType kJspJavaBlock = 99412;            // "<%" of a JSP page: Java
    static constexpr TWordType kAspVbBlock = 99413;              // "<%" of an ASP page: VB6
    static constexpr TWordType kSqlTagBlock = 99414;             // an inline tag of language "SQL"
    static constexpr TWordType kCTagBlock = 99415;               // an inline tag of language "C"

    // The tables that are swapped as a whole; the object icons are never swapped.
    struct TableSet {
        std::vector<TBreakWord> breakWords;
        std::vector<TWord> words;
        std::string numberSeparators;
        std::vector<TWordContext> contexts;
        std::vector<TSection> sections;
    };

    // The running numbers of the current file; empty at creation and after every file.
    std::vector<TObjectTypeCounter> FObjectTypeCounters;
    // Set up at the first break of every ASP or JSP page; grows by tag-library prefixes.
    std::vector<TInlineLanguageTag> FInlineLanguageTags;
    // The value of the last "language" or "type" attribute ("text/javascript") of
    // the current script start tag, the marker "JAVASCRIPT_ACTIVE" while the script
    // tables are in place, or empty.
    std::string ScriptLanguage;
    // The constructor's page tables, put back after script mode.
    TableSet SavedPageTables;

    // Overrides of the base class, in its slot order.
    void CheckIdentifier(std::int32_t WordIndex) override;
    void OnBeforeSaveToDB(bool FileComplete, bool ObjectsComplete) override;
    TQZLangDef_Web(QObject* Owner, const std::string& ProgramFolder);
    bool IsWordBreak(const std::string& Line, std::int32_t Pos, std::int32_t& BreakLength,
                     TWordType& WordType, std::string& ReplaceChar) override;
    bool GetWordType(const std::string& Word, TWordType& WordType) override;

    // The next running number for Text in the current file, from 1.
    std::int32_t GetObjectTypeCounter(const std::string& Text);
    // Puts the page tables and the page option bytes back in place.
    void RestoreWebParser();

    // The tables of a JavaScript script element.
    const TableSet& scriptTables() const { return m_scriptTables; }

private:
    // The fifteen option bytes, in their order.
    struct OptionBytes {
        bool caseSensitive = false;
        std::uint8_t reservedByte = 0;
        bool objectPerDirectory = false;
        bool objectNameFromFileName = false;
        bool entryNameFromFileName = false;
        bool packagePerFile = false;
        bool nestedObjects = false;
        bool noSharedDeclarationType = false;
        bool qualifiedCalls = false;
        bool reservedFlag = false;
        bool unknownIdentifierMark = false;
        bool loadIncludedFiles = false;
        bool objectInheritance = false;
        bool identifiersAlwaysCalls = false;
        bool entryLookupByName = false;
    };
    OptionBytes optionBytes() const;
    void setOptionBytes(const OptionBytes& options);

    // Fills m_scriptTables through the setters, one call per row as for the
    // page tables, and leaves the tables in place as they were.
    void buildScriptTables();
    // Moves the tables in place out, leaving them empty.
    TableSet takeTables();
    void putTables(TableSet tables);

    // Resets what this definition keeps per file when FileNumber names a file it
    // has not seen yet: a file that failed, or ended inside another language,
    // never reached the end-of-file reset.
    void startFileIfNew();
    // The page type and the root object's name from the file name.
    void derivePageFromFileName();
    bool isServerPage() const { return FileObjectType == "ASP" || FileObjectType == "JSP"; }
    bool inScriptMode() const;
    void enterScriptMode();

    TableSet m_scriptTables;
    OptionBytes m_pageOptions; // as the constructor set them
    std::uint64_t m_fileNumber = 0; // the FileNumber the per-file fields belong to
};
