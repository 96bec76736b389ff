/*
 * Keeps a packed bit set in a byte vector. Assign and Resize set both the bytes and the bit count.
 * ClearAll zeroes the bits without changing the size, and Reset releases the storage.
 */
#include "model/BitArray.h"

#include <algorithm>

namespace quillan {

void BitArray::Assign(std::span<const uint8_t> bytes) {
    bytes_.assign(bytes.begin(), bytes.end());
    // The count is a whole number of bytes, so 3 bytes give 24 bits.
    bitCount_ = static_cast<uint32_t>(bytes_.size() * 8);
}

void BitArray::Resize(uint32_t bitCount) {
    bitCount_ = bitCount;
    // Rounds up, so 10 bits need 2 bytes; bytes already there keep their values.
    bytes_.resize((static_cast<size_t>(bitCount) + 7) / 8);
}

void BitArray::SetBit(uint32_t index, bool value) {
    const auto mask = static_cast<uint8_t>(1u << (index % 8));
    if (value) {
        bytes_[index / 8] |= mask;
    } else {
        bytes_[index / 8] &= static_cast<uint8_t>(~mask);
    }
}

bool BitArray::TestBit(uint32_t index) const {
    return (bytes_[index / 8] >> (index % 8)) & 1;
}

void BitArray::ClearAll() {
    std::fill(bytes_.begin(), bytes_.end(), 0);
}

void BitArray::Reset() {
    bitCount_ = 0;
    bytes_.clear();
    bytes_.shrink_to_fit();
}

} // namespace quillan
