#pragma once
// What the result grid shows of a memory table: one column per field, titled
// by the result record's display labels, and the rows the table's filter lets
// through in its order. The table is walked once per reload(), so the grid
// asks nothing of the table's cursor while it paints.

#include <platform/MemoryTable.h>

#include <QAbstractTableModel>

#include <vector>

namespace query {

class ResultGridModel : public QAbstractTableModel {
public:
    // Table is borrowed and outlives the model.
    explicit ResultGridModel(platform::MemoryTable& Table, QObject* Parent = nullptr);

    // Reads the rows again and puts the table's cursor back on the row it was on.
    void reload();

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

    // The values of one shown row, in field order.
    const std::vector<platform::Variant>& rowValues(int Row) const {
        return m_rows.at(static_cast<std::size_t>(Row));
    }
    // While set, the line-of-code cells carry the colour of their row's kind.
    void setLineColours(bool On);
    bool lineColours() const { return m_lineColours; }

private:
    platform::MemoryTable& m_table;
    std::vector<std::vector<platform::Variant>> m_rows;
    bool m_lineColours = false;
};

} // namespace query
