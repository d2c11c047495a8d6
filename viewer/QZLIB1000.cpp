// Package QZLIB1000: its description and the classes it registers when loaded.

#include "TQZView.h"

#include <platform/ClassRegistry.h>
#include <platform/PackageExport.h>

VN_PACKAGE_DESCRIPTION("");

namespace {

const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<TQZFormInterface, TQZView, QWidget*, TQZBaseFunctionsInterface*, std::string,
          std::string, std::string>("TQZView");
});

} // namespace
