#pragma once
// A fresh program folder, scripted message boxes and the test language package
// for every engine test; starting an engine there the way the program does.

#include <engine/TQZBaseFunctions.h>

#include <platform/MemoryTable.h>
#include <platform/Package.h>
#include <platform/ScriptedDialogService.h>

#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class EngineTest : public ::testing::Test {
protected:
    // Writes a source-database store holding these rows (name, type, connection
    // string, default), so that a start needs no data-access plug-in.
    void writeDatabaseStore(const std::vector<std::vector<std::string>>& rows) {
        TQZBaseFunctions designed(nullptr);
        platform::MemoryTable& table = designed.CDS_DATABASES;
        table.open();
        for (const auto& row : rows) {
            table.append();
            table.setFieldValue("QZ_DBNAME", row.at(0));
            table.setFieldValue("QZ_DBTYPE", row.at(1));
            table.setFieldValue("QZ_DBCONNSTRING", row.at(2));
            table.setFieldValue("QZ_DBDEFAULT", row.at(3) == "default");
            table.post();
        }
        table.saveToFile(home.file("QZLIB0110.bin"));
    }

    std::unique_ptr<TQZBaseFunctions>
    start(const std::vector<std::string>& registrations = {"LangDef_Test"}) {
        auto engine = std::make_unique<TQZBaseFunctions>(nullptr);
        for (const std::string& name : registrations)
            engine->RegisterFunctionClass(name);
        engine->InitializeFunctions();
        return engine;
    }

    std::string read(const std::string& name) const {
        return testsupport::TempFolder::readFile(home.file(name));
    }

    testsupport::TempFolder home;
    testsupport::ScopedEnv useHome{"VELTRANE_HOME", home.path()};
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService useDialogs{dialogs};
    platform::Package languages =
        platform::Package::open(std::string(VN_TEST_PACKAGE_DIR) + "/vn_testcorepackage.so");
};
