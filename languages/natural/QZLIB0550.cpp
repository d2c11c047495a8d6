// Package QZLIB0550: its description and the classes it registers when loaded.

#include "TQZLangDef_Natural.h"

#include <platform/ClassRegistry.h>
#include <platform/PackageExport.h>

VN_PACKAGE_DESCRIPTION("LangDef_Natural");

namespace {

const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<TQZLanguageDefinitionsInterface, TQZLangDef_Natural, QObject*, std::string>(
        "TQZLangDef_Natural");
});

} // namespace
