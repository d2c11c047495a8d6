#pragma once
// A read-only result of a free SQL statement (TQZDataAccessInterface::GetQuery):
// rows read forwards from the first, columns by index or name. The caller that
// asked for it owns it.

#include <platform/Variant.h>

#include <cstdint>
#include <string>

namespace core {

class DataSet {
public:
    virtual ~DataSet() = default;

    // True once the cursor stands past the last row (at once for no rows).
    virtual bool eof() const = 0;
    virtual void next() = 0;
    virtual std::int32_t fieldCount() const = 0;
    virtual std::string fieldName(std::int32_t index) const = 0;
    // The column of the current row; a NULL reads as an empty string.
    virtual platform::Variant value(std::int32_t index) const = 0;
    // By column name without regard to case; an unknown name throws.
    virtual platform::Variant value(const std::string& name) const = 0;
    // The number of rows; -1 when the data set cannot tell without reading on.
    virtual std::int32_t recordCount() const { return -1; }
};

} // namespace core
