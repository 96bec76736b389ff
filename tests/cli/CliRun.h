/*
 * Runs the command-line entry point in process, with string streams in place of the console, so
 * tests can check its exit status and both of its outputs.
 */
#pragma once

#include "cli/Cli.h"

#include <sstream>
#include <string>
#include <vector>

namespace quillan::cli::test {

// What one quillan-cli invocation printed and returned.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

inline CliRun RunQuillanCli(std::vector<std::string> arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCli(arguments, out, err);
    return {status, out.str(), err.str()};
}

} // namespace quillan::cli::test
