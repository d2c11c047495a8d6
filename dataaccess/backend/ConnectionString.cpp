#include "ConnectionString.h"

#include <platform/Text.h>

namespace dataaccess {

namespace {

// One "Key=Value" part as it stands in the text.
struct Part {
    std::string key;   // trimmed
    std::string value; // trimmed, quotes removed
    bool hasValue = false;
    std::size_t valueBegin = 0; // span of the value in the text, quotes included
    std::size_t valueEnd = 0;
    std::size_t end = 0; // index of the ";" that ends the part, or the text's size
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

Part readPart(std::string_view text, std::size_t at) {
    Part part;
    std::size_t keyEnd = at;
    while (keyEnd < text.size() && text[keyEnd] != '=' && text[keyEnd] != ';')
        ++keyEnd;
    part.key = std::string(platform::trim(text.substr(at, keyEnd - at)));
    if (keyEnd >= text.size() || text[keyEnd] == ';') {
        part.end = keyEnd;
        part.valueBegin = part.valueEnd = keyEnd;
        return part;
    }
    part.hasValue = true;
    std::size_t pos = keyEnd + 1;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    part.valueBegin = pos;
    if (pos < text.size() && (text[pos] == '"' || text[pos] == '\'')) {
        const char quote = text[pos];
        ++pos;
        while (pos < text.size()) {
            if (text[pos] == quote) {
                if (pos + 1 < text.size() && text[pos + 1] == quote) {
                    part.value += quote;
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            part.value += text[pos++];
        }
        part.valueEnd = pos;
        while (pos < text.size() && text[pos] != ';')
            ++pos;
        part.end = pos;
        return part;
    }
    while (pos < text.size() && text[pos] != ';')
        ++pos;
    part.end = pos;
    std::string_view raw = platform::trimRight(text.substr(part.valueBegin, pos - part.valueBegin));
    part.value = std::string(raw);
    part.valueEnd = part.valueBegin + raw.size();
    return part;
}

bool isPasswordKey(std::string_view key) {
    return platform::equalsIgnoreCase(key, "Password") || platform::equalsIgnoreCase(key, "Pwd");
}

} // namespace

ConnectionString::ConnectionString(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        Part part = readPart(text, at);
        if (part.hasValue && !part.key.empty()) {
            bool replaced = false;
            for (auto& entry : m_entries) {
                if (platform::equalsIgnoreCase(entry.first, part.key)) {
                    entry.second = part.value;
                    replaced = true;
                }
            }
            if (!replaced)
                m_entries.emplace_back(part.key, part.value);
        }
        at = part.end + 1;
    }
}

std::optional<std::string> ConnectionString::value(std::string_view key) const {
    for (const auto& entry : m_entries) {
        if (platform::equalsIgnoreCase(entry.first, key))
            return entry.second;
    }
    return std::nullopt;
}

std::string maskPassword(std::string_view connectionString) {
    std::string masked;
    std::size_t at = 0;
    std::size_t copiedTo = 0;
    while (at < connectionString.size()) {
        Part part = readPart(connectionString, at);
        if (part.hasValue && isPasswordKey(part.key)) {
            // Up to the ";" that ends the part: text after a closing quote and an
            // unclosed quote running to the end are hidden with the value.
            std::size_t maskEnd = part.end;
            // Parts without "=" that follow belong to the password as far as a
            // reader can tell, so they are hidden with it.
            while (maskEnd < connectionString.size()) {
                Part following = readPart(connectionString, maskEnd + 1);
                if (following.hasValue || following.key.empty())
                    break;
                maskEnd = following.end;
            }
            masked.append(connectionString.substr(copiedTo, part.valueBegin - copiedTo));
            masked += "*****";
            copiedTo = maskEnd;
            at = maskEnd + 1;
            continue;
        }
        at = part.end + 1;
    }
    if (copiedTo < connectionString.size())
        masked.append(connectionString.substr(copiedTo));
    return masked;
}

std::string maskPasswordIn(std::string_view message, const ConnectionString& connectionString) {
    std::string masked(message);
    for (std::string_view key : {"Password", "Pwd"}) {
        const std::optional<std::string> password = connectionString.value(key);
        // Shorter texts turn up in any message by chance; hiding them would only
        // garble it, and no server message quotes a password anyway.
        if (!password || password->size() < 4)
            continue;
        for (std::size_t at = masked.find(*password); at != std::string::npos;
             at = masked.find(*password, at + 5))
            masked.replace(at, password->size(), "*****");
    }
    return masked;
}

} // namespace dataaccess
