// Package QZLIB0100, the core. It needs no description: the program finds the
// engine by class name. The package spans four folders, so each folder's
// classes register themselves beside their definition, keeping every include
// pointing down the layers.

#include <platform/PackageExport.h>

VN_PACKAGE_DESCRIPTION("");
