#pragma once
// The web page language definition: its identity and option bytes, by which
// the engine knows the language and which files a load gives it.

#include <core/TQZLanguageDefinitionsInterface.h>

#include <string>

class TQZLangDef_Web : public TQZLanguageDefinitionsInterface {
public:
    TQZLangDef_Web(QObject* Owner, const std::string& ProgramFolder);
};
