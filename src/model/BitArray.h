#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quillan {

// A fixed number of bits packed into bytes: bit i is bit (i mod 8), counted from the least
// significant, of byte i / 8. Indices are not checked; callers keep them below the bit count.
class BitArray {
public:
    void Assign(std::span<const uint8_t> bytes);
    void Resize(uint32_t bitCount);
    uint32_t GetBitCount() const { return bitCount_; }
    void SetBit(uint32_t index, bool value);
    bool TestBit(uint32_t index) const;
    void ClearAll();
    void Reset();

    std::span<uint8_t> GetBytes() { return bytes_; }
    std::span<const uint8_t> GetBytes() const { return bytes_; }

private:
    uint32_t bitCount_ = 0;
    std::vector<uint8_t> bytes_;
};

} // namespace quillan
