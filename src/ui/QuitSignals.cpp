/*
 * Installs SIGINT and SIGTERM handlers that only write one byte to a non-blocking pipe; a
 * QSocketNotifier on the read end drains the pipe and runs the callback from the event loop. The
 * handler reaches the write end through g_writeEnd, and the previous actions are kept so the
 * destructor can restore them.
 */
#include "ui/QuitSignals.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quillan {

namespace {

// The write end of the live object's pipe; -1 when none is installed.
volatile std::sig_atomic_t g_writeEnd = -1;
struct sigaction g_previousInterrupt {};
struct sigaction g_previousTerminate {};

// Keeps errno for the interrupted code. A failed write, such as on a full pipe, is ignored, since
// a waiting byte already wakes the notifier.
extern "C" void WriteQuitByte(int) {
    const int saved = errno;
    const char byte = 'q';
    if (g_writeEnd >= 0) {
        [[maybe_unused]] const ssize_t written = write(g_writeEnd, &byte, 1);
    }
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(std::function<void()> onQuit) : onQuit_(std::move(onQuit)) {
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        while (read(pipe_[0], bytes, sizeof bytes) > 0) {
        }
        if (onQuit_) {
            onQuit_();
        }
    });
    g_writeEnd = pipe_[1];
    struct sigaction action {};
    action.sa_handler = WriteQuitByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    installed_ = sigaction(SIGINT, &action, &g_previousInterrupt) == 0 &&
                 sigaction(SIGTERM, &action, &g_previousTerminate) == 0;
}

QuitSignals::~QuitSignals() {
    if (installed_) {
        sigaction(SIGINT, &g_previousInterrupt, nullptr);
        sigaction(SIGTERM, &g_previousTerminate, nullptr);
    }
    g_writeEnd = -1;
    notifier_.reset();
    for (const int end : pipe_) {
        if (end >= 0) {
            close(end);
        }
    }
}

} // namespace quillan
