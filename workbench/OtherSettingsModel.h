#pragma once
// The rules of the Other Settings dialog: the single-value VN.ini keys it
// shows, how each is read and shown, and how a change is checked and written.
// Every change goes to VN.ini at once; nothing is written for a value that the
// user did not change.

#include <optional>
#include <string>
#include <vector>

namespace workbench {

// One control of the dialog and the key behind it.
struct OtherSetting {
    enum class Kind { Integer, Text, YesNoList, CheckBox };
    const char* component; // the control's name
    Kind kind;
    const char* readSection; // as the readers spell it
    const char* readKey;
    const char* section; // as the dialog writes it
    const char* key;
};
// The controls in the order the dialog shows them.
const std::vector<OtherSetting>& otherSettings();
const OtherSetting* otherSetting(const std::string& component);

class OtherSettingsModel {
public:
    // settingsPath: VN.ini; font: the engine's window font as name + " " + size,
    // shown when the file has none.
    OtherSettingsModel(std::string settingsPath, std::string font);

    // What a control shows: the text of an edit box or of the chosen list item
    // ("Yes" or "No"), "Yes" or "No" for a check box.
    std::string shown(const std::string& component) const;

    // The change handler: writes the value of a control. Answers false and
    // writes nothing for a component that is not in the table ("Component not
    // recognized" is shown), and writes nothing for an empty text.
    bool SaveChange(const std::string& component, const std::string& value);

    // The check of the width and height boxes: the message for a text that is
    // not a whole number of digits, nothing for one that is.
    static std::optional<std::string> CheckNumeric(const std::string& text);

    // The number of times VN.ini was written.
    int writes() const { return m_writes; }

private:
    std::string m_path;
    std::string m_font;
    int m_writes = 0;
};

} // namespace workbench
