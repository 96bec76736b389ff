#pragma once

#include "net/HostLookup.h"
#include "platform/Event.h"
#include "platform/WorkerThread.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillan {

class ConnectionErrorReporter;

// One request for a data path to a feed's host, made by a request worker before it fetches: maps
// the URL to its host and runs a connection thread that looks the host up and follows the
// connection, exposing a four-valued status for the worker to poll. A failure is explained to the
// user through the process's ConnectionErrorReporter, at most once per arming of the error report.
//
// The connection thread never waits for the system's resolver itself: the lookup runs on a thread
// of its own (HostLookup), and a lookup that outlasts its connection is joined later by the keeper
// of abandoned lookups. Release and the destructor therefore return promptly even when a lookup
// hangs.
class DataConnection {
public:
    enum Status : std::uint32_t {
        kIdle = 0, // never started, released, or stopped
        kConnecting = 1,
        kConnected = 2,
        kFailed = 3, // stays until the connection is established again
    };

    // The longest the connection thread waits for the host lookup before the connection fails.
    static constexpr std::chrono::milliseconds kLookupTimeLimit{10000};

    // Looks hosts up with the system's resolver (ResolveHost).
    DataConnection();
    // Looks hosts up with `resolver`, waiting at most `lookupTimeLimit` for an answer.
    DataConnection(HostLookup::Resolver resolver, std::chrono::milliseconds lookupTimeLimit);
    // Releases the connection.
    virtual ~DataConnection();
    DataConnection(const DataConnection&) = delete;
    DataConnection& operator=(const DataConnection&) = delete;

    // Sets the status back to idle and forgets the destination; always true.
    virtual bool Reset();
    // Releases any earlier connection, maps `url` to its host and starts the connection thread;
    // returns once the thread runs, with the status connecting. False, with no thread, when the URL
    // is not http or https or names no host. `proxyFlag` has no effect here: the lookup is always for
    // the feed's own host, and the HTTP client follows the environment's proxy settings by itself.
    virtual bool Establish(std::u16string_view url, std::uint32_t proxyFlag);
    // Stops the connection thread and joins it. A thread still looking up or holding the connection
    // ends with the status idle; one that had already failed leaves the status failed.
    virtual void Release();
    // Sets the status back to idle and forgets the destination.
    virtual void Clear();
    virtual Status GetStatus() const;
    // Waits while the status is connecting, at most the time limit, and returns the status then.
    Status WaitWhileConnecting(std::chrono::milliseconds timeLimit) const;

    // The process's reporter of connection failures; null, the default, shows nothing. Waits for a
    // report being made to end, so a reporter may be destroyed once it has been replaced.
    static void SetErrorReporter(ConnectionErrorReporter* reporter);
    // Lets the next connection failure be reported: the controller arms the report whenever the user
    // starts a refresh. Armed when the program starts; each report disarms it.
    static void ArmErrorReport();
    static bool IsErrorReportArmed();

private:
    void RunConnectionThread(WorkerThread& thread, Event& started);
    // Looks the host up and, once found, holds the connection until the owner stops the thread;
    // returns the status the thread ends with.
    Status FollowConnection(WorkerThread& thread, const std::string& host);
    void SetStatus(Status status);

    // Guarded by the process-wide connection lock.
    Status status_ = kIdle;
    std::string destination_;

    HostLookup::Resolver resolver_;
    std::chrono::milliseconds lookupTimeLimit_;
    WorkerThread thread_;
};

// Makes a reporter the process's reporter of connection failures for as long as this lives: each
// front end holds one for its whole run.
class ScopedConnectionErrorReporter {
public:
    explicit ScopedConnectionErrorReporter(ConnectionErrorReporter& reporter) {
        DataConnection::SetErrorReporter(&reporter);
    }
    ~ScopedConnectionErrorReporter() { DataConnection::SetErrorReporter(nullptr); }
    ScopedConnectionErrorReporter(const ScopedConnectionErrorReporter&) = delete;
    ScopedConnectionErrorReporter& operator=(const ScopedConnectionErrorReporter&) = delete;
};

} // namespace quillan
