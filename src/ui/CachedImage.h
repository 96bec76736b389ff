#pragma once

#include "ui/BitmapImage.h"
#include "ui/IconImage.h"
#include "ui/Size.h"

#include <memory>

namespace quillan {

// One image the image cache hands out: an icon (a channel's favicon, a default icon) or a decoded
// picture (a story's image). Shared, so that a view may go on drawing an image the cache evicted.
struct CachedImage {
    IconImage icon;
    BitmapImage bitmap;

    bool IsIcon() const { return icon.IsLoaded(); }
    bool IsLoaded() const { return icon.IsLoaded() || bitmap.IsLoaded(); }
    Size GetSize() const { return IsIcon() ? icon.GetSize() : bitmap.GetSize(); }
};

using SharedImage = std::shared_ptr<const CachedImage>;

} // namespace quillan
