// Package QZLIB4000: its description and the classes it registers when loaded.

#include "TQZVisioController.h"

#include <platform/ClassRegistry.h>
#include <platform/PackageExport.h>

VN_PACKAGE_DESCRIPTION("");

namespace {

const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<TQZFormInterface, TQZVisioController, QWidget*, TQZBaseFunctionsInterface*,
          std::string, std::string, std::string>("TQZVisioController");
});

} // namespace
