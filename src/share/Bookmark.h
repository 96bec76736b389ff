#pragma once

#include <string_view>

namespace quillan {

class FormPostRequest;

// Where stories are posted on the bookmarking service's host.
inline constexpr std::u16string_view kBookmarkPath = u"/slashdot-it.pl";

// Posts the story's link to the bookmarking service of the deployment settings: "op" = "basic"
// and "url" = the link, form-encoded, to http://<bookmark host>/slashdot-it.pl. The one request
// of the process is reused, so a post still running is abandoned for the new one. Nothing waits
// for the answer. False when bookmarking is not set up (no host) or the request could not start.
bool PostBookmark(std::u16string_view link);

// The process's bookmark request, for a caller that wants to wait for the answer (the command
// line) and for tests.
FormPostRequest& GetBookmarkRequest();

} // namespace quillan
