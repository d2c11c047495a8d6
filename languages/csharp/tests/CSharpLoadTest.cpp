// C# sources loaded through the engine into a real source database: a small
// class pair with its project file compared with the checked-in golden dump (a
// call from one class into the other, inheritance, an overload, a field and the
// project's members), and the data flow of a property initializer.

#include <tests/support/LanguageLoad.h>
#include <tests/support/SourceLoad.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kBase = R"(namespace Shop
{
    public class Base
    {
        protected int count;

        public virtual string Describe(int n)
        {
            return Format(n);
        }

        public string Format(int n)
        {
            return n.ToString();
        }

        public string Format(string s)
        {
            return s;
        }
    }
}
)";

const char* const kOrder = R"(using System;

namespace Shop
{
    public class Order : Base
    {
        private string name = "order";

        public override string Describe(int n)
        {
            Base other = new Base();
            return other.Format(name) + Format(n);
        }
    }
}
)";

const char* const kProject = R"(<Project Sdk="Microsoft.NET.Sdk">
  <PropertyGroup>
    <AssemblyName>Shop</AssemblyName>
    <OutputType>Library</OutputType>
  </PropertyGroup>
  <ItemGroup>
    <Compile Include="Base.cs" />
    <Compile Include="Order.cs" />
  </ItemGroup>
</Project>
)";

TEST(CSharpLoadTest, AClassPairWithItsProjectMatchesTheGoldenDump) {
    testsupport::SourceLoad load({"QZLIB0360.so"}, {"LangDef_CSharpDotNet"});
    load.write("Shop/Base.cs", kBase);
    load.write("Shop/Order.cs", kOrder);
    load.write("Shop/Shop.csproj", kProject);
    load.load();
    EXPECT_TRUE(testsupport::matchesGolden(
        load.dump(), std::string(VN_SOURCE_DIR) + "/languages/csharp/tests/golden/ShopLoad.txt"));
}

TEST(CSharpLoadTest, AnInitializerAfterAPropertyEndGivesOneLink) {
    testsupport::expectDataFlowLinks("QZLIB0360.so", "LangDef_CSharpDotNet", "A.cs",
                                     "class A\n{\n    public int Count { get; set; } = 5;\n"
                                     "    int F()\n    {\n        return Count;\n    }\n}\n",
                                     "2000/9020<-2000/11020\n");
}

} // namespace
