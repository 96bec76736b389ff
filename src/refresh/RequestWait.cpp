/*
 * Bounds every wait on a request by the poll interval, so a stop request is noticed within one
 * interval.
 */
#include "refresh/RequestWait.h"

#include "net/HttpRequest.h"

#include <algorithm>

namespace quillan {

bool RequestWait::WaitWhileRunning(const HttpRequest& request, std::chrono::milliseconds remaining) const {
    // A negative remaining time becomes a zero wait. With 1000 ms left and a 250 ms poll, it waits
    // 250 ms.
    return request.WaitWhileRunning(std::clamp(remaining, std::chrono::milliseconds(0), poll_));
}

bool RequestWait::WaitForEnd(HttpRequest& request, std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // At the deadline or on a stop request, a request that has already finished still counts
        // as ending by itself and is not cancelled.
        if (remaining.count() <= 0 || StopRequested()) {
            if (!request.IsRunning()) {
                return true;
            }
            request.Cancel();
            return false;
        }
        if (!WaitWhileRunning(request, remaining)) {
            return true;
        }
    }
}

} // namespace quillan
