#include "CrudState.h"

#include <array>
#include <string_view>

namespace viewer {

namespace {

// By state index from 1; C, R, U, D in this order, a blank where the letter is absent.
constexpr std::array<std::string_view, 15> kPatterns = {
    "CRU ", "CR D", "C UD", " RUD", "CR  ", "C U ", "C  D", " RU ",
    " R D", "  UD", "C   ", " R  ", "  U ", "   D", "CRUD"};

// The letters each dependency type of a data use sets, in C R U D order.
std::string_view lettersOf(std::int32_t UseType) {
    switch (UseType) {
    case 100006: return "C   ";
    case 100007: return " R  ";
    case 100008: return "  U ";
    case 100009: return "   D";
    case 100010: return "C U ";
    case 100011: return "CRUD";
    default: return "    ";
    }
}

} // namespace

std::int32_t crudStateAfter(std::int32_t Current, std::int32_t UseType) {
    std::array<char, 4> pattern = {' ', ' ', ' ', ' '};
    if (Current >= 1 && Current <= static_cast<std::int32_t>(kPatterns.size()))
        for (std::size_t i = 0; i < 4; ++i)
            pattern[i] = kPatterns[static_cast<std::size_t>(Current - 1)][i];
    const std::string_view added = lettersOf(UseType);
    for (std::size_t i = 0; i < 4; ++i)
        if (added[i] != ' ')
            pattern[i] = added[i];
    const std::string_view result(pattern.data(), pattern.size());
    for (std::size_t i = 0; i < kPatterns.size(); ++i)
        if (kPatterns[i] == result)
            return static_cast<std::int32_t>(i + 1);
    return -1;
}

std::int32_t statePictureOf(std::int32_t stateIndex) {
    if (stateIndex >= 1 && stateIndex <= 14)
        return stateIndex;
    if (stateIndex == 15)
        return 17; // C R U D
    if (stateIndex == 31)
        return 16; // dotted line
    return -1;
}

} // namespace viewer
