#pragma once
// The one failure type of the system: an English text that reads as the path the
// failure took ("TQZOLEucDB.Commit: disk I/O error"). A method that catches a
// failure and passes it on prefixes its class and method; others add nothing.

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

// The text of the exception being handled; call only inside a catch block.
// Anything that is not a std::exception reads as "Unknown failure".
std::string currentExceptionText();

// Inside a catch block: throws Exception(place + ": " + the caught text), where
// place names the class and method ("TQZBaseFunctions.LoadFile").
[[noreturn]] void reraise(std::string_view place);

} // namespace platform
