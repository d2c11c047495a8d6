#include "QueryDataSet.h"

#include <platform/Exception.h>
#include <platform/Text.h>

namespace dataaccess {

void QueryDataSet::next() {
    if (!eof())
        ++m_row;
}

std::int32_t QueryDataSet::fieldCount() const {
    return static_cast<std::int32_t>(m_rows.columnCount());
}

std::string QueryDataSet::fieldName(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.columnCount())
        throw platform::Exception("Field index out of range (" + std::to_string(index) + ")");
    return m_rows.columns()[static_cast<std::size_t>(index)];
}

platform::Variant QueryDataSet::value(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.columnCount())
        throw platform::Exception("Field index out of range (" + std::to_string(index) + ")");
    if (eof())
        throw platform::Exception("The data set has no current row");
    const platform::Variant& cell = m_rows.values(m_row)[static_cast<std::size_t>(index)];
    return cell.isEmpty() ? platform::Variant(std::string()) : cell;
}

platform::Variant QueryDataSet::value(const std::string& name) const {
    const std::optional<std::size_t> index = m_rows.columnIndex(platform::upperCase(name));
    if (!index)
        throw platform::Exception("Field '" + name + "' not found");
    return value(static_cast<std::int32_t>(*index));
}

} // namespace dataaccess
