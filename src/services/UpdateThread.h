#pragma once

#include "platform/WorkerThread.h"
#include "services/UpdateCheckPass.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

namespace quillan {

class MessageTarget;

// The update service: a long-lived thread that runs one update check (RunUpdatePass) each time the
// window wakes it, and otherwise sleeps. It shares nothing with the request workers.
class UpdateThread {
public:
    static constexpr int kPriority = 5;
    // Told on the update thread how each check ended (the CLI waits for it; tests too).
    using PassObserver = std::function<void(const UpdatePassResult&)>;

    explicit UpdateThread(UpdateTimeLimits limits = {}, PassObserver passEnded = {});
    // Stops and joins the thread.
    ~UpdateThread();
    UpdateThread(const UpdateThread&) = delete;
    UpdateThread& operator=(const UpdateThread&) = delete;

    // Starts the thread, which sends and posts to `window` and keeps the package in the program
    // directory (ending with '/'). With an empty version file URL the update check is off: no
    // thread is started, the call succeeds and Wake answers false. False when a thread runs already.
    bool Start(MessageTarget& window, std::string programDirectory, std::u16string versionFileUrl);
    // Makes the thread run one check; false when no thread runs.
    bool Wake();
    // Cancels a running check and joins the thread; it can be started again afterwards. A check may
    // be waiting for the window to answer its offer: `serveWindow` is called while the thread winds
    // down so that the window's thread, when it is the caller, answers (the CLI pumps its loop).
    void Stop(const std::function<void()>& serveWindow = {});
    bool IsRunning() const;

private:
    void Run(WorkerThread& thread);

    const UpdateTimeLimits limits_;
    const PassObserver passEnded_;
    // Guards the thread's start, wake and stop.
    mutable std::mutex lock_;
    WorkerThread thread_;
    std::atomic<bool> ended_{false};
    MessageTarget* window_ = nullptr;
    UpdatePassSetup setup_;
};

} // namespace quillan
