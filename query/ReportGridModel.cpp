/*
 * Serves a report's rows to a Qt view out of a flat cell buffer that grows batch by batch from a
 * forward-only walk over the data set. Showing a report, scrolling and reading it whole all end in
 * the same read step. The data set pointer doubles as the state: once it is null, nothing more is
 * fetched and the buffered cells go on being shown.
 */
#include "ReportGridModel.h"

#include <platform/DialogService.h>
#include <platform/Exception.h>

#include <limits>

namespace query {

ReportGridModel::ReportGridModel(QObject* Parent) : QAbstractTableModel(Parent) {}

void ReportGridModel::show(core::DataSet* Rows) {
    beginResetModel();
    m_rows = nullptr;
    m_titles.clear();
    m_cells.clear();
    // clear() keeps the capacity, so this asks for the memory of a large earlier report to be
    // given back.
    m_cells.shrink_to_fit();
    m_rowCount = 0;
    if (Rows != nullptr) {
        for (std::int32_t c = 0; c < Rows->fieldCount(); ++c)
            m_titles.push_back(Rows->fieldName(c));
        m_rows = Rows;
    }
    endResetModel();
    // Comes after the reset has ended because read() announces its own row insertion, which must
    // not be nested in a reset.
    read(kFetchRows);
}

void ReportGridModel::detach() {
    m_rows = nullptr;
}

void ReportGridModel::fetchAll() {
    read(std::numeric_limits<std::size_t>::max());
}

int ReportGridModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : m_rowCount;
}

int ReportGridModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : static_cast<int>(m_titles.size());
}

QVariant ReportGridModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid() || Role != Qt::DisplayRole || Index.row() >= m_rowCount)
        return {};
    // Cells lie row after row: with 4 columns, row 2 and column 1 are at 2 * 4 + 1 = 9.
    const std::size_t at =
        static_cast<std::size_t>(Index.row()) * m_titles.size() + static_cast<std::size_t>(Index.column());
    return QString::fromStdString(m_cells[at]);
}

QVariant ReportGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Role != Qt::DisplayRole)
        return {};
    if (Orientation == Qt::Vertical)
        return Section + 1;
    if (Section < 0 || static_cast<std::size_t>(Section) >= m_titles.size())
        return {};
    return QString::fromStdString(m_titles[static_cast<std::size_t>(Section)]);
}

bool ReportGridModel::canFetchMore(const QModelIndex& Parent) const {
    return !Parent.isValid() && m_rows != nullptr;
}

void ReportGridModel::fetchMore(const QModelIndex& Parent) {
    if (!Parent.isValid())
        read(kFetchRows);
}

void ReportGridModel::read(std::size_t Max) {
    if (m_rows == nullptr)
        return;
    // Rows are collected here first, so the view is told the exact number before the model
    // changes.
    std::vector<std::string> cells;
    std::size_t rows = 0;
    try {
        const std::int32_t columns = static_cast<std::int32_t>(m_titles.size());
        // The row is counted before next() moves on, so a failure in next() still keeps the row
        // just completed.
        for (; rows < Max && !m_rows->eof(); ++rows, m_rows->next())
            for (std::int32_t c = 0; c < columns; ++c)
                cells.push_back(m_rows->value(c).toString());
        // Checked at once, so a report of exactly 100 rows is complete after its first batch.
        if (m_rows->eof())
            m_rows = nullptr;
    } catch (...) {
        // The rows read before the failure are shown; nothing more is asked of the data set.
        m_rows = nullptr;
        // Drops the cells of a half-read row: with 4 columns, 7 full rows and 2 further cells, 30
        // shrinks to 28.
        cells.resize(rows * m_titles.size());
        platform::dialogs().showMessage(platform::currentExceptionText(),
                                        platform::DialogKind::Error);
    }
    if (rows == 0)
        return;
    beginInsertRows({}, m_rowCount, m_rowCount + static_cast<int>(rows) - 1);
    m_cells.insert(m_cells.end(), std::make_move_iterator(cells.begin()),
                   std::make_move_iterator(cells.end()));
    m_rowCount += static_cast<int>(rows);
    endInsertRows();
}

} // namespace query
