#pragma once
// What the fuzz targets share: the environment a target sets up once (Qt on the
// offscreen platform, a private program folder) and the one file through which
// each input reaches the reader under test, as a user's file would.

#include <tests/support/TempFolder.h>

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace fuzz {

// Made once by LLVMFuzzerInitialize and never destroyed, like all a target keeps
// for the whole run: the fuzzer ends the process with exit(), after its main,
// whose argc the application refers to, has returned.
class FuzzEnvironment {
public:
    FuzzEnvironment(int* argc, char*** argv) : m_argc(*argc) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        m_app = std::make_unique<QApplication>(m_argc, *argv);
        ::setenv("VELTRANE_HOME", m_home.path().c_str(), 1);
    }

    // Writes the input to one file of the program folder, replacing the last.
    std::string write(const std::string& Name, const std::uint8_t* Data, std::size_t Size) const {
        const std::string path = m_home.file(Name);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
        return path;
    }

    const testsupport::TempFolder& home() const { return m_home; }

private:
    int m_argc;
    testsupport::TempFolder m_home;
    std::unique_ptr<QApplication> m_app;
};

} // namespace fuzz
