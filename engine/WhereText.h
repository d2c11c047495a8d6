#pragma once
// The two pieces the where texts of the reference resolution are built from:
// numbers as they are, texts as SQL string literals.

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

} // namespace engine::where
