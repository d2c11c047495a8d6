// The rows of a cursor or a batch: every row reads back as written across the
// blocks they are kept in, and a large set holds little room beyond its rows,
// while it grows and once it is cleared.

#include <dataaccess/backend/RowSet.h>

#include <platform/Variant.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dataaccess::testing {
namespace {

using platform::Variant;

constexpr std::size_t kKeyWidth = 2;
const std::vector<std::string> kColumns{"QZFILEID", "QZWORD", "QZWORDTYPE"};
constexpr std::size_t kStride = 5; // the key and the columns

void fill(RowSet& rows, std::size_t count) {
    for (std::size_t row = rows.rowCount(); row < count; ++row) {
        const std::span<Variant> cells = rows.addRow();
        ASSERT_EQ(cells.size(), kStride);
        const auto n = static_cast<std::int64_t>(row);
        cells[0] = Variant(n);
        cells[1] = Variant(-n);
        cells[2] = Variant(static_cast<std::int32_t>(row % 7));
        cells[3] = Variant("word number " + std::to_string(row) + " of a long text");
        cells[4] = Variant(static_cast<std::int32_t>(row * 3));
    }
}

TEST(RowSetTest, EveryRowReadsBackAsWrittenAcrossBlocks) {
    RowSet rows;
    rows.reset(kColumns, kKeyWidth);
    const std::size_t count = 3 * RowSet::kBlockRows + 5;
    fill(rows, count);
    ASSERT_EQ(rows.rowCount(), count);
    rows.markDeleted(RowSet::kBlockRows);
    const RowSet& same = rows;
    for (std::size_t row = 0; row < count; ++row) {
        const auto n = static_cast<std::int64_t>(row);
        ASSERT_EQ(same.key(row)[0].toInt64(), n) << row;
        ASSERT_EQ(rows.key(row)[1].toInt64(), -n) << row;
        ASSERT_EQ(same.values(row)[0].toInt64(), static_cast<std::int64_t>(row % 7)) << row;
        ASSERT_EQ(rows.values(row)[1].toString(),
                  "word number " + std::to_string(row) + " of a long text")
            << row;
        ASSERT_EQ(rows.cells(row)[4].toInt64(), n * 3) << row;
        ASSERT_EQ(rows.isDeleted(row), row == RowSet::kBlockRows) << row;
    }
    // An appended row goes after the last, also when it opens a block.
    RowSet appended;
    appended.reset(kColumns, kKeyWidth);
    fill(appended, RowSet::kBlockRows);
    const std::size_t at = appended.setAppendedRow();
    EXPECT_EQ(at, RowSet::kBlockRows);
    appended.cells(at)[0] = Variant(std::int64_t{42});
    EXPECT_EQ(appended.setAppendedRow(), at);
    EXPECT_EQ(std::as_const(appended).key(at)[0].toInt64(), 42);
    EXPECT_EQ(appended.key(at - 1)[0].toInt64(), static_cast<std::int64_t>(at - 1));
}

// Room for a row counts its cells; a block's room is the most a set may hold
// beyond the blocks its rows fill.
TEST(RowSetTest, AGrowingSetHoldsAtMostOneBlockMoreThanItsRows) {
    RowSet rows;
    rows.reset(kColumns, kKeyWidth);
    const std::size_t block = RowSet::kBlockRows * kStride;
    for (std::size_t count = 1; count <= 6 * RowSet::kBlockRows + 1; ++count) {
        fill(rows, count);
        const std::size_t filled = (count + RowSet::kBlockRows - 1) / RowSet::kBlockRows * block;
        ASSERT_LE(rows.heldCells(), filled + block) << count << " rows";
    }
}

TEST(RowSetTest, AClearedSetKeepsRoomForOneBlockOnly) {
    RowSet rows;
    rows.reset(kColumns, kKeyWidth);
    fill(rows, 20 * RowSet::kBlockRows);
    ASSERT_GE(rows.heldCells(), 20 * RowSet::kBlockRows * kStride);
    rows.clear();
    EXPECT_EQ(rows.rowCount(), 0U);
    EXPECT_LE(rows.heldCells(), RowSet::kBlockRows * kStride);
    // Filled again, it reads its new rows.
    fill(rows, 2 * RowSet::kBlockRows);
    EXPECT_EQ(rows.key(RowSet::kBlockRows + 1)[0].toInt64(),
              static_cast<std::int64_t>(RowSet::kBlockRows + 1));
    rows.reset({"QZFILEID"}, 1);
    EXPECT_EQ(rows.rowCount(), 0U);
    EXPECT_LE(rows.heldCells(), RowSet::kBlockRows * kStride);
}

} // namespace
} // namespace dataaccess::testing
