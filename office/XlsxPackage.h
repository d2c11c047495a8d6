#pragma once
// The zip container of an .xlsx file: its parts by name, in the order they
// were stored, read whole and written whole. A part this program does not
// understand travels through unchanged, so whatever a user or another program
// put into a workbook survives a write.

#include <string>
#include <utility>
#include <vector>

namespace office {

class XlsxPackage {
public:
    // Throws platform::Exception with the reason when the file is no readable zip.
    static XlsxPackage read(const std::string& Path);

    bool has(const std::string& Name) const;
    // Throws platform::Exception naming the part when it is missing.
    const std::string& part(const std::string& Name) const;
    // Replaces the part, or adds it at the end.
    void setPart(const std::string& Name, std::string Bytes);

    // The whole zip as bytes; throws platform::Exception on a failure of the
    // zip library.
    std::string bytes() const;

private:
    std::vector<std::pair<std::string, std::string>> m_parts;
};

} // namespace office
