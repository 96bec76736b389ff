#include "ui/MediaControl.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace quillan {

std::u16string FormatMediaTime(double seconds) {
    // NaN and negative times read as 0; absurdly long ones are held to a billion seconds.
    const long total = seconds > 0 ? long(std::min(seconds, 1e9)) : 0;
    char text[32];
    if (total >= 3600) {
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    } else {
        std::snprintf(text, sizeof text, "%02ld:%02ld", total / 60, total % 60);
    }
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

} // namespace quillan
