#pragma once
// A linear congruential generator with fixed constants (state * 214013 + 2531011, output
// bits 16..30), so that "random" colours and shapes come out the same from the same seed on
// every machine and in every document. One object per use, reseeded as needed.
#include <cstdint>

namespace tessaro {

class MsvcRandom {
public:
    explicit MsvcRandom(std::uint32_t seed = 1) : state_(seed) {}
    void Seed(std::uint32_t seed) { state_ = seed; }
    // 0..32767, as rand() did.
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }

    friend bool operator==(const MsvcRandom&, const MsvcRandom&) = default;

private:
    std::uint32_t state_;
};

}  // namespace tessaro
