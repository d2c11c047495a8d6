#pragma once
// The result of GetQuery: the rows of the statement, read from the database a
// batch at a time as the caller moves on, so memory holds one batch however
// many rows the statement selects. The rows are those of the moment it ran,
// also after the data-access object has written, committed or been destroyed
// (the stream then reads the rest first). The caller of GetQuery owns it.

#include "RowSet.h"
#include "RowStream.h"

#include <core/DataSet.h>

#include <memory>

namespace dataaccess {

class QueryDataSet final : public core::DataSet {
public:
    // Rows read from the database in one go.
    static constexpr std::size_t kBatchRows = 1000;

    // Reads the first batch.
    explicit QueryDataSet(std::shared_ptr<RowStream> stream);

    bool eof() const override { return m_row >= m_batch.rowCount(); }
    // Reads the next batch at the end of one; throws what the database fails with.
    void next() override;
    std::int32_t fieldCount() const override;
    std::string fieldName(std::int32_t index) const override;
    platform::Variant value(std::int32_t index) const override;
    platform::Variant value(const std::string& name) const override;
    // Known while the first batch holds every row.
    std::int32_t recordCount() const override;

private:
    std::shared_ptr<RowStream> m_stream;
    RowSet m_batch;
    std::size_t m_row = 0;
    bool m_firstBatch = true;
};

} // namespace dataaccess
