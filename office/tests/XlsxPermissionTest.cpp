// A work-list folder that cannot be written: the request says so and loses
// nothing, so the next request, once the folder can be written, writes it
// all. Its checks run as an ordinary user, in an executable of their own.

#include "XlsxFixture.h"

#include <tests/support/Unprivileged.h>

#include <sys/stat.h>

namespace {

using Lines = std::vector<std::string>;

class XlsxPermissionTest : public XlsxFixture {};

TEST_F(XlsxPermissionTest, AFolderWithoutWritePermissionLosesNothing) {
    const std::int32_t file = addFile(kNatural, "PROG.NSP");
    addObject(file, 1, kNatural, "PROG", "PROGRAM", 1);
    commit();
    const std::string folder = home.file("WorkLists-BizAnalysis");
    std::filesystem::create_directories(folder);
    testsupport::giveToCheckingUser(home.path());
    testsupport::giveToCheckingUser(folder);
    testsupport::CheckingUserFolder readable;
    const std::string script = readable.add(cellsScript());
    testsupport::runUnprivileged([&] {
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        request("NewWorkList");
        ASSERT_EQ(dialogs.texts().size(), 1u);
        EXPECT_EQ(dialogs.texts()[0].rfind("Could not save WorkList1.xlsx: ", 0), 0u)
            << dialogs.texts()[0];
        EXPECT_FALSE(std::filesystem::exists(workList()));
        EXPECT_TRUE(shown.empty());

        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
        dialogs.clear();
        auto items = handOver({item(file, 1)});
        request("AddToWorkList", items.get());
        EXPECT_TRUE(dialogs.texts().empty());
        const QJsonObject sheets = openpyxl(workList(), script);
        EXPECT_EQ(sheets["BizAnalysis"].toObject()["state"].toString(), "hidden");
        EXPECT_EQ(text(sheets, "WorkList", "A3"), "1");
        EXPECT_EQ(text(sheets, "WorkList", "C3"), "PROG");
        EXPECT_EQ(shown, Lines{workList()});
    });
}

} // namespace
