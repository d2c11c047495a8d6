#pragma once
// What the grid shows of an SQL report: the columns of its data set and the
// rows read from it so far. Rows are read as the grid asks for them
// (canFetchMore and fetchMore, which the grid calls while its last row is in
// sight), a batch at a time, so a report over millions of rows holds only the
// rows the user has scrolled over. The data set is borrowed: the window owns
// it and lets the model go of it (detach) before it frees it; the rows read
// stay shown.

#include <core/DataSet.h>

#include <QAbstractTableModel>

#include <cstddef>
#include <string>
#include <vector>

namespace query {

class ReportGridModel : public QAbstractTableModel {
public:
    // Rows read at a time.
    static constexpr int kFetchRows = 100;

    explicit ReportGridModel(QObject* Parent = nullptr);

    // Shows the columns of Rows and its first batch; null shows nothing.
    void show(core::DataSet* Rows);
    // Lets go of the data set; the rows read so far stay shown.
    void detach();
    // Reads every row left, for an output of the whole report.
    void fetchAll();
    // True when no row is left to read (every row read, or detached).
    bool complete() const { return m_rows == nullptr; }

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    bool canFetchMore(const QModelIndex& Parent) const override;
    void fetchMore(const QModelIndex& Parent) override;

private:
    // Appends up to Max rows; a failure of the database is shown and ends the reading.
    void read(std::size_t Max);

    core::DataSet* m_rows = nullptr;  // borrowed; null once every row is read
    std::vector<std::string> m_titles;
    std::vector<std::string> m_cells; // row by row, m_titles.size() cells each
    int m_rowCount = 0;
};

} // namespace query
