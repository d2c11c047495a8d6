#pragma once
// The program's settings file (VN.ini) in Windows INI syntax. Every line the
// file had is kept as it was, bytes and line end included, so a save after a
// change differs from the file read only in the lines changed. The object owns
// its copy of the lines; the file is touched only by the constructor and save().
//
//   [Section]           a section header; text after the "]" is ignored
//   Key = Value         a key line: blanks around key and value are trimmed,
//                       the value is everything after the first "="
//   ; text  or  # text  a comment line
//   anything else       blank and unknown lines, and key lines before the
//                       first section, are kept but never read
//
// Section and key names are matched without regard to ASCII case. When a name
// appears twice, the first one is read and changed.

#include "AtomicFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniFile {
public:
    // Reads path. A missing file reads as empty (and save() creates it); a
    // file that exists but cannot be read throws Exception naming the path.
    explicit IniFile(std::string path);

    const std::string& path() const { return m_path; }

    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // True when the key is present in the file, even with an empty value.
    bool hasKey(std::string_view section, std::string_view key) const;
    // A decimal integer with an optional sign that fits 32 bits; any other
    // value, or a missing key, gives defaultValue.
    int readInteger(std::string_view section, std::string_view key, int defaultValue) const;

    // Changes the value in place, keeping the line's position, spacing and the
    // key's spelling. A new key goes at the end of its section, before the
    // section's trailing blank lines; a new section goes at the end of the
    // file after a blank line. Throws Exception for a name that would not read
    // back (empty, with a line end, a key with "=", a section with "]", a
    // name that starts or ends with a blank or starts like a comment or
    // header) or a value with a line end. Blanks around a value do not survive.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, int value);
    // Removes every line of the key in every section of that name.
    void deleteKey(std::string_view section, std::string_view key);

    // Keys of the section in file order, each name once, as first spelled.
    std::vector<std::string> sectionKeys(std::string_view section) const;
    // Section names in file order, each once, as first spelled.
    std::vector<std::string> sections() const;

    // Writes the whole file atomically. Owner-only (mode 0600) unless told
    // otherwise, since VN.ini may hold connection strings.
    void save(AtomicWriteOptions options = {.ownerOnly = true}) const;

private:
    struct Line {
        enum class Kind { Other, Section, Key };
        Kind kind = Kind::Other;
        std::string name;   // section or key name, trimmed
        std::string text;   // the whole line, or for a key everything before the value
        std::string value;  // keys only
        std::string suffix; // keys only: blanks after the value
        std::string end;    // "\r\n", "\n", "\r", or "" on a last line without one
    };

    void parse(std::string_view bytes);
    std::size_t findKey(std::string_view section, std::string_view key) const;
    std::size_t findSection(std::string_view section) const;
    void insertLine(std::size_t at, Line line);

    std::string m_path;
    std::vector<Line> m_lines;
    std::string m_newLineEnd = "\r\n"; // the first line end read, for added lines
};

} // namespace platform
