#pragma once
// The Java language definition: its identity, option bytes and definition
// tables, which serve Java source, the Java blocks of JSP pages and project
// description files. The tables are filled once, in the constructor, and never
// change; the engine owns the one object per language.

#include <core/TQZLanguageDefinitionsInterface.h>

#include <string>

class TQZLangDef_Java : public TQZLanguageDefinitionsInterface {
public:
    // Word types of this language's own.
    static constexpr TWordType kBaseTypeName = 99401; // a base-type name after "extends", ":", "."

    TQZLangDef_Java(QObject* Owner, const std::string& ProgramFolder);
};
