#pragma once

#include <csignal>

namespace quillan::cli {

// Catches SIGINT and SIGTERM for as long as it lives, so that a long command (a refresh) can stop
// its workers, keep what arrived and save, instead of dying with the tree unsaved. The previous
// handlers come back when it goes.
class InterruptFlag {
public:
    InterruptFlag();
    ~InterruptFlag();
    InterruptFlag(const InterruptFlag&) = delete;
    InterruptFlag& operator=(const InterruptFlag&) = delete;

    // Whether a signal arrived since construction.
    bool IsRaised() const;

private:
    struct sigaction previousInterrupt_ {};
    struct sigaction previousTerminate_ {};
};

} // namespace quillan::cli
