/*
 * Writes each connection failure as one flushed error line, formatting the text before taking the
 * mutex so that concurrent threads never interleave partial lines.
 */
#include "cli/ConnectionErrorLine.h"

#include <ostream>

namespace quillan::cli {

void ConnectionErrorLine::ReportConnectionError(const ConnectionError& error) {
    const std::string line = "quillan-cli: cannot connect to " + error.host + ": " + error.reason + "\n";
    std::lock_guard guard(lock_);
    err_ << line << std::flush;
}

} // namespace quillan::cli
