#pragma once

#include "net/HttpValidators.h"
#include "text/Timestamp.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillan {

// What a refresh keeps beside a channel's feed.xml: the validators of the answer that wrote it, sent
// as conditions with the next request, and the stored feed's record count and timestamp, reported
// when the server answers that nothing changed.
struct StoredFeedState {
    static constexpr std::string_view kFileName = "feed.state";

    // The address asked for; the validators hold for it alone.
    std::u16string url;
    HttpValidators validators;
    std::optional<uint32_t> count;
    Timestamp timestamp;

    bool operator==(const StoredFeedState&) const = default;
};

// One "name value" line per field. Unknown lines are skipped and a malformed number is dropped, so
// a damaged file only costs a full download.
StoredFeedState ParseStoredFeedState(std::string_view text);
std::string FormatStoredFeedState(const StoredFeedState& state);

// Nothing known when the file is missing or unreadable.
StoredFeedState ReadStoredFeedState(const std::string& channelDirectory);
// Replaces the file atomically; false when it could not be written.
bool WriteStoredFeedState(const std::string& channelDirectory, const StoredFeedState& state);
// Removes the file, so that a feed.xml written without it is never answered with old validators.
void ForgetStoredFeedState(const std::string& channelDirectory);

} // namespace quillan
