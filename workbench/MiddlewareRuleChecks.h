#pragma once
// The checks that Save of the Middleware dialog runs on the texts of its edits,
// in their order: the first that fails names its message and the edit that
// gets the focus.

#include <optional>
#include <string>

namespace workbench {

struct MiddlewareTexts {
    std::string name;
    std::string word;
    std::string hardIdentifier;
    std::string hardEntryName;
    std::string objectOffset;
    std::string entryOffset;
    std::string tableOffset;
    std::string skipPrefix;
    std::string addPrefix;
    std::string skipSuffix;
    std::string scopeValue;
};

struct MiddlewareCheckFailure {
    std::string message;
    std::string focus; // object name of the edit
};

// Offsets that are not integers are the conversion's own failure (thrown).
std::optional<MiddlewareCheckFailure> checkMiddlewareRule(const MiddlewareTexts& Texts);

} // namespace workbench
