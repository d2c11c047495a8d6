#pragma once
// What the diagram tests share: a program folder of their own, the masters'
// style file written there with its defaults, and hand-over lists built the
// way the viewer's "Add Track to Diagram" builds them.

#include <office/DiagramGraph.h>
#include <office/DiagramStyles.h>

#include <core/TQZBaseFunctionsInterface.h>
#include <core/TQZItems.h>

#include <platform/ProgramFolder.h>
#include <platform/ScriptedDialogService.h>

#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace officetest {

inline const std::string kNoParent = "        No Parent        ";

// One tree node of a track.
struct Node {
    TQZItem item;
    std::int32_t level;
    std::string text;
    std::string parentText = kNoParent;
    std::int32_t parentFileID = -1;
    std::int32_t icon = 0;
};

inline void add(TQZItems& Items, const Node& N) {
    Items.Items.push_back(N.item);
    Items.AddLevel(N.level);
    Items.AddText(N.text);
    Items.AddParentText(N.parentText);
    Items.AddParentFileID(N.parentFileID);
    Items.AddIcon(N.icon);
}

inline TQZItem object(std::int32_t File, std::int32_t Object) {
    return TQZItem(File, 0, 0, 0, 0, Object, 0, 0, 0);
}
inline TQZItem entry(std::int32_t File, std::int32_t Object, std::int32_t Entry) {
    return TQZItem(File, 0, 0, 0, 0, Object, Entry, 0, 0);
}

// The engine's use log, and nothing else of it.
class UseLog : public TQZBaseFunctionsInterface {
public:
    UseLog() : TQZBaseFunctionsInterface(nullptr) {}
    void LogUse(const std::string& /*Time*/, const std::string& Source,
                const std::string& Detail) override {
        uses.push_back(Source + "|" + Detail);
    }
    std::vector<std::string> uses;
};

class DiagramFixture : public ::testing::Test {
protected:
    office::DiagramStyles styles() {
        return office::DiagramStyles::load(platform::programFile("Veltrane_Template.ini"));
    }

    testsupport::TempFolder home;
    testsupport::ScopedEnv useHome{"VELTRANE_HOME", home.path() + "/"};
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService useDialogs{dialogs};
};

} // namespace officetest
