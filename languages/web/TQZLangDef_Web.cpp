#include "TQZLangDef_Web.h"

TQZLangDef_Web::TQZLangDef_Web(QObject* Owner, const std::string& ProgramFolder)
    : TQZLanguageDefinitionsInterface(Owner, ProgramFolder) {
    LanguageID = 30600;
    LanguageName = "Web";
    FileExtensions = ".html;.htm;.asp;.asa;.jsp;";
    NumberSeparators = ".";
    CaseSensitive = false;
    ReservedByte = 2;
    ObjectPerDirectory = false;
    ObjectNameFromFileName = true;
    EntryNameFromFileName = false;
    PackagePerFile = false;
    NestedObjects = true;
    NoSharedDeclarationType = true;
    QualifiedCalls = true;
    ReservedFlag = false;
    UnknownIdentifierMark = true;
    LoadIncludedFiles = false;
    ObjectInheritance = false;
    IdentifiersAlwaysCalls = false;
    EntryLookupByName = false;
}
