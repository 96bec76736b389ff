#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quillan {

// Starts the desktop's opener with the URL as its one argument; false when it could not start.
using LinkOpener = std::function<bool(const std::u16string& url)>;

// Whether a story link may be handed to the browser: an absolute http or https URL (scheme in any
// case) with a host, and no control characters or white space. Everything else, file:, javascript:,
// data: and relative links among them, is refused: feed content must not open local files or run
// script.
bool IsBrowsableLink(std::u16string_view url);

// The default opener: `xdg-open` with the URL as its argument vector, started detached from Qt.
bool OpenWithDesktop(const std::u16string& url);

} // namespace quillan
