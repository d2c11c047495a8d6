// Java literals as programs write them, loaded through the engine: escaped
// quotes and backslashes in strings and characters, quotes of the other kind,
// and text blocks over several rows end where the language ends them, so the
// rows after them are code and comments again and their calls dependencies.

#include <tests/support/LiteralLoad.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const testsupport::LiteralSource kSource{"q/A.java", R"(package q;
public class A {
    String s;
    char c;
    void f() {
@LITERAL@
        after(); // the call after the literal
        /* a comment
           over two rows */
    }
    void after() {
    }
}
)",
                                         "after"};

TEST(JavaLiteralTest, TheRowsAfterALiteralAreReadAsIfItHeldNoEscape) {
    const std::string indent = "        ";
    const std::string next = "\n" + indent + "    "; // a row of the text block
    std::vector<testsupport::LiteralCase> cases = testsupport::backslashEscapeCases(indent);
    cases.push_back({"a text block with quotes inside",
                     indent + R"(s = """)" + next + R"(say "hi" "there" and ""twice"")" + next +
                         R"(""";)",
                     indent + R"(s = """)" + next + "say hi there and twice" + next + R"(""";)"});
    cases.push_back({"a text block with an escaped delimiter",
                     indent + R"(s = """)" + next + R"(a \""" b \\)" + next + R"(""";)",
                     indent + R"(s = """)" + next + "a b" + next + R"(""";)"});
    testsupport::expectLiteralCases("QZLIB0370.so", "LangDef_Java", kSource, cases);
}

} // namespace
