// Fuzz target: each input is a settings file (VN.ini). It is read, every key of
// every section is read as text and as a number, one key is changed and one
// added, and the file is saved, as the program does with its settings.

#include "FuzzInput.h"

#include <platform/Exception.h>
#include <platform/IniFile.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {
fuzz::FuzzEnvironment* environment = nullptr; // never destroyed, see FuzzEnvironment
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    environment = new fuzz::FuzzEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string path = environment->write("VN.ini", Data, Size);
    try {
        platform::IniFile ini(path);
        std::string firstSection;
        std::string firstKey;
        for (const std::string& section : ini.sections()) {
            for (const std::string& key : ini.sectionKeys(section)) {
                if (firstKey.empty()) {
                    firstSection = section;
                    firstKey = key;
                }
                ini.hasKey(section, key);
                ini.readString(section, key, "");
                ini.readInteger(section, key, -1);
            }
        }
        if (!firstKey.empty()) {
            ini.writeString(firstSection, firstKey, "changed");
            ini.deleteKey(firstSection, "MiddleWareSettings");
        }
        ini.writeInteger("Application", "WizardTop", 12);
        ini.save();
        platform::IniFile again(path);
        again.readString("Application", "WizardTop", "");
    } catch (const platform::Exception&) {
        // A name the file cannot hold is refused; the program reports it.
    }
    return 0;
}
