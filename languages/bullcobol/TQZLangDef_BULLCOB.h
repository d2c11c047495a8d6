#pragma once
// The Bull COBOL language definition: its identity and option bytes, by which
// the engine knows the language and which files a load gives it.

#include <core/TQZLanguageDefinitionsInterface.h>

#include <string>

class TQZLangDef_BULLCOB : public TQZLanguageDefinitionsInterface {
public:
    TQZLangDef_BULLCOB(QObject* Owner, const std::string& ProgramFolder);
};
