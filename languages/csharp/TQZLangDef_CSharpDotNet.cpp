#include "TQZLangDef_CSharpDotNet.h"

TQZLangDef_CSharpDotNet::TQZLangDef_CSharpDotNet(QObject* Owner, const std::string& ProgramFolder)
    : TQZLanguageDefinitionsInterface(Owner, ProgramFolder) {
    LanguageID = 30360;
    LanguageName = "CSharpDotNet";
    FileExtensions = ".cs;.csproj;";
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
    UnknownIdentifierMark = false;
    LoadIncludedFiles = false;
    ObjectInheritance = true;
    IdentifiersAlwaysCalls = true;
    EntryLookupByName = false;
}
