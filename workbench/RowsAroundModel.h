#pragma once
// The lines of the "Show Rows Around" window: the loaded rows around one
// statement, the statement's own rows marked, paged ten statements at a time.
// Statement identifiers step by 1000, so 10000 units are ten statements.

#include <core/TQZItem.h>

#include <cstdint>
#include <string>
#include <vector>

class TQZDataAccessInterface;

namespace workbench {

class RowsAroundModel {
public:
    static constexpr const char* kBeginning = "*** Beginning of File ***";
    static constexpr const char* kMoreAbove = "*** Press PageUp to see more Rows above ***";
    static constexpr const char* kEnd = "*** End of File ***";
    static constexpr const char* kMoreBelow = "*** Press PageDown to see more Rows below ***";
    static constexpr const char* kMark = "---> ";

    // Reads the rows of the item's statement, or of its entry or object when it
    // has no statement; an item with none of them fails.
    RowsAroundModel(const TQZItem& Item, TQZDataAccessInterface& DataAccess);

    void PageUp();
    void PageDown();

    // Header, empty line, the rows, empty line, footer.
    std::vector<std::string> lines() const;
    std::int32_t TopStatementID() const { return m_top; }
    std::int32_t BottomStatementID() const { return m_bottom; }

private:
    struct Row {
        std::int32_t statement; // 0 for the lone mark of an entry or object
        std::string text;
        bool marked = false;
    };
    std::vector<Row> read(const std::string& Condition, std::size_t Limit = SIZE_MAX);
    bool anyRow(const std::string& Condition);
    void putHeader();
    void putFooter(std::int32_t LastStatement);
    std::int32_t lastShownStatement() const;

    TQZItem m_item;
    TQZDataAccessInterface& m_db;
    std::string m_file; // "QZFileID = " + the item's file
    std::vector<Row> m_rows;
    std::string m_header;
    std::string m_footer;
    std::int32_t m_top = 0;
    std::int32_t m_bottom = 0;
    // Ten rows may end inside a statement of several rows. How many rows of the
    // first and of the last statement shown are on screen when only some are
    // (else 0), so that paging shows the rest of that statement.
    std::size_t m_topPartial = 0;
    std::size_t m_bottomPartial = 0;
};

} // namespace workbench
