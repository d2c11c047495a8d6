// Package QZLIB0600: its description and the classes it registers when loaded.

#include "TQZLangDef_Web.h"

#include <platform/ClassRegistry.h>
#include <platform/PackageExport.h>

VN_PACKAGE_DESCRIPTION("LangDef_Web");

namespace {

const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<TQZLanguageDefinitionsInterface, TQZLangDef_Web, QObject*, std::string>("TQZLangDef_Web");
});

} // namespace
