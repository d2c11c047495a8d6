// A small Java class pair with its project description loaded through the
// engine into a real source database, compared with the checked-in golden dump:
// a call from one class into the other, inheritance, an overload, a field and
// the project's members.

#include <tests/support/SourceLoad.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kBase = R"(package shop;

public class Base {
    protected int count;

    public String describe(int n) {
        return format(n);
    }

    public String format(int n) {
        return String.valueOf(n);
    }

    public String format(String s) {
        return s;
    }
}
)";

const char* const kOrder = R"(package shop;

import java.util.List;

public class Order extends Base {
    private String name = "order";

    public String describe(int n) {
        Base other = new Base();
        return other.format(name) + format(n);
    }
}
)";

const char* const kProject = R"(<?xml version="1.0" encoding="UTF-8"?>
<projectDescription>
	<name>Shop</name>
	<comment></comment>
	<buildSpec>
		<buildCommand>
			<name>org.eclipse.jdt.core.javabuilder</name>
		</buildCommand>
	</buildSpec>
</projectDescription>
)";

TEST(JavaLoadTest, AClassPairWithItsProjectMatchesTheGoldenDump) {
    testsupport::SourceLoad load({"QZLIB0370.so"}, {"LangDef_Java"});
    load.write("shop/Base.java", kBase);
    load.write("shop/Order.java", kOrder);
    load.write("shop/.project", kProject);
    load.load();
    EXPECT_TRUE(testsupport::matchesGolden(
        load.dump(), std::string(VN_SOURCE_DIR) + "/languages/java/tests/golden/ShopLoad.txt"));
}

} // namespace
