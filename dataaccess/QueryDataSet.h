#pragma once
// The result of GetQuery: every row of the statement, read when it ran, so the
// data set stays valid after the data-access object has moved on, committed or
// been destroyed. The caller of GetQuery owns it.

#include "RowSet.h"

#include <core/DataSet.h>

namespace dataaccess {

class QueryDataSet final : public core::DataSet {
public:
    explicit QueryDataSet(RowSet rows) : m_rows(std::move(rows)) {}

    bool eof() const override { return m_row >= m_rows.rowCount(); }
    void next() override;
    std::int32_t fieldCount() const override;
    std::string fieldName(std::int32_t index) const override;
    platform::Variant value(std::int32_t index) const override;
    platform::Variant value(const std::string& name) const override;
    std::int32_t recordCount() const override {
        return static_cast<std::int32_t>(m_rows.rowCount());
    }

private:
    RowSet m_rows;
    std::size_t m_row = 0;
};

} // namespace dataaccess
