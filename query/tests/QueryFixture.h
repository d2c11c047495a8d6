#pragma once
// A fresh program folder with scripted message boxes and the real engine
// started on it, so its first start seeds the default source database
// "VUZoruriviZI" (a SQLite file made on the first connection). The row helpers
// write to that database.

#include <engine/TQZBaseFunctions.h>

#include <core/TQZDataAccessInterface.h>

#include <platform/Package.h>
#include <platform/ScriptedDialogService.h>

#include <tests/support/SourceRows.h>
#include <tests/support/TempFolder.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace querytest {

constexpr const char* kDefaultDatabase = "VUZoruriviZI";

class QueryFixture : public ::testing::Test, public testsupport::SourceRows {
protected:
    QueryFixture() = default;
    ~QueryFixture() override { flushDeletes(); }

    // Windows the engine closed go with the next pass of the event loop.
    static void flushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The first FIND row of a window chosen as the user does: attribute,
    // "equals" and the value.
    template <class Window> static void find(Window& window, int attribute,
                                             const std::string& value) {
        auto* row = window.FindRows.at(0);
        row->cbAttribute->setCurrentIndex(attribute);
        emit row->cbAttribute->activated(attribute);
        row->cbOperator->setCurrentIndex(0);
        emit row->cbOperator->activated(0);
        row->cbValue->setEditText(QString::fromStdString(value));
    }

    // Lists another source database in the engine's store.
    void addDatabase(const std::string& Name, const std::string& Type,
                     const std::string& ConnectionString) {
        platform::MemoryTable& databases = engine->CDS_DATABASES;
        databases.clearFilter();
        databases.append();
        databases.setFieldValue("QZ_DBNAME", Name);
        databases.setFieldValue("QZ_DBTYPE", Type);
        databases.setFieldValue("QZ_DBCONNSTRING", ConnectionString);
        databases.setFieldValue("QZ_DBDEFAULT", false);
        databases.post();
    }

    // Starts the engine; before that a test may write VN.ini or the stores.
    void start() {
        engine = std::make_unique<TQZBaseFunctions>(nullptr);
        engine->RegisterFunctionClass("OLEucDB");
        engine->InitializeFunctions();
    }
    // Starts the engine and takes the default database for the row helpers.
    void startWithDatabase() {
        start();
        db = engine->ConnectDB(kDefaultDatabase, false);
    }

    testsupport::TempFolder home;
    testsupport::ScopedEnv useHome{"VELTRANE_HOME", home.path()};
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService useDialogs{dialogs};
    platform::Package dataAccess =
        platform::Package::open(std::string(VN_BIN_DIR) + "/QZLIB0220uc.so");
    std::unique_ptr<TQZBaseFunctions> engine;
};

} // namespace querytest
