#include "TQZLangDef_Natural.h"

TQZLangDef_Natural::TQZLangDef_Natural(QObject* Owner, const std::string& ProgramFolder)
    : TQZLanguageDefinitionsInterface(Owner, ProgramFolder) {
    LanguageID = 20550;
    LanguageName = "Natural";
    FileExtensions = ".nat;";
    NumberSeparators = " ";
    CaseSensitive = false;
    ReservedByte = 5;
    ObjectPerDirectory = false;
    ObjectNameFromFileName = true;
    EntryNameFromFileName = false;
    PackagePerFile = false;
    NestedObjects = false;
    NoSharedDeclarationType = false;
    QualifiedCalls = false;
    ReservedFlag = false;
    UnknownIdentifierMark = true;
    LoadIncludedFiles = false;
    ObjectInheritance = false;
    IdentifiersAlwaysCalls = false;
    EntryLookupByName = false;
}
