/*
 * Splits header lines into the reader's state for the current answer. A status line clears the
 * Location flag and validators. A field line is cut at its first colon, with blanks trimmed from
 * the value, and only Location, ETag and Last-Modified are kept.
 */
#include "net/HttpHeaderReader.h"

#include "platform/LetterCase.h"

#include <string>

namespace quillan {

namespace {

std::string_view TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t");
    // For " a b\t", first is 1 and last is 3, giving "a b".
    return text.substr(first, last - first + 1);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

bool HttpHeaderReader::AddLine(std::string_view line) {
    // CR and LF are stripped in any mix, so "\r\n" alone counts as the blank line.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    if (line.empty()) {
        return true;
    }
    if (StartsWithIgnoringCase(line, "HTTP/")) {
        StartAnswer();
        return false;
    }
    // A line that starts with a blank continues the previous field (obsolete folding); the fields
    // read here are never folded, so such a line is skipped.
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0 || line.front() == ' ' || line.front() == '\t') {
        return false;
    }
    TakeField(line.substr(0, colon), TrimBlanks(line.substr(colon + 1)));
    return false;
}

void HttpHeaderReader::StartAnswer() {
    hasLocation_ = false;
    validators_ = {};
}

void HttpHeaderReader::TakeField(std::string_view name, std::string_view value) {
    if (EqualsIgnoringAsciiCase(name, "Location")) {
        // An empty Location clears the flag, so such a redirect is taken as a final answer.
        hasLocation_ = !value.empty();
    } else if (EqualsIgnoringAsciiCase(name, "ETag") && IsSendableHeaderValue(value)) {
        validators_.entityTag = value;
    } else if (EqualsIgnoringAsciiCase(name, "Last-Modified") && IsSendableHeaderValue(value)) {
        validators_.lastModified = value;
    }
}

bool IsSendableHeaderValue(std::string_view value) {
    if (value.empty() || value.size() > HttpHeaderReader::kMaximumValueLength) {
        return false;
    }
    for (const char character : value) {
        const auto byte = static_cast<unsigned char>(character);
        // Tab is the only control byte allowed; DEL and every byte above it are refused.
        if ((byte < 0x20 && byte != '\t') || byte >= 0x7F) {
            return false;
        }
    }
    return true;
}

} // namespace quillan
