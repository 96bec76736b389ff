/*
 * Maps a URL to its host and runs a worker thread that waits for a HostLookup against a deadline,
 * publishing the status under one process-wide lock with a condition variable for waiters.
 * Establish stops any earlier thread, records the destination and blocks until the new thread has
 * set the status to connecting, so a caller polling straight after sees connecting rather than
 * idle. Failures are passed to the shared reporter only while the report is armed. After a
 * successful lookup the thread holds the connected status until it is stopped.
 */
#include "net/DataConnection.h"

#include "net/ConnectionErrorReporter.h"
#include "net/UrlHost.h"
#include "platform/Utf.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

namespace quillan {

namespace {

// Guards the status and destination of every DataConnection.
std::mutex connectionLock;
// Signalled under the connection lock whenever a status changes.
std::condition_variable statusChanged;

// Guards the error report's arming and its reporter, and is held while a report is made.
std::mutex reportLock;
// Starts armed, so the first failure after launch is reported without a call to ArmErrorReport.
bool errorReportArmed = true;
ConnectionErrorReporter* errorReporter = nullptr;

// Tells the user of a failure if the report is armed, and disarms it.
void ReportFailure(const ConnectionError& error) {
    // Holding this lock while the reporter runs is what lets SetErrorReporter wait for a report in
    // progress before a reporter is replaced.
    std::lock_guard guard(reportLock);
    if (!errorReportArmed) {
        return;
    }
    // Disarmed before the call, so a failure on another connection thread, waiting on this lock,
    // finds it disarmed and shows nothing.
    errorReportArmed = false;
    if (errorReporter != nullptr) {
        errorReporter->ReportConnectionError(error);
    }
}

} // namespace

DataConnection::DataConnection() : DataConnection(ResolveHost, kLookupTimeLimit) {}

DataConnection::DataConnection(HostLookup::Resolver resolver, std::chrono::milliseconds lookupTimeLimit)
    : resolver_(std::move(resolver)), lookupTimeLimit_(lookupTimeLimit) {}

DataConnection::~DataConnection() {
    Release();
}

bool DataConnection::Reset() {
    Clear();
    return true;
}

bool DataConnection::Establish(std::u16string_view url, std::uint32_t /*proxyFlag*/) {
    // The earlier thread is stopped before destination_ is overwritten, since the thread reads
    // destination_ when it starts.
    Release();
    const std::optional<std::string> host = FindUrlHost(ToUtf8(url));
    {
        std::lock_guard guard(connectionLock);
        status_ = kIdle;
        destination_ = host.value_or(std::string());
    }
    if (!host) {
        return false;
    }
    Event started(Event::Mode::ManualReset);
    // `started` lives on this stack; the wait below keeps it alive until the thread has set it.
    if (!thread_.Start([this, &started](WorkerThread& thread) { RunConnectionThread(thread, started); })) {
        return false;
    }
    // The thread says it is connecting before it does anything that could take long.
    while (!started.Wait(std::chrono::hours(1))) {
    }
    return true;
}

void DataConnection::Release() {
    thread_.Stop();
}

void DataConnection::Clear() {
    std::lock_guard guard(connectionLock);
    status_ = kIdle;
    destination_.clear();
}

DataConnection::Status DataConnection::GetStatus() const {
    std::lock_guard guard(connectionLock);
    return status_;
}

void DataConnection::SetErrorReporter(ConnectionErrorReporter* reporter) {
    std::lock_guard guard(reportLock);
    errorReporter = reporter;
}

void DataConnection::ArmErrorReport() {
    std::lock_guard guard(reportLock);
    errorReportArmed = true;
}

bool DataConnection::IsErrorReportArmed() {
    std::lock_guard guard(reportLock);
    return errorReportArmed;
}

void DataConnection::RunConnectionThread(WorkerThread& thread, Event& started) {
    std::string host;
    {
        std::lock_guard guard(connectionLock);
        // The host is copied under the lock so a later Clear or Establish changing destination_
        // does not touch the lookup under way.
        host = destination_;
        status_ = kConnecting;
    }
    started.Set();
    // The final status goes through SetStatus so that WaitWhileConnecting wakes.
    SetStatus(FollowConnection(thread, host));
}

DataConnection::Status DataConnection::FollowConnection(WorkerThread& thread, const std::string& host) {
    // The lookup wakes this thread when it answers; a stop request wakes it too.
    const HostLookup lookup(host, resolver_, [&thread] { thread.Wake(); });
    // The deadline is fixed once, so wakes that bring no answer do not extend it: with 10000 ms, a
    // wake at 4000 ms waits at most 6000 ms more.
    const auto deadline = std::chrono::steady_clock::now() + lookupTimeLimit_;
    std::optional<HostResolution> answer = lookup.GetAnswer();
    while (!answer && !thread.ShouldStop()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            ReportFailure(ConnectionError{host, "the name service did not answer in time"});
            return kFailed;
        }
        // Rounds up, so a remaining 0.4 ms becomes a 1 ms wait rather than a zero one.
        thread.WaitForWork(std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
        answer = lookup.GetAnswer();
    }
    // A stop wins over an answer that came at the same moment; it ends idle and reports nothing.
    if (thread.ShouldStop()) {
        return kIdle;
    }
    // The loop ended without a stop, so an answer is present here.
    if (!answer->found) {
        ReportFailure(ConnectionError{host, answer->reason});
        return kFailed;
    }
    // Published before the hold below, so a worker polling sees connected while this thread waits.
    SetStatus(kConnected);
    while (!thread.ShouldStop()) {
        thread.WaitForWork(std::chrono::hours(1));
    }
    return kIdle;
}

DataConnection::Status DataConnection::WaitWhileConnecting(std::chrono::milliseconds timeLimit) const {
    std::unique_lock guard(connectionLock);
    // The predicate covers spurious wakes; on timeout the status returned can still be connecting.
    statusChanged.wait_for(guard, timeLimit, [this] { return status_ != kConnecting; });
    return status_;
}

void DataConnection::SetStatus(Status status) {
    std::lock_guard guard(connectionLock);
    status_ = status;
    // Every connection shares this condition variable, so all waiters are woken and each rechecks
    // its own status.
    statusChanged.notify_all();
}

} // namespace quillan
