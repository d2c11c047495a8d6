#pragma once
// A connection string in the ADO form "Key=Value;Key=Value", as the source
// database store keeps it. Keys are matched without regard to case and the last
// of two equal keys wins; blanks around keys and values do not count; a value in
// double or single quotes may hold ";" and "=" (the quote doubled inside it).
// maskPassword is the one way a connection string reaches a message or a log.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dataaccess {

class ConnectionString {
public:
    explicit ConnectionString(std::string_view text);

    // The value of a key, quotes removed; nullopt when the key is absent.
    std::optional<std::string> value(std::string_view key) const;
    // Every key with its value, in the order written; keys as written, trimmed.
    const std::vector<std::pair<std::string, std::string>>& entries() const { return m_entries; }

private:
    std::vector<std::pair<std::string, std::string>> m_entries;
};

// The text with the value of every "Password" or "Pwd" key replaced by "*****".
// A value that runs on past ";" without a key of its own (an unquoted password
// holding ";") is masked up to the next "Key=", and so is an unclosed quote.
std::string maskPassword(std::string_view connectionString);
// A message about a connection (a server's answer, say) with every occurrence of
// the connection string's password (of four characters or more) replaced by "*****".
std::string maskPasswordIn(std::string_view message, const ConnectionString& connectionString);

} // namespace dataaccess
