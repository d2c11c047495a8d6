/*
 * Turns the exception being handled into text and rethrows it as an Exception whose message starts
 * with the place that caught it.
 */
#include "Exception.h"

#include <exception>

namespace platform {

std::string currentExceptionText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown failure";
    }
}

void reraise(std::string_view place) {
    std::string text(place);
    text += ": ";
    text += currentExceptionText();
    throw Exception(text);
}

} // namespace platform
