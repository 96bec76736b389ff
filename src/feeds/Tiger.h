#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quillan {

// The Tiger hash (Anderson and Biham, 1996): 192 bits from three passes of the compression function,
// with Tiger's own padding (a 0x01 byte, not Tiger2's 0x80). Feed bytes with Update, then Finish.
class Tiger {
public:
    using Digest = std::array<uint64_t, 3>;

    Tiger();

    void Update(std::span<const std::byte> bytes);

    // Pads the message, runs the last blocks and returns the three words a, b, c. The object then
    // starts a new message.
    Digest Finish();

    // The digest of one whole message.
    static Digest Hash(std::span<const std::byte> bytes);

private:
    static constexpr size_t kBlockSize = 64;

    void Restart();

    std::array<uint64_t, 3> state_{};
    std::array<std::byte, kBlockSize> pending_{};
    size_t pendingSize_ = 0;
    uint64_t messageLength_ = 0;
};

} // namespace quillan
