#pragma once
// The NATURAL language definition: its identity and option bytes, by which
// the engine knows the language and which files a load gives it.

#include <core/TQZLanguageDefinitionsInterface.h>

#include <string>

class TQZLangDef_Natural : public TQZLanguageDefinitionsInterface {
public:
    TQZLangDef_Natural(QObject* Owner, const std::string& ProgramFolder);
};
