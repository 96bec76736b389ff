#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quillan {

class RequestWait;

// Where a channel's site keeps its icon: plain HTTP to the feed's host, at /favicon.ico (the
// feed's port and path are dropped). Nothing when the feed URL names no host.
std::optional<std::u16string> MakeFaviconUrl(std::u16string_view feedUrl);

// Fetches the icon at iconUrl into iconPath once per channel directory: nothing is fetched when
// the file exists. A site that answers without an icon (a 404) gets an empty file, so that it is
// not asked again; the image cache shows the default icon for it. False when the download could
// not start or ran past the time limit; true when it ended otherwise.
bool RunFaviconStep(const std::string& iconPath, const std::u16string& iconUrl, const RequestWait& wait,
                    std::chrono::milliseconds timeLimit);

} // namespace quillan
