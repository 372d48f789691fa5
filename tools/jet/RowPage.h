// One page of rows being filled: a data page of a table, a long-value (LVAL)
// page, or a page of usage-map rows. Rows are stored from the end of the page
// down; the header keeps their offsets.
#pragma once

#include "tools/jet/JetFormat.h"

#include <cstddef>
#include <cstdint>

namespace jet {

class RowPage {
public:
    // Starts an empty page; `owner` goes to bytes 4..7 (the table definition
    // page of a data page, kLvalOwner for a long-value page, 0 for map rows).
    void Reset(uint32_t owner);
    // Whether a row of `size` bytes still fits.
    bool Fits(size_t size) const;
    // Adds a row of `size` bytes and returns where to write it; the caller
    // checked Fits(). The pointer stays valid until the next Reset().
    uint8_t *AddRow(size_t size);
    uint32_t Rows() const { return rows_; }
    // The finished page with its free-space field set.
    const uint8_t *Bytes();

    static constexpr uint32_t kLvalOwner = 0x4C41564C; // "LVAL" in file order

private:
    uint8_t buf_[format::kPageSize];
    uint32_t rows_ = 0;
    uint32_t top_ = format::kPageSize;
};

} // namespace jet
