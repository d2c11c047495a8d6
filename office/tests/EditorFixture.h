#pragma once
// A loaded C# tree and a test editor: a script that writes the arguments it
// was started with to a file, one "[...]" each, so a test reads exactly what
// the editor got.

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>
#include <engine/TQZBaseFunctions.h>

#include <office/TQZEditorController.h>

#include <platform/MemoryTable.h>
#include <platform/ProgramFolder.h>

#include <tests/support/LanguageLoad.h>
#include <tests/support/SourceLoad.h>
#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

namespace officetest {

class EditorFixture : public ::testing::Test {
protected:
    EditorFixture() : load(withUseLog(home), {"QZLIB0360.so"}, {"LangDef_CSharpDotNet"}) {}

    // A program folder whose VN.ini switches the use log on.
    static std::string withUseLog(const testsupport::TempFolder& Home) {
        Home.write("VN.ini", "[APPLICATION]\nUSERLOG=Yes\n");
        return Home.path() + "/";
    }

    // The test editor's start command: Words come after the script's path.
    std::string editorCommand(const std::string& Words) {
        const std::string script = scripts.write(
            "editor.sh", "#!/bin/sh\n"
                         "out='" + scripts.file("argv.txt") + "'\n"
                         "for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$out.tmp\"\n"
                         "echo >> \"$out.tmp\"\n"
                         "mv \"$out.tmp\" \"$out\"\n");
        ::chmod(script.c_str(), 0700);
        return "'" + script + "' " + Words;
    }
    // What the test editor was started with; empty when it did not run within 5 s.
    std::string editorArguments() {
        const std::string path = scripts.file("argv.txt");
        for (int i = 0; i < 100 && !scripts.exists("argv.txt"); ++i)
            TQZEditorController::Delay(50);
        return testsupport::TempFolder::readFile(path);
    }
    void setEditor(std::int32_t LanguageID, const std::string& StartCommand,
                   const std::string& EditorName, const std::string& Keys) {
        platform::MemoryTable& languages = load.engine().CDS_LANGUAGES;
        ASSERT_TRUE(languages.locate("QZLanguageID", platform::Variant(LanguageID)));
        languages.edit();
        languages.setFieldValue("QZEditorStartCommand", StartCommand);
        languages.setFieldValue("QZEditorName", EditorName);
        languages.setFieldValue("QZFindShortcutKey", Keys);
        languages.post();
    }
    std::int32_t number(const std::string& Sql) {
        std::unique_ptr<core::DataSet> rows = testsupport::select(load.db(), Sql);
        return rows->eof() ? 0 : rows->value(0).toInt32();
    }
    std::string useLog() {
        return testsupport::TempFolder::readFile(platform::programFile("VN_UserLog.txt"));
    }

    testsupport::TempFolder home;
    testsupport::TempFolder scripts;
    testsupport::ScopedEnv noDisplay{"DISPLAY", ""};
    testsupport::SourceLoad load;
};

} // namespace officetest
