// The database header page.
#include "tools/jet/HeaderPage.h"

#include "tools/jet/JetFormat.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace jet {

using namespace format;

namespace {
// RC4 keystream XORed over bytes 0x18..0x97 of the header page.
void Rc4(const uint8_t *key, size_t keyLength, uint8_t *data, size_t length) {
    uint8_t s[256];
    for (int i = 0; i < 256; ++i) s[i] = static_cast<uint8_t>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % keyLength]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (size_t n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[n] ^= s[(s[i] + s[j]) & 0xFF];
    }
}
} // namespace

std::vector<uint8_t> BuildHeaderPage(double creationDate) {
    std::vector<uint8_t> page(kPageSize, 0);
    page[0] = kPageHeader;
    page[1] = 0x01;
    // The 16 bytes are 15 characters and the closing zero, so the text ends just before the
    // version byte at 0x14.
    std::memcpy(&page[4], "Standard Jet DB", 16);
    page[0x14] = 0x01; // Jet 4
    Put16(&page[0x3C], 1252);
    Put32(&page[0x3E], 0); // database key: pages are not encrypted
    // Floor drops the time of day, and the day number fills 40 bytes from 0x42: 36526.5 gives
    // 36526, or 0x8EAE, stored ten times as AE 8E 00 00.
    if (creationDate != 0) {
        const uint32_t mask = static_cast<uint32_t>(static_cast<int32_t>(std::floor(creationDate)));
        for (int k = 0; k < 10; ++k) Put32(&page[0x42 + 4 * k], mask);
    }
    Put32(&page[0x6E], 0x0409);
    PutDouble(&page[0x72], creationDate);
    static const uint8_t kHeaderKey[4] = {0xC7, 0xDA, 0x39, 0x6B};
    // Must come last: the fields from 0x3C to 0x79 lie inside these 128 bytes and have to be in
    // place before they are encrypted. Bytes below 0x18 stay plain.
    Rc4(kHeaderKey, sizeof kHeaderKey, &page[0x18], 128);
    return page;
}

} // namespace jet
