#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace quillan {

class MessageTarget;

// The time limits of an update check; tests shorten them.
struct UpdateTimeLimits {
    // How long the version file may take.
    std::chrono::milliseconds versionFile{120000};
    // How long the package download may go without its file growing.
    std::chrono::milliseconds packageIdle{120000};
    // The longest a wait sleeps between two looks at the stop request.
    std::chrono::milliseconds poll{250};
};

// How one update check ended.
enum class UpdatePassOutcome {
    kStopped,        // the owner asked to stop before the check was done
    kPackageWaiting, // a package already lies in the program directory; nothing was fetched
    kNoOffer,        // the version file could not be fetched or named no valid offer
    kDeclined,       // the window did not accept the offer
    kDownloaded,     // the package is in place
    kDownloadFailed, // the package download failed or timed out; no package was left
};

// An update check's outcome with the offer it got, if any.
struct UpdatePassResult {
    UpdatePassOutcome outcome = UpdatePassOutcome::kStopped;
    std::u16string version;
    std::u16string location;
};

// What an update check works with.
struct UpdatePassSetup {
    std::u16string versionFileUrl;
    std::string packagePath;
    UpdateTimeLimits limits;
};

// One update check: unless a package is already waiting, fetches the version file, sends its
// offer to the window (UpdateMessage::kUpdateOffer) and, when the window accepts, downloads the
// package (to a temporary name, put in place only when whole) and posts kUpdateDone with the
// result. Every wait ends as soon as its request does, and within one poll interval of a stop
// request, which cancels the running request.
UpdatePassResult RunUpdatePass(const UpdatePassSetup& setup, MessageTarget& window,
                               const std::function<bool()>& stopRequested);

} // namespace quillan
