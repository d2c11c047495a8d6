#pragma once
// What a package exports besides its classes: its description text, the one C
// symbol the program reads after loading it ("OLEucDB", "LangDef_Java"; empty
// for packages that the engine need not know by name).

#define VN_PACKAGE_DESCRIPTION_SYMBOL "QZPackageDescription"
// The version of the build the package comes from ("0.1"), shown by About.
#define VN_PACKAGE_VERSION_SYMBOL "QZPackageVersion"

#ifndef VN_PACKAGE_VERSION_TEXT
#define VN_PACKAGE_VERSION_TEXT ""
#endif

#define VN_PACKAGE_DESCRIPTION(text)                                                      \
    extern "C" __attribute__((visibility("default"))) const char QZPackageDescription[]; \
    extern "C" const char QZPackageDescription[] = text;                                 \
    extern "C" __attribute__((visibility("default"))) const char QZPackageVersion[];     \
    extern "C" const char QZPackageVersion[] = VN_PACKAGE_VERSION_TEXT
