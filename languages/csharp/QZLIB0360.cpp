// Package QZLIB0360: its description and the classes it registers when loaded.

#include "TQZLangDef_CSharpDotNet.h"

#include <platform/ClassRegistry.h>
#include <platform/PackageExport.h>

VN_PACKAGE_DESCRIPTION("LangDef_CSharpDotNet");

namespace {

const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<TQZLanguageDefinitionsInterface, TQZLangDef_CSharpDotNet, QObject*, std::string>(
        "TQZLangDef_CSharpDotNet");
});

} // namespace
