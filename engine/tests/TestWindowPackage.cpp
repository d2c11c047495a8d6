// Throw-away package for the window dispatcher's tests: small document
// windows, controllers, tool dialogs, a measurement run and a data-access
// class, registered by name the way the real packages register theirs. Each
// writes what it was asked into the engine's "journal" property (a list of
// lines), which the tests read back.

#include <engine/TQZBaseFunctions.h>

#include <core/TQZDataAccessInterface.h>
#include <core/TQZFormInterface.h>
#include <core/TQZItems.h>

#include <platform/ClassRegistry.h>
#include <platform/Exception.h>

#include <QCloseEvent>
#include <QDialog>
#include <QStringList>
#include <QTimer>

namespace {

void note(QObject* engine, const std::string& line) {
    if (engine == nullptr)
        return;
    QStringList journal = engine->property("journal").toStringList();
    journal << QString::fromStdString(line);
    engine->setProperty("journal", journal);
}

std::string itemsText(QObject* sender) {
    auto* items = dynamic_cast<TQZItems*>(sender);
    if (items == nullptr)
        return "none";
    std::string text;
    for (const TQZItem& item : items->Items)
        text += (text.empty() ? "" : ",") + item.GetItemID();
    return text;
}

// A document window of any kind. Its file name steers it: "fail-refresh" makes
// RefreshContent fail. The property "refuseClose" keeps it open: n > 0 refuses
// n closes, -1 every close.
class TestWindow : public TQZFormInterface {
public:
    TestWindow(QWidget* Owner, TQZBaseFunctionsInterface* BaseFunctions,
               const std::string& FileName, const std::string& SourceDBName,
               const std::string& WindowName)
        : TQZFormInterface(Owner, BaseFunctions, FileName, SourceDBName, WindowName) {
        bindKeys(this);
        note(BaseFunctions, "Create " + WindowName + "|" + FileName + "|" + SourceDBName);
    }
    ~TestWindow() override { note(BaseFunctions, "Destroyed " + WindowName); }

    void ConnectToDB() override {
        note(BaseFunctions, "ConnectToDB " + WindowName + " " + SourceDBName);
        DataAccess = BaseFunctions->ConnectDB(SourceDBName, false);
    }
    void RefreshContent(TQZDataAccessInterface* /*DataAccess*/, QObject* Sender,
                        const std::string& Command) override {
        note(BaseFunctions,
             "RefreshContent " + WindowName + " items=" + itemsText(Sender) + " mode=" + Command);
        if (FileName == "fail-refresh")
            throw platform::Exception("cannot show " + FileName);
    }
    void SetFont(const std::string& FontName, std::int32_t FontSize) override {
        note(BaseFunctions,
             "SetFont " + WindowName + " " + FontName + " " + std::to_string(FontSize));
    }
    std::string DoMakro(const std::string& Name, const std::string& Param1,
                        const std::string& Param2) override {
        note(BaseFunctions, "DoMakro " + WindowName + " " + Name + " " + Param1 + " " + Param2);
        // The engine's property "failMakro" names one more macro that fails.
        const bool fails =
            Name == "Broken" ||
            Name == BaseFunctions->property("failMakro").toString().toStdString();
        return fails ? "macro " + Name + " failed" : "";
    }
    void SelectAll1Click(QObject* /*Sender*/) override {
        note(BaseFunctions, "SelectAll " + WindowName);
    }

protected:
    void closeEvent(QCloseEvent* Event) override {
        int refusals = property("refuseClose").toInt();
        if (refusals != 0) {
            if (refusals > 0)
                setProperty("refuseClose", refusals - 1);
            note(BaseFunctions, "CloseRefused " + WindowName);
            Event->ignore();
            return;
        }
        note(BaseFunctions, "Close " + WindowName);
        TQZFormInterface::closeEvent(Event);
    }
};

class BrokenWindow : public TQZFormInterface {
public:
    BrokenWindow(QWidget* Owner, TQZBaseFunctionsInterface* BaseFunctions,
                 const std::string& FileName, const std::string& SourceDBName,
                 const std::string& WindowName)
        : TQZFormInterface(Owner, BaseFunctions, FileName, SourceDBName, WindowName) {
        throw platform::Exception("cannot build " + WindowName);
    }
};

// A controller; the command "explode" makes its request fail.
class TestController : public TQZFormInterface {
public:
    TestController(const char* Tag, QWidget* Owner, TQZBaseFunctionsInterface* BaseFunctions,
                   const std::string& FileName, const std::string& SourceDBName,
                   const std::string& WindowName)
        : TQZFormInterface(Owner, BaseFunctions, FileName, SourceDBName, WindowName), m_tag(Tag) {
        note(BaseFunctions, m_tag + ".Create " + FileName + "|" + SourceDBName + "|" + WindowName);
    }
    ~TestController() override { note(BaseFunctions, m_tag + ".Destroyed"); }
    void RefreshContent(TQZDataAccessInterface* DataAccess, QObject* Sender,
                        const std::string& Command) override {
        std::string db = DataAccess == nullptr
                             ? "none"
                             : "connected:" + std::to_string(DataAccess->ConnectCount);
        // The diagram controller is kept between requests and told each one's file.
        const std::string file = m_tag == "VisioController" ? " file=" + FileName : "";
        note(BaseFunctions, m_tag + ".RefreshContent db=" + db + " items=" + itemsText(Sender) +
                                " command=" + Command + file);
        if (Command.find("explode") != std::string::npos)
            throw platform::Exception("explode failed");
    }

private:
    std::string m_tag;
};

#define VN_CONTROLLER(Class, Tag)                                                                  \
    class Class : public TestController {                                                          \
    public:                                                                                        \
        Class(QWidget* Owner, TQZBaseFunctionsInterface* BaseFunctions,                            \
              const std::string& FileName, const std::string& SourceDBName,                        \
              const std::string& WindowName)                                                       \
            : TestController(Tag, Owner, BaseFunctions, FileName, SourceDBName, WindowName) {}     \
    };
VN_CONTROLLER(TestEditorController, "EditorController")
VN_CONTROLLER(TestExcelController, "ExcelController")
VN_CONTROLLER(TestVisioController, "VisioController")
#undef VN_CONTROLLER

// A data-access object whose connection string "fail" cannot connect.
class TestWindowDB : public TQZDataAccessInterface {
public:
    using TQZDataAccessInterface::TQZDataAccessInterface;
    std::int32_t Connect(const std::string& ConnectionString) override {
        if (ConnectionString == "fail")
            throw platform::Exception("no server");
        return ++ConnectCount;
    }
    std::int32_t DisConnect(bool /*Flag1*/, bool /*Flag2*/) override { return --ConnectCount; }
};

class BrokenGenerate : public QDialog {
public:
    BrokenGenerate(QWidget* Owner, TQZBaseFunctions* /*Engine*/) : QDialog(Owner) {
        throw platform::Exception("cannot build the dialog");
    }
};

template <class Window> void addWindow(platform::ClassRegistrar& r, const char* name) {
    r.add<TQZFormInterface, Window, QWidget*, TQZBaseFunctionsInterface*, std::string, std::string,
          std::string>(name);
}

const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    addWindow<TestWindow>(r, "TQZView");
    addWindow<TestWindow>(r, "TQZQuery");
    addWindow<BrokenWindow>(r, "TQZBroken");
    addWindow<TestEditorController>(r, "TQZEditorController");
    addWindow<TestExcelController>(r, "TQZExcelController");
    addWindow<TestVisioController>(r, "TQZVisioController");
    r.add<TQZDataAccessInterface, TestWindowDB, QObject*>("TQZWinTestDB");
    // Stands in for the core's Generate dialog, so that a tool dialog that
    // cannot be built is seen; the core's class is gone while this package is
    // loaded.
    platform::ClassRegistry::instance().remove("TQZGenerate");
    r.add<QDialog, BrokenGenerate, QWidget*, TQZBaseFunctions*>("TQZGenerate");
});

} // namespace
