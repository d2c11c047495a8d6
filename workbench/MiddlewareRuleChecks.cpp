/*
 * Checks the texts of one middleware rule and returns the first failure, as a message with the
 * name of the edit it concerns, or nullopt when every check passes. The checks run in stages:
 * name, word and offsets must be filled in, then the identifiers and offsets must fit together,
 * then the scope must be present, and last no value may break its line in the rules file. The
 * order matters, since the offsets are turned into numbers only once they are known not to be
 * blank. The texts are read, never changed.
 */
#include "MiddlewareRuleChecks.h"

#include <platform/Text.h>

namespace workbench {

namespace {

// A text of nothing but blanks counts as missing.
bool blank(const std::string& text) { return platform::trim(text).empty(); }

std::int32_t offset(const std::string& text) {
    return platform::parseDecimal(platform::trim(text));
}

// The rules file has no quoting: such a value would split its line.
bool breaksALine(const std::string& text) {
    return text.find_first_of("\t\r\n") != std::string::npos;
}

} // namespace

std::optional<MiddlewareCheckFailure> checkMiddlewareRule(const MiddlewareTexts& t) {
    if (blank(t.name))
        return MiddlewareCheckFailure{"Name for the middleware is missing, enter a Name.",
                                      "dbeQZMiddleWare"};
    // Compared trimmed but with letter case, so " UnNamed " is refused and "unnamed" passes.
    if (std::string(platform::trim(t.name)) == "UnNamed")
        return MiddlewareCheckFailure{"The default Name 'UnNamed' is not valid, change the Name.",
                                      "dbeQZMiddleWare"};
    if (blank(t.word))
        return MiddlewareCheckFailure{"Word for the middleware is missing, enter a Word.",
                                      "dbeQZWord"};
    // A blank offset is refused instead of being read as 0, because 0 has a meaning of its own
    // below: the offset is not used.
    if (blank(t.objectOffset))
        return MiddlewareCheckFailure{"Enter a number.", "dbeQZOffsetToObjectIdentifier"};
    if (blank(t.entryOffset))
        return MiddlewareCheckFailure{"Enter a number.", "dbeQZOffsetToEntryName"};
    if (blank(t.tableOffset))
        return MiddlewareCheckFailure{"Enter a number.", "dbeQZOffsetToTableIdentifier"};
    const std::int32_t object = offset(t.objectOffset);
    const std::int32_t entry = offset(t.entryOffset);
    const std::int32_t table = offset(t.tableOffset);
    const bool hard = !blank(t.hardIdentifier);
    // A fixed identifier and an offset to one are two sources for the same thing: a hard
    // identifier with object offset 2 is refused, with offset 0 it passes.
    if (hard && object != 0)
        return MiddlewareCheckFailure{"Hardcoded ObjectIdentifier and Offset to ObjectIdentifier "
                                      "can not be used together.",
                                      "dbeQZHardIdentifier"};
    if (hard && table != 0)
        return MiddlewareCheckFailure{"ObjectIdentifier and TableIdentifier can not be used "
                                      "together.",
                                      "dbeQZOffsetToTableIdentifier"};
    if (object != 0 && table != 0)
        return MiddlewareCheckFailure{"ObjectIdentifier and TableIdentifier can not be used "
                                      "together, set one of them to 0 (not used).",
                                      "dbeQZOffsetToTableIdentifier"};
    // Object and entry offsets may go together: object 1, entry 2 and table 0 pass, while entry 2
    // with table 3 stops here.
    if (entry != 0 && table != 0)
        return MiddlewareCheckFailure{"EntryName and TableIdentifier can not be used together, "
                                      "set one of them to 0 (not used).",
                                      "dbeQZOffsetToEntryName"};
    // One source is enough: a hard entry name with all three offsets at 0 passes, and so does an
    // entry offset of 1 with both hard texts blank.
    if (!hard && blank(t.hardEntryName) && object == 0 && entry == 0 && table == 0)
        return MiddlewareCheckFailure{"Hard ObjectIdentifier/EntryName or at least one Offset "
                                      "must be used (value greater than 0).",
                                      "dbeQZOffsetToObjectIdentifier"};
    if (blank(t.scopeValue))
        return MiddlewareCheckFailure{"Scope for the middleware is missing, enter a Name.",
                                      "dbeQZAttribute2"};
    // Ties each text to its edit, so the failure can point at the right one. The order here
    // decides which is reported first: with a TAB in both the word and the skip prefix, the word
    // is named. The pointers refer to the caller's texts, so nothing is copied.
    const std::pair<const std::string*, const char*> values[] = {
        {&t.name, "dbeQZMiddleWare"},         {&t.word, "dbeQZWord"},
        {&t.hardIdentifier, "dbeQZHardIdentifier"}, {&t.hardEntryName, "dbeQZHardEntryName"},
        {&t.skipPrefix, "dbeQZSkipPrefix"},   {&t.addPrefix, "dbeQZAddPrefix"},
        {&t.skipSuffix, "dbeQZSkipSuffix"},   {&t.scopeValue, "dbeQZAttribute2"}};
    for (const auto& [text, edit] : values)
        if (breaksALine(*text))
            return MiddlewareCheckFailure{"A value must not hold a TAB or a line break.", edit};
    return std::nullopt;
}

} // namespace workbench
