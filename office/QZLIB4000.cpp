// Package QZLIB4000: its description and the classes it registers when loaded.

#include <platform/PackageExport.h>

VN_PACKAGE_DESCRIPTION("");
