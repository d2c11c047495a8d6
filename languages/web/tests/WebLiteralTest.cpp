// The literals of a page's script as programs write them, loaded through the
// engine: escaped quotes and backslashes in both kinds of string end where the
// language ends them, so the rows after them are script again, their calls
// dependencies, and the closing tag returns to the page.

#include <tests/support/LiteralLoad.h>

#include <gtest/gtest.h>

namespace {

const testsupport::LiteralSource kSource{"page.html", R"(<html>
<body>
<script language="JavaScript">
function f(c) {
@LITERAL@
  after(); // the call after the literal
  /* a comment
     over two rows */
}
function after() {
}
</script>
<div id="tail" class="note">text</div>
</body>
</html>
)",
                                         "after"};

TEST(WebLiteralTest, TheRowsAfterALiteralAreReadAsIfItHeldNoEscape) {
    testsupport::expectLiteralCases("QZLIB0600.so", "LangDef_Web", kSource,
                                    testsupport::backslashEscapeCases("  "));
}

} // namespace
