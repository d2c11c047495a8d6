/*
 * Ties each control of the dialog to one key through a fixed table, and reads and writes the
 * settings file by that table. A read uses the upper-case spelling of section and key, a write the
 * mixed-case one; the two differ in letter case alone, so a saved value shows again only if
 * IniFile ignores case. Each call opens the file anew, so no value is cached and the only state
 * that changes is the write counter.
 */
#include "OtherSettingsModel.h"

#include <platform/DialogService.h>
#include <platform/IniFile.h>
#include <platform/Text.h>

#include <charconv>

namespace workbench {

namespace {

using Kind = OtherSetting::Kind;

// "Yes" when the value upper-cased is "YES", else "No".
std::string yesNo(const std::string& value) {
    // An empty value, which a missing key also gives, counts as No.
    return platform::upperCase(value) == "YES" ? "Yes" : "No";
}

} // namespace

const std::vector<OtherSetting>& otherSettings() {
    // Built once, on the first call, and never changed, so the pointers that otherSetting hands
    // out stay valid.
    static const std::vector<OtherSetting> kSettings = {
        // Windows
        {"edtWidth", Kind::Integer, "APPLICATION", "WINDOWWIDTH", "Application", "WindowWidth"},
        {"edtHeight", Kind::Integer, "APPLICATION", "WINDOWHEIGHT", "Application", "WindowHeight"},
        {"edtFont", Kind::Text, "APPLICATION", "FONT", "Application", "Font"},
        // Startup
        {"cbSplash", Kind::YesNoList, "APPLICATION", "SPLASH", "Application", "Splash"},
        {"cbWizard", Kind::YesNoList, "APPLICATION", "WIZARD", "Application", "Wizard"},
        // Logging
        {"cbLoadDebugLog", Kind::YesNoList, "APPLICATION", "LOAD_DEBUG", "Application",
         "Load_Debug"},
        {"cbUserLog", Kind::YesNoList, "APPLICATION", "USERLOG", "Application", "UserLog"},
        // Query result columns
        {"cbHideSystem", Kind::CheckBox, "QUERY", "HIDESYSTEM", "Query", "HideSystem"},
        {"cbHideComputer", Kind::CheckBox, "QUERY", "HIDECOMPUTER", "Query", "HideComputer"},
        {"cbHideApplication", Kind::CheckBox, "QUERY", "HIDEAPPLICATION", "Query",
         "HideApplication"},
        // Middleware and measurement
        {"edtMWSFile", Kind::Text, "LOAD", "MIDDLEWARESETTINGS", "Load", "MiddleWareSettings"},
        {"edtConnectionString", Kind::Text, "MEASURE", "CONNECTIONSTRING", "Measure",
         "ConnectionString"},
    };
    return kSettings;
}

const OtherSetting* otherSetting(const std::string& component) {
    for (const OtherSetting& setting : otherSettings()) {
        if (component == setting.component)
            return &setting;
    }
    return nullptr;
}

OtherSettingsModel::OtherSettingsModel(std::string settingsPath, std::string font)
    : m_path(std::move(settingsPath)), m_font(std::move(font)) {}

std::string OtherSettingsModel::shown(const std::string& component) const {
    const OtherSetting* setting = otherSetting(component);
    if (setting == nullptr)
        return {};
    const platform::IniFile settings(m_path);
    const std::string value = settings.readString(setting->readSection, setting->readKey, "");
    switch (setting->kind) {
    case Kind::Integer:
        // The default is 1024 for edtWidth and 768 for the other Integer row, edtHeight; a further
        // Integer row would get 768 too.
        return std::to_string(settings.readInteger(setting->readSection, setting->readKey,
                                                   component == "edtWidth" ? 1024 : 768));
    case Kind::Text:
        // hasKey separates a missing key, which shows the engine's font, from a key with an empty
        // value, which shows an empty text.
        if (component == "edtFont" && !settings.hasKey(setting->readSection, setting->readKey))
            return m_font;
        return value;
    case Kind::YesNoList:
    case Kind::CheckBox:
        return yesNo(value);
    }
    return {};
}

bool OtherSettingsModel::SaveChange(const std::string& component, const std::string& value) {
    const OtherSetting* setting = otherSetting(component);
    if (setting == nullptr) {
        platform::dialogs().showMessage("Component not recognized");
        return false;
    }
    if (value.empty())
        return false; // the key keeps its old value
    std::string written = value;
    if (setting->kind == Kind::Integer) {
        int number = 0;
        // The whole text must be one number: 12a leaves a character over, a leading blank or plus
        // sign is an error, and so is a value too large for int. Writing the parsed number drops
        // leading zeros, so 0800 is stored as 800.
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (error != std::errc() || end != value.data() + value.size() || number < 0)
            return false;
        written = std::to_string(number);
    }
    platform::IniFile settings(m_path);
    // The comparison uses the normalized number, so entering 0800 over a stored 800 answers true
    // and leaves writes() unchanged.
    if (settings.hasKey(setting->section, setting->key) &&
        settings.readString(setting->section, setting->key, "") == written)
        return true; // already so: the file stays as it is
    settings.writeString(setting->section, setting->key, written);
    settings.save();
    ++m_writes;
    return true;
}

// Looks at the digits only, not at the size: a number too large for int passes here and is refused
// by SaveChange.
std::optional<std::string> OtherSettingsModel::CheckNumeric(const std::string& text) {
    if (text.empty())
        return "Value is reqiured";
    for (char c : text) {
        if (c < '0' || c > '9')
            return "Value is not numeric";
    }
    return std::nullopt;
}

} // namespace workbench
