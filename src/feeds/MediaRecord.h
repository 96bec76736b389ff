#pragma once

#include "text/Timestamp.h"

#include <cstdint>
#include <string>

namespace quillan {

// A medium a feed lists for download (an audio or image enclosure, or a story's inline image): its
// URL, MIME type, the date of the item it belongs to, and its declared length (0 when unknown).
struct MediaRecord {
    std::u16string url;
    std::u16string type;
    Timestamp date;
    uint64_t length = 0;
};

} // namespace quillan
