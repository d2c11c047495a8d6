// Package QZLIB3000: its description and the classes it registers when loaded.

#include "TQZExcelController.h"
#include "TQZWorkListEdit.h"
#include "TQZEditorController.h"

#include <platform/ClassRegistry.h>
#include <platform/PackageExport.h>

VN_PACKAGE_DESCRIPTION("");

namespace {

// Both controllers are registered under their TQZFormInterface base and take the five arguments of
// its constructor, in that order.
const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<TQZFormInterface, TQZExcelController, QWidget*, TQZBaseFunctionsInterface*, std::string,
          std::string, std::string>("TQZExcelController");
    // The dialog has no separate interface, so it is registered under its own type, and a parent
    // widget is all it takes.
    r.add<TQZWorkListEdit, TQZWorkListEdit, QWidget*>("TQZWorkListEdit");
    r.add<TQZFormInterface, TQZEditorController, QWidget*, TQZBaseFunctionsInterface*,
          std::string, std::string, std::string>("TQZEditorController");
});

} // namespace
