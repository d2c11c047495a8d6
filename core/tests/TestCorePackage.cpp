// Throw-away package: one subclass of each abstract core class, registered by
// name, to show that a separately built package plugs in through the base.

#include <core/TQZBaseFunctionsInterface.h>
#include <core/TQZDataAccessInterface.h>
#include <core/TQZLanguageDefinitionsInterface.h>

#include <platform/ClassRegistry.h>

namespace {

// The inherited constructor takes the owner, which is what the registration below passes on.
class TQZTestDataAccess : public TQZDataAccessInterface {
public:
    using TQZDataAccessInterface::TQZDataAccessInterface;
    std::int32_t Connect(const std::string& ConnectionString) override {
        Connected = ConnectionString;
        // The result is the count after this connect, so each call returns one more than the call
        // before.
        return ++ConnectCount;
    }
    std::int32_t GetTable(const std::string& TableName) override {
        // The comparison is exact: "QZFILE" gives 7, while "qzfile" or an empty name gives 0.
        return TableName == "QZFILE" ? 7 : 0;
    }
    std::string Connected;
};

class TQZTestBaseFunctions : public TQZBaseFunctionsInterface {
public:
    using TQZBaseFunctionsInterface::TQZBaseFunctionsInterface;
    std::string GetLanguageName(std::int32_t LanguageID) override {
        return LanguageID == 20550 ? "Natural" : "";
    }
};

class TQZLangDef_Test : public TQZLanguageDefinitionsInterface {
public:
    TQZLangDef_Test(QObject* Owner, const std::string& ProgramFolder)
        : TQZLanguageDefinitionsInterface(Owner, ProgramFolder) {
        // These are set in the body, after the base constructor has run, so they replace whatever
        // it put there.
        LanguageID = 29999;
        LanguageName = "Test";
        FileExtensions = ".tst;";
    }
};

// As an object at namespace scope it is constructed when the library is loaded, so no caller has
// to start the registration. The types after each pair of classes are the constructor's
// parameters; the language class takes a program folder besides its owner.
const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<TQZDataAccessInterface, TQZTestDataAccess, QObject*>("TQZTestDataAccess");
    r.add<TQZBaseFunctionsInterface, TQZTestBaseFunctions, QObject*>("TQZTestBaseFunctions");
    r.add<TQZLanguageDefinitionsInterface, TQZLangDef_Test, QObject*, std::string>(
        "TQZLangDef_Test");
});

} // namespace
