#pragma once

#include "net/ConnectionErrorReporter.h"

#include <iosfwd>
#include <mutex>

namespace quillan::cli {

// Tells the user of a failed data connection with one line on quillan-cli's error stream:
// "quillan-cli: cannot connect to HOST: REASON". Reports come from connection threads; each line is
// written whole.
class ConnectionErrorLine : public ConnectionErrorReporter {
public:
    explicit ConnectionErrorLine(std::ostream& err) : err_(err) {}

    // ConnectionErrorReporter:
    void ReportConnectionError(const ConnectionError& error) override;

private:
    std::mutex lock_;
    std::ostream& err_;
};

} // namespace quillan::cli
