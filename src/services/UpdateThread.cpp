/*
 * Owns the worker thread that runs RunUpdatePass once per wake, using the window and setup that
 * Start stores before the thread begins. Stop asks the thread to stop, waits for Run to set
 * ended_, and only then joins it.
 */
#include "services/UpdateThread.h"

#include "services/UpdateCheck.h"

#include <thread>

namespace quillan {

UpdateThread::UpdateThread(UpdateTimeLimits limits, PassObserver passEnded)
    : limits_(limits), passEnded_(std::move(passEnded)) {}

UpdateThread::~UpdateThread() {
    Stop();
}

bool UpdateThread::Start(MessageTarget& window, std::string programDirectory, std::u16string versionFileUrl) {
    std::lock_guard guard(lock_);
    if (thread_.IsRunning()) {
        return false;
    }
    if (versionFileUrl.empty()) {
        // The check is off: nothing is stored and no thread runs.
        return true;
    }
    window_ = &window;
    setup_ = UpdatePassSetup{std::move(versionFileUrl), GetUpdatePackagePath(programDirectory), limits_};
    ended_ = false;
    return thread_.Start([this](WorkerThread& thread) { Run(thread); }, kPriority);
}

bool UpdateThread::Wake() {
    std::lock_guard guard(lock_);
    if (!thread_.IsRunning()) {
        return false;
    }
    thread_.Wake();
    return true;
}

void UpdateThread::Stop(const std::function<void()>& serveWindow) {
    std::lock_guard guard(lock_);
    if (!thread_.IsRunning()) {
        return;
    }
    thread_.RequestStop();
    // Looking every 5 ms and calling serveWindow lets the caller keep answering the window while a
    // pass waits on it. lock_ stays held, so Wake and IsRunning wait too.
    while (!ended_.load()) {
        if (serveWindow) {
            serveWindow();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    thread_.Stop();
}

bool UpdateThread::IsRunning() const {
    std::lock_guard guard(lock_);
    return thread_.IsRunning();
}

void UpdateThread::Run(WorkerThread& thread) {
    while (!thread.ShouldStop()) {
        // A false answer from WaitForWork starts no check; the loop just looks at the stop request
        // again.
        if (!thread.WaitForWork(std::chrono::hours(1)) || thread.ShouldStop()) {
            continue;
        }
        const UpdatePassResult result =
            RunUpdatePass(setup_, *window_, [&thread] { return thread.ShouldStop(); });
        if (passEnded_) {
            passEnded_(result);
        }
    }
    ended_ = true;
}

} // namespace quillan
