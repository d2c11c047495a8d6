// Package QZLIB0220uc: its description and the classes it registers when loaded.

#include "TQZOLEucDB.h"

#include <platform/ClassRegistry.h>
#include <platform/PackageExport.h>

VN_PACKAGE_DESCRIPTION("OLEucDB");

namespace {

const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<TQZDataAccessInterface, TQZOLEucDB, QObject*>("TQZOLEucDB");
});

} // namespace
