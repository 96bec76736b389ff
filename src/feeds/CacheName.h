#pragma once

#include <string>
#include <string_view>

namespace quillan {

// The file name under which a downloaded medium is kept in a channel's media directory: 48
// upper-case hexadecimal digits of the Tiger hash of the URL's UTF-16 code units (little-endian),
// each of the three words written most significant digit first, then the URL's extension when its
// last dot is followed by exactly three characters. Gives false and an empty name for an empty URL.
// An extension holding a character no file name may hold ('/' or NUL) is left off, so that a URL can
// never name a file outside the media directory.
bool MakeCacheName(std::u16string_view url, std::u16string& name);

} // namespace quillan
