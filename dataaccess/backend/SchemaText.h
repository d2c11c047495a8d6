#pragma once
// The DDL files under schema/, built into the package so that the program
// folder works without the source tree.

#include <string_view>

namespace dataaccess {

std::string_view sqliteSchemaText();
std::string_view postgresqlSchemaText();

} // namespace dataaccess
