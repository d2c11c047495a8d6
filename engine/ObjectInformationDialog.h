#pragma once
// What the engine needs of the Object Information dialog, which it creates by
// the class name "TQZObjectInformation" with the constructor arguments
// (owner, engine, source database name, object name, file ID, object ID):
//
//     r.add<engine::ObjectInformationDialog, TQZObjectInformation, QWidget*,
//           TQZBaseFunctionsInterface*, std::string, std::string, std::int32_t,
//           std::int32_t>("TQZObjectInformation");
//
// The dialog gathers the object's information when it is made; after its modal
// run it holds the object's identifiers and up to two macro requests. Its
// window title names the object. The engine owns it for one showing.

#include <QDialog>

#include <cstdint>
#include <string>

namespace engine {

class ObjectInformationDialog : public QDialog {
public:
    struct Makro {
        std::string name; // empty: no macro requested
        std::string param1;
        std::string param2;
    };

    using QDialog::QDialog;

    // The object was found in the source database.
    virtual bool found() const = 0;
    virtual std::int32_t fileID() const = 0;
    virtual std::int32_t objectID() const = 0;
    // 0: the first macro request, 1: the second.
    virtual Makro makro(int index) const = 0;
};

} // namespace engine
