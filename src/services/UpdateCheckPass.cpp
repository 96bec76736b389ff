/*
 * Runs one update check on the calling thread, and a waiting package ends it at once. Otherwise
 * the version file is fetched through a VersionFileParser and its offer is sent to the window.
 * When the window accepts, the package is downloaded to setup.packagePath. Both waits poll their
 * request in steps of at most limits.poll and cancel it at their deadline or on a stop request.
 * stopRequested is called without a check, so it must not be empty.
 */
#include "services/UpdateCheckPass.h"

#include "net/FileDownloadRequest.h"
#include "net/XmlQueryRequest.h"
#include "platform/Files.h"
#include "platform/Message.h"
#include "services/UpdateCheckMessages.h"
#include "services/VersionFileParser.h"

#include <algorithm>

namespace quillan {

namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds Until(Clock::time_point deadline) {
    // Negative once the deadline has passed.
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
}

// Waits until the request ends by itself (true), or cancels it at the deadline or a stop request.
bool WaitForVersionFile(XmlQueryRequest& request, const UpdateTimeLimits& limits,
                        const std::function<bool()>& stopRequested) {
    const Clock::time_point deadline = Clock::now() + limits.versionFile;
    while (request.IsRunning()) {
        const std::chrono::milliseconds remaining = Until(deadline);
        if (remaining.count() <= 0 || stopRequested()) {
            request.Cancel();
            return false;
        }
        request.WaitWhileRunning(std::min(remaining, limits.poll));
    }
    return true;
}

// As WaitForVersionFile, with a deadline that moves on whenever the file grows.
bool WaitForPackage(FileDownloadRequest& request, const UpdateTimeLimits& limits,
                    const std::function<bool()>& stopRequested) {
    Clock::time_point deadline = Clock::now() + limits.packageIdle;
    uint64_t written = 0;
    while (request.IsRunning()) {
        const uint64_t nowWritten = request.GetBytesWritten();
        if (nowWritten > written) {
            written = nowWritten;
            // The idle deadline restarts from each growth seen at a poll: with packageIdle at 120
            // s, a download that writes something every minute never times out.
            deadline = Clock::now() + limits.packageIdle;
        }
        const std::chrono::milliseconds remaining = Until(deadline);
        if (remaining.count() <= 0 || stopRequested()) {
            request.Cancel();
            return false;
        }
        request.WaitWhileRunning(std::min(remaining, limits.poll));
    }
    return true;
}

} // namespace

UpdatePassResult RunUpdatePass(const UpdatePassSetup& setup, MessageTarget& window,
                               const std::function<bool()>& stopRequested) {
    UpdatePassResult result;
    if (stopRequested()) {
        return result;
    }
    if (PathExists(setup.packagePath)) {
        result.outcome = UpdatePassOutcome::kPackageWaiting;
        return result;
    }

    VersionFileParser parser;
    XmlQueryRequest query(parser);
    if (!query.Fetch(setup.versionFileUrl)) {
        result.outcome = UpdatePassOutcome::kNoOffer;
        return result;
    }
    const bool ended = WaitForVersionFile(query, setup.limits, stopRequested);
    // A stop that cancelled the wait reports kStopped, the result's default, rather than kNoOffer.
    if (stopRequested()) {
        return result;
    }
    if (!ended || !query.Succeeded() || !parser.IsValid()) {
        result.outcome = UpdatePassOutcome::kNoOffer;
        return result;
    }
    result.version = parser.GetVersion();
    result.location = parser.GetLocation();

    UpdateOffer offer{result.version};
    // The offer lives in this stack frame and reaches the window as its address in wParam. accept
    // is read right after Send, so the window must have answered by then.
    window.Send(UpdateMessage::kUpdateOffer, reinterpret_cast<uintptr_t>(&offer));
    if (!offer.accept) {
        result.outcome = UpdatePassOutcome::kDeclined;
        return result;
    }
    if (stopRequested()) {
        return result;
    }

    FileDownloadRequest download;
    const bool downloaded = download.FetchToFile(result.location, {}, setup.packagePath) &&
                            WaitForPackage(download, setup.limits, stopRequested) && download.Succeeded();
    // A failure that comes with a stop request ends as kStopped and posts nothing. A download that
    // completed is still reported even if a stop came in meanwhile.
    if (!downloaded && stopRequested()) {
        return result;
    }
    result.outcome = downloaded ? UpdatePassOutcome::kDownloaded : UpdatePassOutcome::kDownloadFailed;
    window.Post(UpdateMessage::kUpdateDone, downloaded ? 1 : 0);
    return result;
}

} // namespace quillan
