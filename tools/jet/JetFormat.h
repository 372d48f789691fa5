// Constants of the Jet 4 file format and little-endian byte helpers shared by
// the writer's page builders.
//
// A Jet 4 file is a sequence of 4096-byte pages; a row pointer ("pg_row") is
// (page << 8) | row. Page 0 is the database header, page 2 the catalog
// (MSysObjects) table definition.
#pragma once

#include <cstdint>
#include <cstring>

namespace jet::format {

constexpr uint32_t kPageSize = 4096;
constexpr uint32_t kCatalogTdefPage = 2;

// Page types (first byte of a page).
constexpr uint8_t kPageHeader = 0x00;
constexpr uint8_t kPageData = 0x01;
constexpr uint8_t kPageTdef = 0x02;
constexpr uint8_t kPageUsageMap = 0x05;

// Column type codes in a table definition.
constexpr uint8_t kTypeBoolean = 0x01;
constexpr uint8_t kTypeByte = 0x02;
constexpr uint8_t kTypeInteger = 0x03;
constexpr uint8_t kTypeLong = 0x04;
constexpr uint8_t kTypeCurrency = 0x05;
constexpr uint8_t kTypeSingle = 0x06;
constexpr uint8_t kTypeDouble = 0x07;
constexpr uint8_t kTypeDateTime = 0x08;
constexpr uint8_t kTypeText = 0x0A;
constexpr uint8_t kTypeOle = 0x0B;
constexpr uint8_t kTypeMemo = 0x0C;

// Data and long-value pages: 14-byte header, then a u16 offset per row.
constexpr uint32_t kDataHeaderSize = 14;
constexpr uint32_t kMaxRowsPerPage = 255;
// Largest row Access itself writes on a data page.
constexpr uint32_t kMaxRowSize = 4060;
// Long values: one row of up to 4076 bytes, or a chain of rows holding a
// 4-byte pointer to the next row and up to 4072 bytes each.
constexpr uint32_t kMaxSingleLongValue = 4076;
constexpr uint32_t kMaxChainChunk = 4072;
// Memo values of up to this many stored bytes stay inside the row.
constexpr uint32_t kMaxInlineMemo = 64;
// The memo length field holds 24 bits for the readers.
constexpr uint32_t kMaxMemoBytes = 0xFFFFFF;

// Usage maps: an inline bitmap of 64 bytes (512 pages from a start page), or
// 17 pointers to pages of type 0x05 whose bitmap each cover 32736 pages.
constexpr uint32_t kInlineMapBytes = 64;
constexpr uint32_t kMapPagePointers = 17;
constexpr uint32_t kPagesPerMapPage = (kPageSize - 4) * 8;

// Access's largest database, 2 GB; also within what the usage maps describe.
constexpr uint32_t kMaxPages = uint32_t((uint64_t(1) << 31) / kPageSize);
static_assert(kMaxPages <= kMapPagePointers * kPagesPerMapPage, "usage maps cover every page");

inline uint32_t PgRow(uint32_t page, uint32_t row) { return (page << 8) | row; }

inline void Put8(uint8_t *p, uint8_t v) { p[0] = v; }
inline void Put16(uint8_t *p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(uint8_t *p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void Put64(uint8_t *p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void PutDouble(uint8_t *p, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    Put64(p, bits);
}
inline void PutFloat(uint8_t *p, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    Put32(p, bits);
}

} // namespace jet::format
