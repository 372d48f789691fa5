// Usage-map rows and usage-map pages.
#include "tools/jet/UsageMap.h"

#include "tools/jet/JetFormat.h"

#include <cstring>

namespace jet {

using namespace format;

// Turns an ascending page list into a map row, picking the form by the distance from first to last
// page. A short span becomes bits in the row itself; a wide one costs a written page for each
// occupied slot.
std::vector<uint8_t> BuildUsageMap(const std::vector<uint32_t> &pages, PageFile &file) {
    std::vector<uint8_t> row(5 + kInlineMapBytes, 0);
    if (pages.empty()) return row;
    const uint32_t first = pages.front();
    if (pages.back() - first < kInlineMapBytes * 8) {
        Put32(&row[1], first);
        // With first = 100, page 109 has offset 9, so it sets bit 1 of row[6].
        for (uint32_t p : pages) row[5 + (p - first) / 8] |= static_cast<uint8_t>(1u << ((p - first) % 8));
        return row;
    }
    row.assign(1 + 4 * kMapPagePointers, 0);
    row[0] = 0x01;
    std::vector<uint8_t> mapPage(kPageSize, 0);
    size_t i = 0;
    while (i < pages.size()) {
        const uint32_t slot = pages[i] / kPagesPerMapPage;
        std::memset(mapPage.data(), 0, kPageSize);
        mapPage[0] = kPageUsageMap;
        mapPage[1] = 0x01;
        // Ascending order keeps a slot's pages together, so a slot gets one map page. Slots
        // without pages keep pointer 0.
        for (; i < pages.size() && pages[i] / kPagesPerMapPage == slot; ++i) {
            const uint32_t bit = pages[i] % kPagesPerMapPage;
            mapPage[4 + bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
        }
        const uint32_t at = file.Allocate();
        file.Write(at, mapPage.data());
        Put32(&row[1 + 4 * slot], at);
    }
    return row;
}

} // namespace jet
