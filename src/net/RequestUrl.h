#pragma once

#include <string>
#include <string_view>

namespace quillan {

// The URL (UTF-8) as it goes into a request line: after the scheme and host, every space and every
// byte outside ASCII is percent-escaped, as feeds often carry enclosure and image URLs with
// spaces or accented letters unescaped. The scheme and host are left as they are (a host outside
// ASCII is an international name, which libcurl converts itself), and so are control characters,
// which make the URL one that libcurl refuses.
std::string EscapeRequestUrl(std::string_view url);

} // namespace quillan
