/*
 * Supplies the fallback bodies behind the engine's interface, so a caller holding only the base
 * class can call any operation without a pure virtual in the way. Calls keep no state here:
 * nothing passed to one operation changes what a later one answers, and no order between them
 * matters. Operations with a result return a fixed neutral value whatever the arguments. The
 * parameter names stay as comments, which documents each slot without unused-parameter warnings.
 */
#include "TQZBaseFunctionsInterface.h"

#include "TQZDataAccessInterface.h"

// Every body does nothing: the engine overrides what it supports.

TQZBaseFunctionsInterface::TQZBaseFunctionsInterface(QObject* Owner) : QObject(Owner) {}

// Virtual through QObject, so an owner deleting its children by QObject pointer also runs the
// destructor of the derived engine.
TQZBaseFunctionsInterface::~TQZBaseFunctionsInterface() = default;

// The name is not recorded, so GetFunction below answers null even for a name registered here.
void TQZBaseFunctionsInterface::RegisterFunctionClass(const std::string& /*Name*/) {}

void TQZBaseFunctionsInterface::InitializeFunctions() {}

// Returns normally in this body, so statements after the call still run; only an override can end
// the program.
void TQZBaseFunctionsInterface::QZError(const std::string& /*Source*/,
                                        const std::string& /*Message*/) {}

// The empty answer reads as success under the error-text convention, although no window was
// opened. Sender is neither read nor kept.
std::string TQZBaseFunctionsInterface::NewWindow(const std::string& /*Kind*/,
                                                 const std::string& /*FileName*/,
                                                 const std::string& /*SourceDBName*/,
                                                 QObject* /*Sender*/, const std::string& /*Mode*/) {
    return {};
}

void TQZBaseFunctionsInterface::WindowActivated(QObject* /*Sender*/) {}

void TQZBaseFunctionsInterface::ActivateWindow(QObject* /*Sender*/) {}

void TQZBaseFunctionsInterface::WindowNameChanged(QObject* /*Sender*/,
                                                  const std::string& /*NewName*/) {}

// Leaves the public WindowFontName and WindowFontSize as they were: after a call with size 12 on a
// fresh object, WindowFontSize is still 0.
void TQZBaseFunctionsInterface::WindowFontChanged(const std::string& /*FontName*/,
                                                  std::int32_t /*FontSize*/) {}

void TQZBaseFunctionsInterface::WindowClosed(QObject* /*Sender*/) {}

void TQZBaseFunctionsInterface::TileWindows(QObject* /*Sender*/) {}

void TQZBaseFunctionsInterface::HandleAllWindows(const std::string& /*Command*/) {}

void TQZBaseFunctionsInterface::OpenToolWindow(const std::string& /*Name*/) {}

void TQZBaseFunctionsInterface::ShowObjectInformation(const std::string& /*SourceDBName*/,
                                                      const std::string& /*ObjectName*/,
                                                      std::int32_t /*FileID*/,
                                                      std::int32_t /*ObjectID*/) {}

// VarType does not shape the answer: the same default-constructed Variant comes back for every
// requested type.
platform::Variant TQZBaseFunctionsInterface::ReadDocParameter(const std::string& /*FileName*/,
                                                              const std::string& /*Section*/,
                                                              const std::string& /*Key*/,
                                                              std::uint16_t /*VarType*/) {
    return {};
}

// The value is dropped, so reading the same key afterwards still gives the default Variant.
void TQZBaseFunctionsInterface::WriteDocParameter(const std::string& /*FileName*/,
                                                  const std::string& /*Section*/,
                                                  const std::string& /*Key*/,
                                                  std::uint16_t /*VarType*/,
                                                  const platform::Variant& /*Value*/) {}

QObject* TQZBaseFunctionsInterface::GetFunction(const std::string& /*Name*/,
                                                const std::string& /*Param*/) {
    return nullptr;
}

// Null for either value of NewConnection and without raising, so a caller must test the pointer
// before use, and has nothing to delete.
TQZDataAccessInterface* TQZBaseFunctionsInterface::ConnectDB(const std::string& /*DBName*/,
                                                             bool /*NewConnection*/) {
    return nullptr;
}

void TQZBaseFunctionsInterface::LoadDB(QObject* /*Progress*/, const std::string& /*DBName*/,
                                       bool /*Folders*/, bool /*RepScripts*/,
                                       const std::string& /*FromDB*/,
                                       const std::string& /*Option*/) {}

void TQZBaseFunctionsInterface::DeleteFilesInDB(const std::string& /*DBName*/, bool /*Flag1*/,
                                                bool /*Flag2*/, const std::string& /*Folder*/) {}

std::string TQZBaseFunctionsInterface::GetLanguageName(std::int32_t /*LanguageID*/) {
    return {};
}

bool TQZBaseFunctionsInterface::GetEditorSettings(std::int32_t /*LanguageID*/,
                                                  std::string& /*StartCommand*/,
                                                  std::string& /*EditorName*/,
                                                  std::string& /*FindShortcutKey*/) {
    return false;
}

// Empty for every combination of flags, so a loop asking for First and then Next until the text is
// empty ends at once.
std::string TQZBaseFunctionsInterface::GetSourceDBName(bool /*First*/, bool /*Next*/,
                                                       bool /*Default*/) {
    return {};
}

// Shares the answer 0 with GetSourceDBLastChanged, so comparing the two finds no difference.
std::int32_t TQZBaseFunctionsInterface::GetSourceDBLastLoaded(const std::string& /*DBName*/) {
    return 0;
}

std::int32_t TQZBaseFunctionsInterface::GetSourceDBLastChanged(const std::string& /*DBName*/) {
    return 0;
}

std::string TQZBaseFunctionsInterface::GetSourceDBDescription(const std::string& /*DBName*/) {
    return {};
}

// Text is discarded, yet the empty error text reads as success; GetSourceDBDescription stays empty
// afterwards.
std::string TQZBaseFunctionsInterface::SetSourceDBDescription(const std::string& /*DBName*/,
                                                              const std::string& /*Text*/) {
    return {};
}

void TQZBaseFunctionsInterface::ExitApplication() {}

void TQZBaseFunctionsInterface::LogUse(const std::string& /*Time*/, const std::string& /*Source*/,
                                       const std::string& /*Detail*/) {}

// An empty error text here means only that no failure was reported, not that a window received the
// macro.
std::string TQZBaseFunctionsInterface::DoMakro(const std::string& /*Name*/,
                                               const std::string& /*Param1*/,
                                               const std::string& /*Param2*/) {
    return {};
}
