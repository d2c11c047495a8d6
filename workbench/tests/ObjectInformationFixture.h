#pragma once
// A fresh program folder whose one source database "Main" is a real SQLite file,
// an engine started on it that records the windows asked of it instead of
// opening them, and the row helpers on its connection.

#include "ProgramHomeFixture.h"

#include <platform/Package.h>

#include <tests/support/RecordingEngine.h>
#include <tests/support/SourceRows.h>

#include <gtest/gtest.h>

#include <memory>

class ObjectInformationFixture : public ::testing::Test,
                                 public workbenchtest::ProgramHome,
                                 public testsupport::SourceRows {
protected:
    ObjectInformationFixture() {
        workbenchtest::saveDatabases(
            home.file("QZLIB0110.bin"),
            {{"Main", "OLEuc", "Provider=SQLite;Data Source=" + home.file("main.db"), true}});
        engine = workbenchtest::startEngine<RecordingEngine>();
        db = engine->ConnectDB("Main", false);
    }

    platform::Package dataAccess = workbenchtest::binPackage("QZLIB0220uc.so");
    std::unique_ptr<RecordingEngine> engine;
};
