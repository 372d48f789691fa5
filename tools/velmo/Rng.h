// A small deterministic random source for the generator: the same seed gives
// the same numbers on every machine and build (no standard distribution,
// whose results vary between libraries, is involved).
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmo {

class Rng {
public:
    // A stream for one purpose: `domain` and `index` pick independent streams
    // of the same seed, so one customer's data does not depend on another's.
    explicit Rng(uint64_t seed, uint64_t domain = 0, uint64_t index = 0)
        : state_(Mix(Mix(seed ^ 0x9e3779b97f4a7c15ULL) ^ Mix(domain + 0x632be59bd9b4e019ULL) ^
                     (index * 0xbf58476d1ce4e5b9ULL))) {}

    uint64_t Next() {
        state_ += 0x9e3779b97f4a7c15ULL;
        return Mix(state_);
    }
    // A whole number from lo to hi, both included (lo <= hi).
    long Int(long lo, long hi) { return lo + static_cast<long>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
    // True in `percent` cases out of a hundred.
    bool Chance(int percent) { return static_cast<int>(Next() % 100) < percent; }
    template <typename T, size_t N> const T &Pick(const T (&items)[N]) { return items[Next() % N]; }

private:
    static uint64_t Mix(uint64_t z) {
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    uint64_t state_;
};

} // namespace velmo
