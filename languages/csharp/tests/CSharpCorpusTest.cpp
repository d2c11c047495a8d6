// The C# corpus of real sources loaded whole through the engine: every file
// loads without failing. Prints what it produced, for the figures of a change;
// with VELTRANE_CORPUS_OBJECTS set it writes the objects it found there, one
// "file<TAB>name<TAB>identifier<TAB>type" line each.

#include <tests/support/CorpusLoad.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(CSharpCorpusTest, EveryFileLoads) {
    const std::string corpus = std::string(VN_SOURCE_DIR) + "/../shared/corpora/csharp-newtonsoft";
    if (!std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    testsupport::expectCorpusLoads(corpus, {".cs", ".csproj"}, "QZLIB0360.so",
                                   "LangDef_CSharpDotNet", false);
}

} // namespace
