#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillan {

// Base64 (RFC 4648) in lines of 76 characters ending in CR LF, fed in pieces of any size: a
// file's blocks go in as they are read.
class Base64Lines {
public:
    explicit Base64Lines(std::string& output) : output_(output) {}

    void Append(std::string_view bytes);
    // Encodes what is left, with '=' padding, and ends the last line.
    void Finish();

private:
    static constexpr size_t kBytesPerLine = 57;

    void EncodeGroup(std::string_view group);

    std::string& output_;
    std::string pending_;
};

// The Base64 text of the bytes on one line, without a line end.
std::string EncodeBase64(std::string_view bytes);

} // namespace quillan
