// Streams the rows of one table into the Jet file: encodes each row, fills
// data pages and writes them as they fill, and stores memos inline or on
// long-value pages. Obtained from MdbWriter::AddTable.
#pragma once

#include "tools/jet/PageFile.h"
#include "tools/jet/RowPage.h"
#include "tools/jet/TableLayout.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace jet {

class TableWriter {
public:
    TableWriter(TableLayout layout, PageFile &file, uint32_t tdefPage, uint32_t tdefPages);
    TableWriter(const TableWriter &) = delete;
    TableWriter &operator=(const TableWriter &) = delete;

    // Adds a row: one value per column, in column order. WriteError (naming
    // table, row and column) when a value does not fit its column, or when
    // the row's primary key is null or repeats an earlier row's (as Access
    // compares keys: texts without regard to the case of ASCII and Latin-1
    // letters); such a row is not added and the table stays usable.
    void AddRow(const std::vector<Value> &row);
    uint32_t RowCount() const { return rows_; }

    const TableLayout &Layout() const { return layout_; }
    uint32_t TdefPage() const { return tdefPage_; }
    uint32_t TdefPages() const { return tdefPages_; }
    const std::vector<uint32_t> &DataPages() const { return dataPages_; }
    const std::vector<uint32_t> &LongValuePages() const { return lvalPages_; }
    // Writes the pages still being filled; the table takes no more rows.
    void Flush();

private:
    void EncodeRow(const std::vector<Value> &row);
    void CheckPrimaryKey(const std::vector<Value> &row);
    void EncodeFixed(const ColumnLayout &c, const Value &v);
    void EncodeText(const ColumnLayout &c, const Value &v);
    void EncodeMemo(const Value &v);
    uint32_t ReserveLongValue(size_t size);
    uint32_t PredictLongValue(size_t size) const;
    uint32_t PutLongValue(const uint8_t *data, size_t size);
    void PlaceRow();

    TableLayout layout_;
    PageFile &file_;
    uint32_t tdefPage_;
    uint32_t tdefPages_;
    uint32_t rows_ = 0;
    bool flushed_ = false;

    RowPage data_;
    bool dataOpen_ = false;
    std::vector<uint32_t> dataPages_;
    RowPage lval_;
    bool lvalOpen_ = false;
    std::vector<uint32_t> lvalPages_;

    // Primary keys seen so far, encoded by CheckPrimaryKey: a list while
    // they come in ascending order, a hash set afterwards.
    bool keysAscending_ = true;
    std::vector<std::string> keyLog_;
    std::unordered_set<std::string> keySet_;
    std::string key_;

    // Scratch buffers reused from row to row.
    std::vector<uint8_t> row_;
    std::vector<uint8_t> mask_;
    std::vector<uint8_t> text_;
    std::vector<uint16_t> units_;
    std::vector<uint16_t> varStarts_;
};

} // namespace jet
