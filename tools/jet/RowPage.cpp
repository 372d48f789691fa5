// Row pages of the Jet writer.
#include "tools/jet/RowPage.h"

#include <cassert>
#include <cstring>

namespace jet {

using namespace format;

void RowPage::Reset(uint32_t owner) {
    std::memset(buf_, 0, sizeof buf_);
    buf_[0] = kPageData;
    buf_[1] = 0x01;
    Put32(buf_ + 4, owner);
    rows_ = 0;
    top_ = kPageSize;
}

bool RowPage::Fits(size_t size) const {
    // The offset list grows up from the header while rows grow down from the page end, so a row
    // needs its own bytes plus 2 for its offset.
    return rows_ < kMaxRowsPerPage && kDataHeaderSize + 2 * (rows_ + 1) + size <= top_;
}

uint8_t *RowPage::AddRow(size_t size) {
    assert(Fits(size));
    top_ -= static_cast<uint32_t>(size);
    Put16(buf_ + kDataHeaderSize + 2 * rows_, static_cast<uint16_t>(top_));
    ++rows_;
    Put16(buf_ + 12, static_cast<uint16_t>(rows_));
    return buf_ + top_;
}

const uint8_t *RowPage::Bytes() {
    // AddRow leaves this field alone, so a page has to be taken through Bytes() before it is
    // written.
    Put16(buf_ + 2, static_cast<uint16_t>(top_ - kDataHeaderSize - 2 * rows_));
    return buf_;
}

} // namespace jet
