#pragma once
// An engine started the way the program starts it, owned by a main form kept at
// 0 x 0 (no search bar), with the test window package loaded: its windows,
// controllers and dialogs write what they were asked into the engine's
// "journal". Releasing the main form takes the engine with it, as in the
// program, so the tests hold both as guarded pointers.

#include "EngineFixture.h"

#include <core/TQZFormInterface.h>

#include <platform/ClassRegistry.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <ostream>

// Readable failures for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& lines, std::ostream* out) {
    *out << "{";
    for (const QString& line : lines)
        *out << "\n  \"" << line.toStdString() << "\"";
    *out << " }";
}

class WindowTest : public EngineTest {
protected:
    void SetUp() override {
        // A class of the system now carries a name the test package uses: the
        // test that relies on the test class must move to the real one.
        std::vector<std::string> refused = platform::ClassRegistry::instance().takeRefused();
        ASSERT_TRUE(refused.empty()) << "taken: " << refused.front();
        writeDatabaseStore({{"Alpha", "WinTest", "conn-alpha", "default"},
                            {"Beta", "WinTest", "conn-beta", ""},
                            {"Broken", "WinTest", "fail", ""}});
        mainForm = new QWidget;
        mainForm->resize(0, 0);
        startEngine();
    }

    // Makes the engine; a test that needs another engine class replaces it.
    virtual TQZBaseFunctions* makeEngine(QWidget* owner) { return new TQZBaseFunctions(owner); }

    void startEngine() {
        engine = makeEngine(mainForm);
        engine->RegisterFunctionClass("WinTestDB");
        engine->RegisterFunctionClass("LangDef_Test");
        engine->InitializeFunctions();
    }

    void TearDown() override {
        delete mainForm.data();
        flushDeletes();
    }

    static void flushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QStringList journal() const {
        return engine ? engine->property("journal").toStringList() : QStringList();
    }
    void clearJournal() { engine->setProperty("journal", QStringList()); }
    // The journal lines that begin with prefix.
    QStringList journal(const QString& prefix) const {
        QStringList lines;
        for (const QString& line : journal())
            if (line.startsWith(prefix))
                lines << line;
        return lines;
    }

    TQZFormInterface* open(const std::string& kind = "View", const std::string& fileName = "",
                           const std::string& db = "Alpha", QObject* sender = nullptr,
                           const std::string& mode = "") {
        std::string answer = engine->NewWindow(kind, fileName, db, sender, mode);
        EXPECT_EQ(answer, "");
        return engine->currentWindow();
    }

    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : engine->windows())
            result.push_back(entry.name);
        return result;
    }

    // The window items of a window's Window menu, in menu order.
    static std::vector<std::string> windowItems(const TQZFormInterface* window) {
        std::vector<std::string> items;
        const QList<QAction*> actions = window->Window1->actions();
        for (qsizetype i = 2; i < actions.size(); ++i)
            items.push_back(actions[i]->text().toStdString());
        return items;
    }

    // The item of `of` in the Window menu of `in`.
    static QAction* itemFor(const TQZFormInterface* in, const std::string& caption) {
        for (QAction* action : in->Window1->actions())
            if (action->text().toStdString() == caption)
                return action;
        return nullptr;
    }

    platform::Package windowPackage =
        platform::Package::open(std::string(VN_TEST_PACKAGE_DIR) + "/vn_testwindowpackage.so");
    QPointer<QWidget> mainForm;
    QPointer<TQZBaseFunctions> engine;
};
