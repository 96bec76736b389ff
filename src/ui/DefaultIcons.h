#pragma once

#include "ui/IconImage.h"

namespace quillan {

// The two icons the image cache has before it has loaded anything, drawn here at 16 pixels rather
// than read from files: the channel icon shown while a favicon is not loaded (or a channel has
// none), and the weather channel's list icon.
IconImage MakeDefaultChannelIcon();
IconImage MakeWeatherIcon();

} // namespace quillan
