// Fuzz target: each input is one source file of a language, loaded through the
// engine's file load as a batch load reads it (line cutting, the language's
// scanner, saving into a SQLite source database). Built once per language
// plug-in; VN_FUZZ_LANGUAGE names which. The file's name, and with it the kind
// of object the scanner makes of it, follows from the input's size, so that a
// reproduced input takes the same path.

#include "FuzzInput.h"

#include <core/TQZDataAccessInterface.h>
#include <engine/TQZBaseFunctions.h>

#include <tests/support/SourceLoad.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

struct LanguageTarget {
    const char* language; // the registration name without "LangDef_"
    std::vector<std::string> packages;
    std::vector<std::string> functions;
    std::string extensions; // ";"-separated, or empty to keep the plug-in's own
    std::vector<std::string> names;
};

const LanguageTarget& languageTarget() {
    static const std::vector<LanguageTarget> targets = {
        {"Natural", {"QZLIB0550.so"}, {"LangDef_Natural"}, ".NSP;.NSN;.NSS;.NSC;.NSL;.NSM;",
         {"FUZZ.NSP", "FUZZ.NSN", "FUZZ.NSS", "FUZZ.NSC", "FUZZ.NSL", "FUZZ.NSM"}},
        {"BULLCOB", {"QZLIB0570.so"}, {"LangDef_BULLCOB"}, "", {"FUZZ.bullcob"}},
        // Pages hand their scriptlets over to Java.
        {"Web", {"QZLIB0600.so", "QZLIB0370.so"}, {"LangDef_Web", "LangDef_Java"}, "",
         {"fuzz.jsp", "fuzz.html", "fuzz.asp"}},
        {"CSharpDotNet", {"QZLIB0360.so"}, {"LangDef_CSharpDotNet"}, "",
         {"Fuzz.cs", "Fuzz.csproj"}},
        {"Java", {"QZLIB0370.so"}, {"LangDef_Java"}, "", {"Fuzz.java", ".project"}},
    };
    for (const LanguageTarget& t : targets)
        if (std::string(t.language) == VN_FUZZ_LANGUAGE)
            return t;
    std::fprintf(stderr, "no fuzz target for language %s\n", VN_FUZZ_LANGUAGE);
    std::abort();
}

struct Loader {
    explicit Loader(const LanguageTarget& Target)
        : target(Target), load(Target.packages, Target.functions) {
        if (!target.extensions.empty())
            load.setExtensions(target.language, target.extensions);
        platform::MemoryTable& languages = load.engine().CDS_LANGUAGES;
        if (!languages.locate("QZLanguageName", std::string(target.language)))
            std::abort();
        languageID = languages.fieldValue("QZLanguageID").toInt32();
        TQZDataAccessInterface& db = load.db();
        // One QZFILE row per name; each load first deletes what the last one saved.
        for (const std::string& name : target.names) {
            db.QZFILE_Append(languageID, 1, 2, 3, load.folder(), name, 1, 1);
            fileIDs.push_back(db.LastFileID);
        }
        db.Commit(true, false);
    }

    const LanguageTarget& target;
    testsupport::SourceLoad load;
    std::int32_t languageID = 0;
    std::vector<std::int32_t> fileIDs;
};

fuzz::FuzzEnvironment* environment = nullptr; // never destroyed, see FuzzEnvironment
Loader* loader = nullptr; // never destroyed, see FuzzEnvironment

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    environment = new fuzz::FuzzEnvironment(argc, argv);
    loader = new Loader(languageTarget());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::size_t which = Size % loader->target.names.size();
    const std::string& name = loader->target.names[which];
    testsupport::SourceLoad& load = loader->load;
    load.write(name, std::string(reinterpret_cast<const char*>(Data), Size));
    TQZDataAccessInterface& db = load.db();
    std::int32_t cutLines = 0;
    try {
        load.engine().LoadFile(load.folder() + "/" + name, loader->fileIDs[which], 1, 2, 3,
                               loader->languageID, &db, cutLines, false);
    } catch (const std::exception&) {
        // A file the load refuses is marked failed and the run goes on.
    }
    db.Commit(true, false);
    return 0;
}
