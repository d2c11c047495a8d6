#include "TQZLangDef_BULLCOB.h"

TQZLangDef_BULLCOB::TQZLangDef_BULLCOB(QObject* Owner, const std::string& ProgramFolder)
    : TQZLanguageDefinitionsInterface(Owner, ProgramFolder) {
    LanguageID = 20570;
    LanguageName = "BULLCOB";
    FileExtensions = ".bullcob;";
    NumberSeparators = " ";
    CaseSensitive = false;
    ReservedByte = 5;
    ObjectPerDirectory = false;
    ObjectNameFromFileName = false;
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
