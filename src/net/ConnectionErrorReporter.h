#pragma once

#include <string>

namespace quillan {

// Why a data connection failed: the host it was for and, for a person, the reason (lower case,
// without the host: "name or service not known").
struct ConnectionError {
    std::string host;
    std::string reason;
};

// How a front end tells the user that a data connection failed: the GUI in a message box, the CLI
// in a line on its error stream. Called on the connection's own thread, at most once per arming of
// the error report (see DataConnection::ArmErrorReport); it must return promptly, handing anything
// that needs the user-interface thread over to it.
class ConnectionErrorReporter {
public:
    virtual ~ConnectionErrorReporter() = default;

    virtual void ReportConnectionError(const ConnectionError& error) = 0;
};

} // namespace quillan
