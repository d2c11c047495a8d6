#pragma once
// What a package exports besides its classes: its description text, the one C
// symbol the program reads after loading it ("OLEucDB", "LangDef_Java"; empty
// for packages that the engine need not know by name).

#define VN_PACKAGE_DESCRIPTION_SYMBOL "QZPackageDescription"

#define VN_PACKAGE_DESCRIPTION(text)                                                               \
    extern "C" __attribute__((visibility("default"))) const char QZPackageDescription[];           \
    extern "C" const char QZPackageDescription[] = text
