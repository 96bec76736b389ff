#include "platform/WorkerThread.h"

#include <sys/resource.h>
#include <unistd.h>

namespace quillan {

namespace {

// Lowers the calling thread's scheduling priority for the lower priorities of the scale; raising it
// needs privileges, so normal and above stay at the process's own level.
void ApplyPriority(int priority) {
    const int niceIncrement =
        priority > WorkerThread::kNormalPriority ? (priority - WorkerThread::kNormalPriority) * 4 : 0;
    if (niceIncrement > 0) {
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), niceIncrement);
    }
}

} // namespace

WorkerThread::~WorkerThread() {
    Stop();
}

bool WorkerThread::Start(std::function<void(WorkerThread&)> body, int priority) {
    if (thread_.joinable()) {
        return false;
    }
    stopRequested_ = false;
    Event started;
    thread_ = std::thread([this, &started, priority, body = std::move(body)] {
        ApplyPriority(priority);
        started.Set();
        body(*this);
    });
    started.Wait(std::chrono::hours(1));
    return true;
}

void WorkerThread::RequestStop() {
    stopRequested_ = true;
    workEvent_.Set();
}

void WorkerThread::Stop() {
    if (!thread_.joinable()) {
        return;
    }
    stopRequested_ = true;
    workEvent_.Set();
    thread_.join();
}

bool WorkerThread::WaitForWork(std::chrono::milliseconds timeLimit) {
    return workEvent_.Wait(timeLimit) || ShouldStop();
}

} // namespace quillan
