#pragma once
// The pieces the where texts of the reference resolution are built from:
// numbers as they are, texts as SQL string literals, and the orders of the
// cursors that have none of their own.

#include <platform/Text.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::where {

inline std::string n(std::int64_t value) {
    return std::to_string(value);
}

inline std::string q(std::string_view value) {
    return platform::quoteSql(value);
}

// Where the resolution takes the first of several equal candidates, the rows
// must come in an order of their own: a database returns equal rows in the
// order it happens to keep them, which differs between databases and between
// loads. Entries come as their file declares them (entry numbers run through
// the file), the order in which a load appends them; package rows by key.
inline constexpr std::string_view kEntryOrder = " ORDER BY QZFileID, QZEntryID, QZObjectID";
inline constexpr std::string_view kPackageOrder =
    " ORDER BY QZFileID, QZPackageID, QZContentCounter";

// Where with Order added, before the case marker that must end the text.
inline std::string ordered(std::string_view where, std::string_view order) {
    for (std::string_view marker : {" CaseSensitive=-1", " CaseSensitive=0"})
        if (where.ends_with(marker)) {
            const std::string_view condition = where.substr(0, where.size() - marker.size());
            return std::string(condition) + std::string(order) + std::string(marker);
        }
    return std::string(where) + std::string(order);
}

} // namespace engine::where
