#pragma once

#include "ui/CachedImage.h"

#include <cstdint>
#include <string>

namespace quillan {

// The largest icon file the cache decodes. Favicons are a few kilobytes; a larger "fav.ico" is
// refused unread rather than decoded on the chance that it is one.
constexpr uintmax_t kIconFileLimit = uintmax_t(1) << 20;
// The largest picture file the cache decodes, and the most pixels a picture may have each way (a
// small file may still declare a vast picture; the size is read from its header first).
constexpr uintmax_t kPictureFileLimit = uintmax_t(8) << 20;
constexpr int kPictureSideLimit = 4096;

// Loads the image file at `path` for the cache: as a 16-pixel icon when `icon` is set, else as a
// picture. An icon file the system's own reader refuses (an image stored as PNG, for one) is handed
// to Qt's icon reader, which must also find a 16-pixel image in it. Null when the file is missing,
// over its limit, or not a picture of a kind it may hold.
SharedImage LoadCachedImage(const std::string& path, bool icon);

} // namespace quillan
