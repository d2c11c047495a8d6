#pragma once
// The web page language definition: HTML pages and the ASP and JSP pages built
// on them. It holds two sets of tables: the page tables, which the constructor
// puts in place, and the script tables of a JavaScript script element, built
// once beside them and swapped in while such an element is scanned. The engine
// owns the object.

#include <core/TQZLanguageDefinitionsInterface.h>

#include <string>
#include <vector>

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

    TQZLangDef_Web(QObject* Owner, const std::string& ProgramFolder);

    // The tables of a JavaScript script element.
    const TableSet& scriptTables() const { return m_scriptTables; }

private:
    // Fills m_scriptTables through the setters, one call per row as for the
    // page tables, and leaves the tables in place as they were.
    void buildScriptTables();
    // Moves the tables in place out, leaving them empty.
    TableSet takeTables();
    void putTables(TableSet tables);

    TableSet m_scriptTables;
};
