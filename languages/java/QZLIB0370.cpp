// Package QZLIB0370: its description and the classes it registers when loaded.

#include "TQZLangDef_Java.h"

#include <platform/ClassRegistry.h>
#include <platform/PackageExport.h>

VN_PACKAGE_DESCRIPTION("LangDef_Java");

namespace {

const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<TQZLanguageDefinitionsInterface, TQZLangDef_Java, QObject*, std::string>(
        "TQZLangDef_Java");
});

} // namespace
