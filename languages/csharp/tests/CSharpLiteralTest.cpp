// C# literals as programs write them, loaded through the engine: escaped quotes
// and backslashes in strings and characters, and verbatim strings, which hold a
// backslash as it is and a quote as two, end where the language ends them, so
// the rows after them are code and comments again and their calls dependencies.

#include <tests/support/LiteralLoad.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const testsupport::LiteralSource kSource{"A.cs", R"(namespace Q
{
    public class A
    {
        string s;
        char c;
        void F()
        {
@LITERAL@
            After(); // the call after the literal
            /* a comment
               over two rows */
        }
        void After()
        {
        }
    }
}
)",
                                         "After"};

TEST(CSharpLiteralTest, TheRowsAfterALiteralAreReadAsIfItHeldNoEscape) {
    const std::string indent = "            ";
    std::vector<testsupport::LiteralCase> cases = testsupport::backslashEscapeCases(indent);
    cases.push_back({"a verbatim string ending in a backslash", indent + R"(s = @"C:\dir\";)",
                     indent + R"(s = @"C:dir";)"});
    cases.push_back({"doubled quotes in a verbatim string", indent + R"(s = @"say ""hi"" now";)",
                     indent + R"(s = @"say hi now";)"});
    cases.push_back({"a verbatim string over two rows",
                     indent + R"(s = @"one "")" + "\n" + indent + R"(two\";)",
                     indent + R"(s = @"one)" + "\n" + indent + R"(two";)"});
    cases.push_back({"an interpolated verbatim string",
                     indent + R"(s = $@"{c}\"; s = @$"\{c}\";)",
                     indent + R"(s = $@"{c}"; s = @$"{c}";)"});
    cases.push_back({"an empty verbatim string", indent + R"(s = @""; c = 'x';)",
                     indent + R"(s = @"q"; c = 'x';)"});
    testsupport::expectLiteralCases("QZLIB0360.so", "LangDef_CSharpDotNet", kSource, cases);
}

} // namespace
