// Package QZLIB0570: its description and the classes it registers when loaded.

#include "TQZLangDef_BULLCOB.h"

#include <platform/ClassRegistry.h>
#include <platform/PackageExport.h>

VN_PACKAGE_DESCRIPTION("LangDef_BULLCOB");

namespace {

const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<TQZLanguageDefinitionsInterface, TQZLangDef_BULLCOB, QObject*, std::string>(
        "TQZLangDef_BULLCOB");
});

} // namespace
