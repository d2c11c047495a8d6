#pragma once
// The program folder: where VN.ini, the stores, the logs and the default source
// database live. It is the folder of the running executable, or the folder named
// by the environment variable VELTRANE_HOME (a writable folder for a system-wide
// install, a fresh one per test). It always ends with "/".

#include <string>
#include <string_view>

namespace platform {

std::string programFolder();

// The folder of the running executable, ending with "/", whatever VELTRANE_HOME
// says: the packages are installed beside the program, not in the data folder.
std::string executableFolder();

// programFolder() + name.
std::string programFile(std::string_view name);

} // namespace platform
