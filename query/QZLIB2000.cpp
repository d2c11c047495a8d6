// Package QZLIB2000: its description and the classes it registers when loaded.

#include "TQZQuery.h"

#include <platform/ClassRegistry.h>
#include <platform/PackageExport.h>

VN_PACKAGE_DESCRIPTION("");

namespace {

const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<TQZFormInterface, TQZQuery, QWidget*, TQZBaseFunctionsInterface*, std::string,
          std::string, std::string>("TQZQuery");
});

} // namespace
