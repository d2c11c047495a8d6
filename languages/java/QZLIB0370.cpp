// Package QZLIB0370: its description and the classes it registers when loaded.

#include <platform/PackageExport.h>

VN_PACKAGE_DESCRIPTION("LangDef_Java");
