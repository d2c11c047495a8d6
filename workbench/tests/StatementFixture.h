#pragma once
// A fresh SQLite source database with rows and words appended directly, for the
// windows that show one statement's surroundings.

#include "ProgramHomeFixture.h"

#include <core/TQZDataAccessInterface.h>

#include <platform/ClassRegistry.h>
#include <platform/Package.h>

#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <QObject>
#include <QPixmap>
#include <QWidget>

#include <memory>
#include <string>

class StatementFixture : public ::testing::Test {
protected:
    StatementFixture() {
        db = platform::ClassRegistry::instance().create<TQZDataAccessInterface, QObject*>(
            "TQZOLEucDB", &owner);
        db->Connect("Provider=SQLite;Data Source=" + folder.file("source.db"));
    }

    // Statement s (1-based) of file 1 is statement identifier s * 1000.
    void row(std::int32_t statement, const std::string& text, std::int32_t entry = 0,
             std::int32_t object = 1, std::int32_t file = 1) {
        db->QZROW_Append(file, object, entry, statement, 20550, text, false, ++sequence);
    }
    void word(std::int32_t statement, std::int32_t wordID, const std::string& text,
              std::int32_t type, std::int32_t level = 0, std::int32_t entry = 0,
              std::int32_t object = 1, std::int32_t file = 1, std::int32_t language = 20550) {
        db->QZWORD_Append(file, object, entry, statement, wordID, language, 0, level, text, type,
                          "", 0, 0);
    }
    void commit() { db->Commit(true, false); }

    // Renders the window as it would show and keeps the picture beside the
    // build's tests; answers the picture for checks.
    static QPixmap screenshot(QWidget& window, const std::string& name) {
        window.show();
        QPixmap picture = window.grab();
        picture.save(QString::fromStdString(testsupport::screenshotFile(name + ".png")));
        return picture;
    }

    testsupport::TempFolder folder;
    platform::Package dataAccess = workbenchtest::binPackage("QZLIB0220uc.so");
    QObject owner;
    std::unique_ptr<TQZDataAccessInterface> db;
    std::int32_t sequence = 0;
};
