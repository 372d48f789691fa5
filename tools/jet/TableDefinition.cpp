// Table definition (TDEF) pages.
#include "tools/jet/TableDefinition.h"

#include "tools/jet/JetFormat.h"

#include <algorithm>
#include <cstring>

namespace jet {

using namespace format;

namespace {
constexpr uint32_t kTdefHeaderSize = 63;
constexpr uint32_t kMagic = 1625; // the value Access writes beside columns and indexes
constexpr uint32_t kRealIndexMagic = 1923;
constexpr uint8_t kPrimaryKeyFlags = 0x89;
const char16_t kPrimaryKeyName[] = u"PrimaryKey";

// The length prefix counts bytes, not characters: "Id" is written as 4 followed by two 16-bit
// units.
void PutName(std::vector<uint8_t> &out, const std::vector<uint16_t> &units) {
    const size_t at = out.size();
    out.resize(at + 2 + 2 * units.size());
    Put16(&out[at], static_cast<uint16_t>(2 * units.size()));
    for (size_t i = 0; i < units.size(); ++i) Put16(&out[at + 2 + 2 * i], units[i]);
}

bool IsLongValue(const ColumnLayout &c) { return c.code == kTypeMemo || c.code == kTypeOle; }
} // namespace

std::vector<uint8_t> BuildTableDefinition(const TableLayout &layout, const TableLinks &links) {
    const uint16_t columns = static_cast<uint16_t>(layout.columns.size());
    // There is at most one index, the primary key. This count goes into the header and also
    // decides whether the index blocks below are written, so the two stay in step.
    const uint32_t indexes = layout.primaryKey.empty() ? 0 : 1;
    std::vector<uint8_t> out(kTdefHeaderSize, 0);
    // `h` points into the vector and is good only until the next resize, so the header fields that
    // go through it are set before the vector grows.
    uint8_t *h = out.data();
    h[0] = kPageTdef;
    h[1] = 0x01;
    Put32(h + 12, kMagic);
    Put32(h + 16, links.rowCount);
    h[24] = 0x01;
    h[40] = layout.system ? 0x53 : 0x4E;
    Put16(h + 41, columns);
    Put16(h + 43, layout.varCount);
    Put16(h + 45, columns);
    Put32(h + 47, indexes);
    Put32(h + 51, indexes);
    Put32(h + 55, links.usedMap);
    Put32(h + 59, links.freeMap);

    // Per real index: unknown, index rows (none: the index has no pages), unknown.
    out.resize(out.size() + 12 * indexes, 0);

    // A column's number is its position in the layout. TableWriter uses the same position for the
    // null-mask bit, so the order must not differ between the two.
    for (uint16_t n = 0; n < columns; ++n) {
        const ColumnLayout &c = layout.columns[n];
        uint8_t e[25] = {};
        e[0] = c.code;
        Put32(e + 1, kMagic);
        Put16(e + 5, n);
        Put16(e + 7, c.varIndex);
        Put16(e + 9, n);
        Put16(e + 11, 0x0409);
        e[15] = c.fixed ? 0x03 : 0x02;
        e[16] = (c.code == kTypeText || c.code == kTypeMemo) ? 0x01 : 0x00;
        // The offset counts from the start of the fixed area; the 2-byte column count in front of
        // it in a row is not included, and EncodeFixed adds it.
        Put16(e + 21, c.fixedOffset);
        // A Boolean takes no bytes in the row, so its layout size is 0, yet its entry states 1.
        Put16(e + 23, c.type == JetType::Boolean ? 1 : c.size);
        out.insert(out.end(), e, e + sizeof e);
    }
    // Names follow in a second pass after the column entries and are matched to them by order
    // alone.
    for (const ColumnLayout &c : layout.columns) PutName(out, c.nameUnits);

    if (indexes) {
        uint8_t real[52] = {};
        Put32(real, kRealIndexMagic);
        // The entry has ten fixed key slots, which is why MakeTableLayout refuses longer keys. A
        // key on columns 2 and 0 fills two slots in that order and marks the other eight with
        // 0xFFFF.
        for (int slot = 0; slot < 10; ++slot) {
            uint8_t *s = real + 4 + 3 * slot;
            if (slot < static_cast<int>(layout.primaryKey.size())) {
                Put16(s, layout.primaryKey[slot]);
                s[2] = 0x01; // ascending
            } else {
                Put16(s, 0xFFFF);
            }
        }
        Put32(real + 34, links.emptyMap);
        Put32(real + 38, 0); // no index pages
        real[46] = kPrimaryKeyFlags;
        out.insert(out.end(), real, real + sizeof real);

        uint8_t logical[28] = {};
        Put32(logical, kMagic);
        Put32(logical + 13, 0xFFFFFFFF); // not a foreign key
        logical[21] = 0x04;
        logical[22] = 0x04;
        logical[23] = 0x01; // primary key
        out.insert(out.end(), logical, logical + sizeof logical);

        // The array includes its terminating zero: 22 bytes / 2 - 1 leaves the 10 letters.
        std::vector<uint16_t> name(kPrimaryKeyName, kPrimaryKeyName + sizeof kPrimaryKeyName / 2 - 1);
        PutName(out, name);
    }

    for (uint16_t n = 0; n < columns; ++n) {
        // The catalog's LvProp column gets an entry here too, through its OLE code. Columns of one
        // table share the same long-value map.
        if (!IsLongValue(layout.columns[n])) continue;
        uint8_t e[10];
        Put16(e, n);
        Put32(e + 2, links.longValueMap);
        Put32(e + 6, links.emptyMap);
        out.insert(out.end(), e, e + sizeof e);
    }
    out.push_back(0xFF);
    out.push_back(0xFF);

    // The total length is known only now, and `out` may have moved since the header was filled, so
    // the field is reached through the vector again.
    Put32(&out[8], static_cast<uint32_t>(out.size()));
    // The comparison keeps the subtraction from going below zero; a definition that leaves no room
    // or spills onto further pages records 0.
    Put16(&out[2], out.size() + 8 <= kPageSize ? static_cast<uint16_t>(kPageSize - out.size() - 8) : 0);
    return out;
}

uint32_t TableDefinitionPages(size_t length) {
    if (length <= kPageSize) return 1;
    // Continuation pages give 8 bytes to their own header. A length of kPageSize + 1 therefore
    // needs 2 pages, and the second is full at kPageSize + perPage.
    const size_t perPage = kPageSize - 8;
    return static_cast<uint32_t>(1 + (length - kPageSize + perPage - 1) / perPage);
}

void WriteTableDefinition(const std::vector<uint8_t> &tdef, uint32_t first, uint32_t pageCount, PageFile &file) {
    std::vector<uint8_t> page(kPageSize);
    size_t from = 0;
    for (uint32_t k = 0; k < pageCount; ++k) {
        std::fill(page.begin(), page.end(), 0);
        // The first page's 8 header bytes are already part of `tdef`; later pages leave room for
        // their own.
        const size_t skip = k == 0 ? 0 : 8;
        // `pageCount` must be at least TableDefinitionPages(tdef.size()), or the tail is not
        // written. With more pages than needed, `take` drops to 0 and the extra pages carry just a
        // header.
        const size_t take = std::min(tdef.size() - from, size_t(kPageSize) - skip);
        std::memcpy(page.data() + skip, tdef.data() + from, take);
        from += take;
        if (k > 0) {
            page[0] = kPageTdef;
            page[1] = 0x01;
            Put16(&page[2], static_cast<uint16_t>(kPageSize - skip - take));
        }
        // Links each page to the next one and ends the chain with 0. On the first page this fills
        // bytes 4..7, which BuildTableDefinition leaves at zero.
        Put32(&page[4], k + 1 < pageCount ? first + k + 1 : 0);
        file.Write(first + k, page.data());
    }
}

} // namespace jet
