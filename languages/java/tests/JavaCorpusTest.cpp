// The Java corpus of real sources (the JDK's java.base, below the folder that
// VELTRANE_JDK_SRC names) loaded whole through the engine: every file loads
// without failing. Prints what it produced, for the figures of a change; with
// VELTRANE_CORPUS_OBJECTS set it writes the objects and entries it found there.

#include <tests/support/CorpusLoad.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(JavaCorpusTest, EveryFileLoads) {
    // A folder holding java.base, as the JDK's src.zip unpacks.
    const char* jdk = std::getenv("VELTRANE_JDK_SRC");
    if (!jdk || !*jdk)
        GTEST_SKIP() << "VELTRANE_JDK_SRC is not set";
    const std::string corpus = std::string(jdk) + "/java.base";
    if (!std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    testsupport::expectCorpusLoads(corpus, {".java"}, "QZLIB0370.so", "LangDef_Java", true);
}

} // namespace
