#pragma once
// A fresh, empty folder for one test, removed with everything in it when the
// test ends. Tests that need a program folder point VELTRANE_HOME at one.

#include <string>

namespace testsupport {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, without a trailing "/".
    const std::string& path() const { return m_path; }
    // path() + "/" + name.
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    // Writes bytes to a file in the folder (creating folders on the way).
    std::string write(const std::string& name, const std::string& bytes) const;
    // The whole content of a file; "" when it does not exist.
    static std::string readFile(const std::string& path);
    bool exists(const std::string& name) const;

private:
    std::string m_path;
};

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    bool m_had = false;
    std::string m_old;
};

} // namespace testsupport
