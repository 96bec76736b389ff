/*
 * Computes the 192-bit Tiger digest of a byte stream. Update gathers input into 64-byte blocks: it
 * compresses each full block into the three-word state as soon as the block is complete and keeps
 * any partial tail in pending_. Finish pads that tail, appends the message length in bits,
 * compresses the last one or two blocks and restarts the object. Every instance shares one S-box
 * table, which is built on first use by running the compression function itself. All words are
 * read little-endian.
 */
#include "feeds/Tiger.h"

#include <algorithm>
#include <cstring>

namespace quillan {

namespace {

using SBoxes = std::array<uint64_t, 1024>;
using Block = std::array<uint64_t, 8>;

// The three starting chaining words, used both for each new message and for generating the
// S-boxes.
constexpr Tiger::Digest kInitialState = {0x0123456789ABCDEFULL, 0xFEDCBA9876543210ULL, 0xF096A5B4C3B2E187ULL};

// Index 0 is the least significant byte, so Byte(0x1122, 1) is 0x11.
uint64_t Byte(uint64_t word, int index) {
    return (word >> (8 * index)) & 0xFF;
}

// Mixes the message word into c. The even bytes of c, read through tables 0 to 3, lower a. The odd
// bytes, read through the tables in reverse order, raise b. Then b is multiplied by the pass
// constant modulo 2^64.
template <uint64_t kMultiplier>
inline void Round(uint64_t& a, uint64_t& b, uint64_t& c, uint64_t x, const SBoxes& box) {
    c ^= x;
    a -= box[Byte(c, 0)] ^ box[256 + Byte(c, 2)] ^ box[512 + Byte(c, 4)] ^ box[768 + Byte(c, 6)];
    b += box[768 + Byte(c, 1)] ^ box[512 + Byte(c, 3)] ^ box[256 + Byte(c, 5)] ^ box[Byte(c, 7)];
    b *= kMultiplier;
}

// Uses one block word per round and rotates the registers so that each takes the c position in
// turn: (a,b,c), (b,c,a), (c,a,b), and so on.
template <uint64_t kMultiplier>
inline void Pass(uint64_t& a, uint64_t& b, uint64_t& c, const Block& x, const SBoxes& box) {
    Round<kMultiplier>(a, b, c, x[0], box);
    Round<kMultiplier>(b, c, a, x[1], box);
    Round<kMultiplier>(c, a, b, x[2], box);
    Round<kMultiplier>(a, b, c, x[3], box);
    Round<kMultiplier>(b, c, a, x[4], box);
    Round<kMultiplier>(c, a, b, x[5], box);
    Round<kMultiplier>(a, b, c, x[6], box);
    Round<kMultiplier>(b, c, a, x[7], box);
}

// Each step reads the word that the step before it just changed, so the steps cannot be reordered.
void ScheduleKey(Block& x) {
    x[0] -= x[7] ^ 0xA5A5A5A5A5A5A5A5ULL;
    x[1] ^= x[0];
    x[2] += x[1];
    x[3] -= x[2] ^ (~x[1] << 19);
    x[4] ^= x[3];
    x[5] += x[4];
    x[6] -= x[5] ^ (~x[4] >> 23);
    x[7] ^= x[6];
    x[0] += x[7];
    x[1] -= x[0] ^ (~x[7] << 19);
    x[2] ^= x[1];
    x[3] += x[2];
    x[4] -= x[3] ^ (~x[2] >> 23);
    x[5] ^= x[4];
    x[6] += x[5];
    x[7] -= x[6] ^ 0x0123456789ABCDEFULL;
}

// The block is taken by value because ScheduleKey rewrites it; GenerateSBoxes passes the same seed
// on every call and needs it unchanged. Each of the three passes starts the register rotation one
// step further on. Afterwards the result is folded into the old state: a by xor, b by subtraction,
// c by addition.
void Compress(Tiger::Digest& state, Block x, const SBoxes& box) {
    uint64_t a = state[0];
    uint64_t b = state[1];
    uint64_t c = state[2];
    Pass<5>(a, b, c, x, box);
    ScheduleKey(x);
    Pass<7>(c, a, b, x, box);
    ScheduleKey(x);
    Pass<9>(b, c, a, x, box);
    state[0] ^= a;
    state[1] = b - state[1];
    state[2] += c;
}

// The S-boxes as the authors define them: each of the 1024 words starts with its index's low byte in
// all eight positions, then five passes swap bytes column by column at positions taken from the
// state of the compression function, which runs over a fixed 64-byte text with the boxes as they
// stand at that moment.
SBoxes GenerateSBoxes() {
    constexpr char kSeedText[] = "Tiger - A Fast New Hash Function, by Ross Anderson and Eli Biham";
    Block seed{};
    for (size_t index = 0; index < 64; ++index) {
        // Packs the text little-endian: character 8k+j becomes byte j of word k.
        seed[index / 8] |= uint64_t(uint8_t(kSeedText[index])) << (8 * (index % 8));
    }
    SBoxes box{};
    for (size_t index = 0; index < box.size(); ++index) {
        // For example, index 0x1A3 starts as 0xA3A3A3A3A3A3A3A3.
        box[index] = (index & 0xFF) * 0x0101010101010101ULL;
    }
    Tiger::Digest state = kInitialState;
    // Starting at 2 makes the first increment wrap to 0 and compress before any state byte is
    // used. After that, each (row, table) step uses one state word, and the state is compressed
    // again every third step.
    int word = 2;
    for (int pass = 0; pass < 5; ++pass) {
        for (size_t row = 0; row < 256; ++row) {
            for (size_t table = 0; table < 1024; table += 256) {
                if (++word == 3) {
                    word = 0;
                    Compress(state, seed, box);
                }
                for (int column = 0; column < 8; ++column) {
                    // A byte is below 256, so the partner word always lies in the same 256-word
                    // table.
                    const size_t other = table + Byte(state[word], column);
                    const uint64_t mask = 0xFFULL << (8 * column);
                    const uint64_t here = box[table + row] & mask;
                    const uint64_t there = box[other] & mask;
                    // When other equals the current row, the swap leaves the word unchanged.
                    box[table + row] = (box[table + row] & ~mask) | there;
                    box[other] = (box[other] & ~mask) | here;
                }
            }
        }
    }
    return box;
}

// Generating them takes far longer than a compile-time evaluation may, and well under a millisecond
// at run time: they are made on first use.
const SBoxes& GetSBoxes() {
    // A function-local static is initialised once, even when several threads call this together.
    static const SBoxes box = GenerateSBoxes();
    return box;
}

uint64_t LoadLittleEndian(const std::byte* bytes) {
    uint64_t word = 0;
    // Reads from byte 7 down to byte 0, so byte 0 ends up lowest.
    for (int index = 7; index >= 0; --index) {
        word = (word << 8) | std::to_integer<uint64_t>(bytes[index]);
    }
    return word;
}

void CompressBytes(Tiger::Digest& state, const std::byte* bytes, const SBoxes& box) {
    Block block;
    for (size_t index = 0; index < block.size(); ++index) {
        block[index] = LoadLittleEndian(bytes + 8 * index);
    }
    Compress(state, block, box);
}

} // namespace

Tiger::Tiger() {
    Restart();
}

void Tiger::Restart() {
    state_ = kInitialState;
    pendingSize_ = 0;
    messageLength_ = 0;
}

void Tiger::Update(std::span<const std::byte> bytes) {
    const SBoxes& box = GetSBoxes();
    messageLength_ += bytes.size();
    // First tops up a pending partial block. If the input cannot fill it, the input is used up and
    // nothing is compressed.
    if (pendingSize_ > 0) {
        const size_t taken = std::min(bytes.size(), kBlockSize - pendingSize_);
        std::memcpy(pending_.data() + pendingSize_, bytes.data(), taken);
        pendingSize_ += taken;
        bytes = bytes.subspan(taken);
        if (pendingSize_ < kBlockSize) {
            return;
        }
        CompressBytes(state_, pending_.data(), box);
        pendingSize_ = 0;
    }
    // Full blocks are compressed directly from the caller's buffer.
    while (bytes.size() >= kBlockSize) {
        CompressBytes(state_, bytes.data(), box);
        bytes = bytes.subspan(kBlockSize);
    }
    // The pending buffer is empty at this point, so the tail of fewer than 64 bytes goes at its
    // start.
    if (!bytes.empty()) {
        std::memcpy(pending_.data(), bytes.data(), bytes.size());
        pendingSize_ = bytes.size();
    }
}

Tiger::Digest Tiger::Finish() {
    const SBoxes& box = GetSBoxes();
    const uint64_t bitLength = messageLength_ * 8;
    // pendingSize_ is always below 64 after Update, so there is room for the 0x01 byte.
    pending_[pendingSize_++] = std::byte{0x01};
    // The last 8 bytes must hold the length. For example, 60 pending bytes plus 0x01 make 61,
    // which is more than 56, so this block is zero-filled and compressed and the length goes into
    // a fresh block. With 55 pending bytes, one block is enough.
    if (pendingSize_ > kBlockSize - 8) {
        std::fill(pending_.begin() + pendingSize_, pending_.end(), std::byte{0});
        CompressBytes(state_, pending_.data(), box);
        pendingSize_ = 0;
    }
    std::fill(pending_.begin() + pendingSize_, pending_.end() - 8, std::byte{0});
    for (size_t index = 0; index < 8; ++index) {
        // The bit count is stored little-endian; a 3-byte message stores 24.
        pending_[kBlockSize - 8 + index] = std::byte(bitLength >> (8 * index));
    }
    CompressBytes(state_, pending_.data(), box);
    const Digest digest = state_;
    // Restarting lets the same object hash the next message.
    Restart();
    return digest;
}

Tiger::Digest Tiger::Hash(std::span<const std::byte> bytes) {
    Tiger tiger;
    tiger.Update(bytes);
    return tiger.Finish();
}

} // namespace quillan
