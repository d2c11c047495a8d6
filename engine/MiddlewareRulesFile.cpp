/*
 * Converts middleware rules between three forms: lines of a tab-separated text, records of a
 * memory table, and the plain struct that rule code works with. Reading decodes the whole file,
 * splits it into lines and posts one record for each usable line; writing walks the records and
 * joins their values again. Both directions take the field order from one column table, so they
 * cannot drift apart. Building the struct goes by field name through a callback, and so works with
 * any source of values.
 */
#include "MiddlewareRulesFile.h"

#include <platform/AtomicFile.h>
#include <platform/Exception.h>
#include <platform/Text.h>

#include <optional>
#include <vector>

namespace engine {

// The order is the file format: moving an entry changes the meaning of files already written.
// Column numbers elsewhere count from 1, so column n is entry n - 1.
const char* const kRulesFileColumns[14] = {
    "QZMiddleWare",     "QZWord",        "QZWordType",        "QZHardIdentifier",
    "QZOffsetToObjectIdentifier",        "QZOffsetToTableIdentifier",
    "QZCRUD",           "QZSkipPrefix",  "QZAddPrefix",       "QZSkipSuffix",
    "QZHardEntryName",  "QZOffsetToEntryName",                "QZAttributeScope1",
    "QZAttributeScope2"};

bool isIntegerRulesColumn(std::size_t Column) {
    return Column == 5 || Column == 6 || Column == 12;
}


namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n' || c == '\r') {
            result.push_back(text.substr(start, i - start));
            char other = c == '\n' ? '\r' : '\n';
            // Two different end characters in a row are one line end, two equal ones are two:
            // "a\n\rb" gives "a" and "b", while "a\n\nb" has an empty line between them.
            i += (i + 1 < text.size() && text[i + 1] == other) ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // A last line without a line end still counts, and a text that ends with one gets no extra
    // empty line.
    if (start < text.size())
        result.push_back(text.substr(start));
    return result;
}

// Blanks and control characters at both ends.
std::string trimmed(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    // The cast keeps bytes of 0x80 and above, as in UTF-8 letters, from comparing as negative
    // where char is signed; they would be trimmed away as controls.
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return text.substr(first, last - first);
}

} // namespace

MiddlewareRule middlewareRule(
    const std::function<platform::Variant(const char* Field)>& Value) {
    auto text = [&](const char* field) {
        platform::Variant value = Value(field);
        return value.isEmpty() ? std::string() : value.toString();
    };
    auto number = [&](const char* field) {
        platform::Variant value = Value(field);
        return value.isEmpty() ? 0 : value.toInt32();
    };
    auto trimmed = [&](const char* field) { return std::string(platform::trim(text(field))); };
    MiddlewareRule rule;
    rule.name = text("QZMiddleWare");
    rule.word = text("QZWord");
    rule.wordType = text("QZWordType");
    rule.scopeKind = text("QZAttributeScope1");
    rule.scopeValue = text("QZAttributeScope2");
    rule.objectOffset = number("QZOffsetToObjectIdentifier");
    rule.entryOffset = number("QZOffsetToEntryName");
    rule.tableOffset = number("QZOffsetToTableIdentifier");
    rule.hardIdentifier = text("QZHardIdentifier");
    rule.hardEntryName = text("QZHardEntryName");
    rule.crud = text("QZCRUD");
    rule.addPrefix = trimmed("QZAddPrefix");
    rule.skipPrefix = trimmed("QZSkipPrefix");
    rule.skipSuffix = trimmed("QZSkipSuffix");
    return rule;
}

void readRulesFile(platform::MemoryTable& Rules, const std::string& FileName) {
    std::string text = platform::decodeSourceBytes(platform::readWholeFile(FileName));
    for (const std::string& line : lines(text)) {
        if (line.empty())
            break;
        Rules.append();
        std::size_t column = 1;
        std::size_t start = 0;
        // The comparison includes the end of the line, so a trailing tab yields one last empty
        // value. Values after the fourteenth are ignored, and an empty value leaves its field
        // unset.
        while (start <= line.size() && column <= 14) {
            std::size_t tab = line.find('\t', start);
            std::string value =
                line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
            if (!value.empty()) {
                const char* field = kRulesFileColumns[column - 1];
                if (isIntegerRulesColumn(column)) {
                    try {
                        Rules.setFieldValue(field, platform::parseDecimal(value));
                    } catch (...) {
                        // Drops the half-filled record before the error goes on, so the table is
                        // not left in the middle of an append.
                        Rules.cancel();
                        throw;
                    }
                } else {
                    Rules.setFieldValue(field, value);
                }
            }
            if (tab == std::string::npos)
                break;
            start = tab + 1;
            ++column;
        }
        try {
            Rules.post();
        } catch (const platform::Exception&) {
            Rules.cancel(); // no name, no trigger, or a name already taken
        }
    }
    Rules.first();
}

std::string rulesFileText(platform::MemoryTable& Rules) {
    std::string text;
    Rules.forEachRow([&](const platform::MemoryTable::RowView& row) {
        for (std::size_t column = 1; column <= 14; ++column) {
            const platform::Variant& value = row.value(kRulesFileColumns[column - 1]);
            if (column > 1)
                text += '\t';
            // An unset field still takes up its place between two tabs; without that, the values
            // after it would move to other columns.
            if (!value.isEmpty())
                text += trimmed(value.toString());
        }
        text += "\n\r";
        return true;
    });
    return text;
}

} // namespace engine
