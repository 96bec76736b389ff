/*
 * Installs a handler for SIGINT and SIGTERM that only sets a sig_atomic_t flag. The constructor
 * saves the previous actions and the destructor restores them; IsRaised polls the flag.
 */
#include "cli/InterruptFlag.h"

namespace quillan::cli {

namespace {

volatile std::sig_atomic_t g_raised = 0;

extern "C" void RaiseFlag(int) {
    g_raised = 1;
}

} // namespace

InterruptFlag::InterruptFlag() {
    // Cleared first, so a signal caught by an earlier instance does not count.
    g_raised = 0;
    struct sigaction action {};
    action.sa_handler = RaiseFlag;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInterrupt_);
    sigaction(SIGTERM, &action, &previousTerminate_);
}

InterruptFlag::~InterruptFlag() {
    sigaction(SIGINT, &previousInterrupt_, nullptr);
    sigaction(SIGTERM, &previousTerminate_, nullptr);
}

bool InterruptFlag::IsRaised() const {
    return g_raised != 0;
}

} // namespace quillan::cli
