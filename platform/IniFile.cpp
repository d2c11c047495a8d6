/*
 * Holds a settings file as a list of classified lines and edits that list. The constructor cuts
 * the bytes into lines, keeping for each key line the parts before and after its value, so that
 * save can join the pieces again without reformatting. Lookups walk the list and remember whether
 * the last header seen was the wanted section. Changes stay in memory until save writes the whole
 * list.
 */
#include "IniFile.h"

#include "Exception.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <sys/stat.h>

namespace platform {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The answer is a view into the caller's text, so it must not outlive it. Text of nothing but
// blanks gives an empty view.
std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names are matched on ASCII letters only: other bytes (Windows-1252 or
// UTF-8) compare as they are, so no locale changes what matches.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

bool hasLineEnd(std::string_view text) {
    return text.find_first_of("\r\n") != text.npos;
}

// Refuses names that parse would read back differently or not at all. The test for empty comes
// first because the later ones read the first and last character.
void checkName(std::string_view what, std::string_view name, std::string_view forbidden) {
    const char* reason = nullptr;
    if (name.empty())
        reason = "it is empty";
    else if (hasLineEnd(name))
        reason = "it holds a line end";
    else if (name.find_first_of(forbidden) != name.npos)
        reason = "it holds a character that ends the name";
    else if (isBlank(name.front()) || isBlank(name.back()))
        reason = "it starts or ends with a blank";
    else if (name.front() == ';' || name.front() == '#' || name.front() == '[')
        reason = "it starts like a comment or a section header";
    if (reason)
        throw Exception("Cannot write the settings " + std::string(what) + " \"" +
                        std::string(name) + "\": " + reason);
}

} // namespace

IniFile::IniFile(std::string path) : m_path(std::move(path)) {
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return;
        throw Exception("Cannot read \"" + m_path + "\": " + std::strerror(errno));
    }
    parse(readWholeFile(m_path));
}

// Stores one Line for each line of the file. Text before the first header is kept as Other, even
// when it looks like a key.
void IniFile::parse(std::string_view bytes) {
    bool endSeen = false;
    bool inSection = false;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t stop = bytes.find_first_of("\r\n", pos);
        Line line;
        std::string_view raw;
        if (stop == bytes.npos) {
            raw = bytes.substr(pos);
            pos = bytes.size();
        } else {
            raw = bytes.substr(pos, stop - pos);
            // A "\r\n" pair is one line end; a lone "\r" or "\n" is also one. At the last byte the
            // comparison sees a single character and so gives 1.
            std::size_t endLength = bytes.compare(stop, 2, "\r\n") == 0 ? 2 : 1;
            line.end = std::string(bytes.substr(stop, endLength));
            pos = stop + endLength;
            if (!endSeen) {
                // The first line end found decides how added lines end; a file that mixes them
                // keeps its other lines as they are.
                m_newLineEnd = line.end;
                endSeen = true;
            }
        }

        std::string_view content = trim(raw);
        std::size_t equals = raw.find('=');
        if (content.empty() || content.front() == ';' || content.front() == '#') {
            line.kind = Line::Kind::Other;
        } else if (content.front() == '[' && content.find(']') != content.npos) {
            line.kind = Line::Kind::Section;
            // The name ends at the first "]", so "[Main] x" gives "Main" while the whole line
            // stays in text.
            line.name = std::string(trim(content.substr(1, content.find(']') - 1)));
            inSection = true;
        } else if (inSection && equals != raw.npos && !trim(raw.substr(0, equals)).empty()) {
            line.kind = Line::Kind::Key;
            line.name = std::string(trim(raw.substr(0, equals)));
            // Cuts the line so that text + value + suffix is the line again. For "Port = 80 " the
            // "=" is at 5, the value runs from 7 to 9, and the parts are "Port = ", "80" and " ".
            std::size_t valueStart = equals + 1;
            while (valueStart < raw.size() && isBlank(raw[valueStart]))
                ++valueStart;
            std::size_t valueEnd = raw.size();
            while (valueEnd > valueStart && isBlank(raw[valueEnd - 1]))
                --valueEnd;
            line.text = std::string(raw.substr(0, valueStart));
            line.value = std::string(raw.substr(valueStart, valueEnd - valueStart));
            line.suffix = std::string(raw.substr(valueEnd));
        }
        if (line.kind != Line::Kind::Key)
            line.text = std::string(raw);
        m_lines.push_back(std::move(line));
    }
}

// A section that appears several times is searched in all its places, so a key missing from the
// first may be found in a later one.
std::size_t IniFile::findKey(std::string_view section, std::string_view key) const {
    bool inside = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == Line::Kind::Section)
            inside = sameName(line.name, section);
        else if (inside && line.kind == Line::Kind::Key && sameName(line.name, key))
            return i;
    }
    return kNone;
}

std::size_t IniFile::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Line::Kind::Section && sameName(m_lines[i].name, section))
            return i;
    return kNone;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    std::size_t at = findKey(section, key);
    return at == kNone ? std::string(defaultValue) : m_lines[at].value;
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const {
    return findKey(section, key) != kNone;
}

int IniFile::readInteger(std::string_view section, std::string_view key, int defaultValue) const {
    std::size_t at = findKey(section, key);
    if (at == kNone)
        return defaultValue;
    std::string_view text = m_lines[at].value;
    // from_chars takes a minus sign but no plus, so one plus is dropped. "+-5" keeps its plus and
    // therefore fails, as does a lone "+".
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole value must be used up: "12 ms" stops after the 2 and gives the default, as does a
    // number too large for int.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return defaultValue;
    return value;
}

// Gives the added line the file's usual line end, whatever end it came with. The position may be
// one past the last line, which appends.
void IniFile::insertLine(std::size_t at, Line line) {
    // Only the last line can lack a line end, and it is no longer last.
    if (at == m_lines.size() && !m_lines.empty() && m_lines.back().end.empty())
        m_lines.back().end = m_newLineEnd;
    line.end = m_newLineEnd;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    // All checks run before the first change, so a refused write leaves the lines untouched.
    checkName("section", section, "]");
    checkName("key", key, "=");
    if (hasLineEnd(value))
        throw Exception("Cannot write the settings key \"" + std::string(key) +
                        "\": its value holds a line end");

    std::size_t at = findKey(section, key);
    if (at != kNone) {
        m_lines[at].value = std::string(value);
        return;
    }

    Line keyLine;
    keyLine.kind = Line::Kind::Key;
    keyLine.name = std::string(key);
    keyLine.text = std::string(key) + "=";
    keyLine.value = std::string(value);

    std::size_t header = findSection(section);
    if (header != kNone) {
        // Finds the last line of the section that is not blank; comments count as lines to stay
        // behind. With the header at 0, keys at 1 and 2, a blank at 3 and the next header at 4,
        // last is 2 and the key goes in at 3, before the blank.
        std::size_t last = header;
        for (std::size_t i = header + 1;
             i < m_lines.size() && m_lines[i].kind != Line::Kind::Section; ++i) {
            bool blank = m_lines[i].kind == Line::Kind::Other && trim(m_lines[i].text).empty();
            if (!blank)
                last = i;
        }
        insertLine(last + 1, std::move(keyLine));
        return;
    }

    // Separates the new section with one blank line, unless the file is empty or already ends with
    // one.
    if (!m_lines.empty() &&
        !(m_lines.back().kind == Line::Kind::Other && trim(m_lines.back().text).empty()))
        insertLine(m_lines.size(), Line{});
    Line headerLine;
    headerLine.kind = Line::Kind::Section;
    headerLine.name = std::string(section);
    headerLine.text = "[" + std::string(section) + "]";
    insertLine(m_lines.size(), std::move(headerLine));
    insertLine(m_lines.size(), std::move(keyLine));
}

void IniFile::writeInteger(std::string_view section, std::string_view key, int value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::deleteKey(std::string_view section, std::string_view key) {
    bool inside = false;
    // The index moves on only when nothing was erased, because erasing brings the next line to the
    // same index.
    for (std::size_t i = 0; i < m_lines.size();) {
        const Line& line = m_lines[i];
        if (line.kind == Line::Kind::Section)
            inside = sameName(line.name, section);
        if (inside && line.kind == Line::Kind::Key && sameName(line.name, key)) {
            // A last line without a line end hands that shape to the line before.
            if (i + 1 == m_lines.size() && line.end.empty() && i > 0)
                m_lines[i - 1].end.clear();
            m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// Gathers the keys from all sections of that name. Keys that differ only in ASCII case count as
// one.
std::vector<std::string> IniFile::sectionKeys(std::string_view section) const {
    std::vector<std::string> keys;
    bool inside = false;
    for (const Line& line : m_lines) {
        if (line.kind == Line::Kind::Section) {
            inside = sameName(line.name, section);
        } else if (inside && line.kind == Line::Kind::Key) {
            bool known = false;
            for (const std::string& k : keys)
                known = known || sameName(k, line.name);
            if (!known)
                keys.push_back(line.name);
        }
    }
    return keys;
}

std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> names;
    for (const Line& line : m_lines) {
        if (line.kind != Line::Kind::Section)
            continue;
        bool known = false;
        for (const std::string& n : names)
            known = known || sameName(n, line.name);
        if (!known)
            names.push_back(line.name);
    }
    return names;
}

void IniFile::save(AtomicWriteOptions options) const {
    std::string bytes;
    // A key line's text holds just the part before the value, so value and suffix are added for
    // that kind alone.
    for (const Line& line : m_lines) {
        bytes += line.text;
        if (line.kind == Line::Kind::Key) {
            bytes += line.value;
            bytes += line.suffix;
        }
        bytes += line.end;
    }
    writeFileAtomically(m_path, bytes, options);
}

} // namespace platform
