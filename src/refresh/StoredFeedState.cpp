/*
 * Reads and writes feed.state, a text file of "name value" lines. Format writes only the fields
 * that are set and fit on one line, and always writes a timestamp. Parse reads those lines back,
 * so a round trip keeps every field that Format wrote.
 */
#include "refresh/StoredFeedState.h"

#include "platform/Files.h"
#include "platform/Utf.h"

#include <charconv>
#include <cstdio>

namespace quillan {

namespace {

template <typename Number> std::optional<Number> ReadNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12a", "" or an out-of-range value all give nothing.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A validator goes on one line; one that cannot is not kept.
bool FitsOnOneLine(std::string_view value) {
    return value.find_first_of("\r\n") == std::string_view::npos;
}

} // namespace

StoredFeedState ParseStoredFeedState(std::string_view text) {
    StoredFeedState state;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is still read, and a line with no space is skipped.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const size_t space = line.find(' ');
        if (space == std::string_view::npos) {
            continue;
        }
        const std::string_view name = line.substr(0, space);
        // The value is everything after the first space, so a Last-Modified date with spaces
        // survives intact.
        const std::string_view value = line.substr(space + 1);
        if (name == "url") {
            state.url = ToUtf16(value);
        } else if (name == "etag") {
            state.validators.entityTag = value;
        } else if (name == "last-modified") {
            state.validators.lastModified = value;
        } else if (name == "count") {
            state.count = ReadNumber<uint32_t>(value);
        } else if (name == "timestamp") {
            // A malformed timestamp becomes 0 rather than being dropped.
            state.timestamp = Timestamp(ReadNumber<uint32_t>(value).value_or(0));
        }
    }
    return state;
}

std::string FormatStoredFeedState(const StoredFeedState& state) {
    std::string text;
    const std::string url = ToUtf8(state.url);
    if (!url.empty() && FitsOnOneLine(url)) {
        text += "url " + url + "\n";
    }
    if (!state.validators.entityTag.empty() && FitsOnOneLine(state.validators.entityTag)) {
        text += "etag " + state.validators.entityTag + "\n";
    }
    if (!state.validators.lastModified.empty() && FitsOnOneLine(state.validators.lastModified)) {
        text += "last-modified " + state.validators.lastModified + "\n";
    }
    // An unknown count is not written, so parsing gives nullopt again.
    if (state.count) {
        text += "count " + std::to_string(*state.count) + "\n";
    }
    text += "timestamp " + std::to_string(state.timestamp.GetSeconds()) + "\n";
    return text;
}

StoredFeedState ReadStoredFeedState(const std::string& channelDirectory) {
    const std::optional<std::string> text =
        ReadWholeFile(channelDirectory + std::string(StoredFeedState::kFileName));
    return text ? ParseStoredFeedState(*text) : StoredFeedState();
}

bool WriteStoredFeedState(const std::string& channelDirectory, const StoredFeedState& state) {
    return WriteFileAtomically(channelDirectory + std::string(StoredFeedState::kFileName),
                               FormatStoredFeedState(state));
}

void ForgetStoredFeedState(const std::string& channelDirectory) {
    std::remove((channelDirectory + std::string(StoredFeedState::kFileName)).c_str());
}

} // namespace quillan
