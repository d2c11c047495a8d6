#pragma once
// The middleware rules file: one rule per line, 14 TAB-separated values in an
// order of their own, no quoting. Every line ends with LF CR; a reader takes LF
// CR, CR LF, a lone CR and a lone LF each as one line end, and stops at the
// first empty line. The engine refills its store from it at start, the
// Middleware dialog rewrites it after a save or a delete.

#include <platform/MemoryTable.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// One rule of the middleware store, as the middleware pass and the Middleware
// test window both apply it. Prefixes and suffix are kept trimmed of blanks,
// as they are used; an unset field is empty or 0.
struct MiddlewareRule {
    std::string name;
    std::string word;
    std::string wordType;
    std::string scopeKind;
    std::string scopeValue;
    std::int32_t objectOffset = 0;
    std::int32_t entryOffset = 0;
    std::int32_t tableOffset = 0;
    std::string hardIdentifier;
    std::string hardEntryName;
    std::string crud;
    std::string addPrefix;
    std::string skipPrefix;
    std::string skipSuffix;
};

// The rule whose store fields Value gives by name (a row of the store, or its
// current record).
MiddlewareRule middlewareRule(const std::function<platform::Variant(const char* Field)>& Value);

// The store fields of the file's columns 1 to 14.
extern const char* const kRulesFileColumns[14];
// Columns 5, 6 and 12 hold offsets (integers).
bool isIntegerRulesColumn(std::size_t Column);

// Appends the rules of the file to Rules (open, browsing). A line whose rule
// cannot be posted (no name, no trigger, a name already taken) is dropped; a
// file that cannot be read or an offset that is not an integer throws, after
// the rules read before it were posted.
void readRulesFile(platform::MemoryTable& Rules, const std::string& FileName);

// Every rule of Rules in index order, values trimmed of blanks and controls;
// the current record stays current.
std::string rulesFileText(platform::MemoryTable& Rules);

} // namespace engine
