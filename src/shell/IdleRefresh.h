#pragma once

#include "text/TimeSpan.h"
#include "text/Timestamp.h"

#include <cstdint>

namespace quillan {

// The automatic refresh that the main timer's idle ticks drive, as pure decisions over the state
// the caller keeps and the inputs it gathers.
namespace IdleRefresh {

// The check runs on every 16th idle tick, about every 8 seconds at 500 ms a tick.
inline constexpr uint32_t kTicksPerCheck = 16;
// While the user reads stories, a refresh waits at least this long after the last "Refresh All".
inline constexpr TimeSpan kReadingPause{5 * 60};
// No automatic refresh comes sooner than this after the last "Refresh All".
inline constexpr TimeSpan kShortestPause{61};
inline constexpr TimeSpan kHourly{60 * 60};
inline constexpr TimeSpan kDaily{24 * 60 * 60};

// The "RefreshOption" values.
inline constexpr uint32_t kWhenCradled = 1;
inline constexpr uint32_t kHourlyOption = 2;
inline constexpr uint32_t kDailyOption = 3;

// Counts one idle tick; true on every kTicksPerCheck-th, when the counter starts again at 0.
bool CountTick(uint32_t& tickCount);

struct Inputs {
    Timestamp now;
    Timestamp lastRefreshAll;
    bool storyViewsShowing = false; // the Headline or the Story view
    bool loaderBusy = false;
    bool listWorkPending = false; // the Guide, Channel or Headline list builds in the background
    uint32_t refreshOption = 0;
    bool cradled = false;    // the machine runs on mains power now
    bool cradleFlag = false; // it was seen cradled and has not been taken out since
    bool requestSystemBusy = false;
};

struct Decision {
    bool refresh = false;
    // Before refreshing: show the Channel view, empty the Headline list, stop the story loader and
    // clear the Story view.
    bool leaveStoryViews = false;
    bool cradleFlag = false; // the flag to keep
};

// The idle check proper, run on a tick that CountTick let through.
Decision Decide(const Inputs& inputs);

} // namespace IdleRefresh

} // namespace quillan
