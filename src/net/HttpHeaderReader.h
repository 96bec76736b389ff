#pragma once

#include "net/HttpValidators.h"

#include <cstddef>
#include <string_view>

namespace quillan {

// Reads the header lines of the answers of one exchange as libcurl hands them over, a whole line
// at a time: a status line starts an answer (an interim one, a redirect, the final one), a blank
// line ends its headers. It keeps what the client needs of the current answer: whether it names a
// Location, and its validators. Values that could not be sent back in a header line as they are
// (control characters, bytes outside ASCII, more than kMaximumValueLength bytes) are ignored.
class HttpHeaderReader {
public:
    static constexpr size_t kMaximumValueLength = 1024;

    // Takes one line, with or without its line end. True when it is the blank line that ends an
    // answer's headers.
    bool AddLine(std::string_view line);

    // Whether the current answer has a non-empty Location header.
    bool HasLocation() const { return hasLocation_; }
    const HttpValidators& GetValidators() const { return validators_; }

private:
    void StartAnswer();
    void TakeField(std::string_view name, std::string_view value);

    bool hasLocation_ = false;
    HttpValidators validators_;
};

// Whether the text can be written as a header value as it is: printable ASCII and tabs, at most
// HttpHeaderReader::kMaximumValueLength bytes, not empty.
bool IsSendableHeaderValue(std::string_view value);

} // namespace quillan
