#include "TQZLangDef_Java.h"

TQZLangDef_Java::TQZLangDef_Java(QObject* Owner, const std::string& ProgramFolder)
    : TQZLanguageDefinitionsInterface(Owner, ProgramFolder) {
    LanguageID = 30370;
    LanguageName = "Java";
    FileExtensions = ".java;.project";
    NumberSeparators = ".";
    CaseSensitive = true;
    ReservedByte = 2;
    ObjectPerDirectory = false;
    ObjectNameFromFileName = false;
    EntryNameFromFileName = false;
    PackagePerFile = false;
    NestedObjects = true;
    NoSharedDeclarationType = false;
    QualifiedCalls = true;
    ReservedFlag = false;
    UnknownIdentifierMark = true;
    LoadIncludedFiles = false;
    ObjectInheritance = true;
    IdentifiersAlwaysCalls = true;
    EntryLookupByName = false;
}
