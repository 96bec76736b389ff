/*
 * Encodes bytes as Base64, either all on one line or streamed into lines ended by CR LF.
 * Base64Lines gathers its input into groups of 57 bytes, and AppendBase64 turns each group into
 * exactly 76 characters. A partial group stays in pending_ until more bytes arrive or Finish is
 * called.
 */
#include "share/MailEncoding.h"

#include <algorithm>
#include <cstdint>

namespace quillan {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void AppendBase64(std::string& output, std::string_view bytes) {
    size_t index = 0;
    // Each 3 bytes become 4 six-bit indexes into the alphabet. For example, bytes 0x4D 0x61 0x6E
    // form 0x4D616E, which splits into 19, 22, 5 and 46.
    for (; index + 3 <= bytes.size(); index += 3) {
        const uint32_t value = static_cast<uint32_t>(static_cast<unsigned char>(bytes[index])) << 16 |
                               static_cast<uint32_t>(static_cast<unsigned char>(bytes[index + 1])) << 8 |
                               static_cast<unsigned char>(bytes[index + 2]);
        output.push_back(kAlphabet[value >> 18 & 63]);
        output.push_back(kAlphabet[value >> 12 & 63]);
        output.push_back(kAlphabet[value >> 6 & 63]);
        output.push_back(kAlphabet[value & 63]);
    }
    const size_t rest = bytes.size() - index;
    if (rest == 0) {
        return;
    }
    // One leftover byte gives two characters and "==", and two leftover bytes give three
    // characters and "=".
    uint32_t value = static_cast<uint32_t>(static_cast<unsigned char>(bytes[index])) << 16;
    if (rest == 2) {
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[index + 1])) << 8;
    }
    output.push_back(kAlphabet[value >> 18 & 63]);
    output.push_back(kAlphabet[value >> 12 & 63]);
    output.push_back(rest == 2 ? kAlphabet[value >> 6 & 63] : '=');
    output.push_back('=');
}

} // namespace

std::string EncodeBase64(std::string_view bytes) {
    std::string output;
    output.reserve((bytes.size() + 2) / 3 * 4);
    AppendBase64(output, bytes);
    return output;
}

void Base64Lines::Append(std::string_view bytes) {
    if (!pending_.empty()) {
        // A partial group is topped up first, so groups stay at 57 bytes whatever the piece sizes;
        // only Finish encodes a shorter one.
        const size_t taken = std::min(kBytesPerLine - pending_.size(), bytes.size());
        pending_.append(bytes.substr(0, taken));
        bytes.remove_prefix(taken);
        if (pending_.size() < kBytesPerLine) {
            return;
        }
        EncodeGroup(pending_);
        pending_.clear();
    }
    while (bytes.size() >= kBytesPerLine) {
        EncodeGroup(bytes.substr(0, kBytesPerLine));
        bytes.remove_prefix(kBytesPerLine);
    }
    pending_.assign(bytes);
}

void Base64Lines::Finish() {
    if (!pending_.empty()) {
        EncodeGroup(pending_);
        pending_.clear();
    }
}

void Base64Lines::EncodeGroup(std::string_view group) {
    AppendBase64(output_, group);
    output_.append("\r\n");
}

} // namespace quillan
