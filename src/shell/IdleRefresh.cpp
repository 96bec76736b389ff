#include "shell/IdleRefresh.h"

namespace quillan::IdleRefresh {

bool CountTick(uint32_t& tickCount) {
    if (++tickCount < kTicksPerCheck) {
        return false;
    }
    tickCount = 0;
    return true;
}

Decision Decide(const Inputs& inputs) {
    Decision decision;
    decision.cradleFlag = inputs.cradleFlag;
    // Unsigned, as the times are: a clock set back before the last refresh reads as long ago.
    const TimeSpan elapsed = inputs.now - inputs.lastRefreshAll;
    if (inputs.storyViewsShowing && elapsed < kReadingPause) {
        return decision;
    }
    if (elapsed < kShortestPause || inputs.loaderBusy || inputs.listWorkPending) {
        return decision;
    }
    bool due = false;
    switch (inputs.refreshOption) {
    case kWhenCradled:
        // Only the moment of being put in the cradle counts; taking it out arms the next one.
        if (inputs.cradleFlag) {
            decision.cradleFlag = inputs.cradled;
        } else if (inputs.cradled) {
            decision.cradleFlag = true;
            due = true;
        }
        break;
    case kHourlyOption:
        due = elapsed >= kHourly;
        break;
    case kDailyOption:
        due = elapsed >= kDaily;
        break;
    default:
        break;
    }
    decision.refresh = due && !inputs.requestSystemBusy;
    decision.leaveStoryViews = decision.refresh && inputs.storyViewsShowing;
    return decision;
}

} // namespace quillan::IdleRefresh
