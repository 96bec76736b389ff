#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace quillan {

// Turns SIGINT and SIGTERM into a call on the user-interface thread, so that a signalled GUI
// closes the same orderly way as its Exit command: the store saved, the workers joined, the lock
// released. The signal handler only writes a byte to a pipe; the notifier on the pipe's other end
// runs the callback from the event loop. One object at a time; the previous handlers come back
// when it goes.
class QuitSignals {
public:
    explicit QuitSignals(std::function<void()> onQuit);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // False when the pipe or the handlers could not be set up; the signals then end the program
    // as they do by default.
    bool IsInstalled() const { return installed_; }

private:
    std::function<void()> onQuit_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    bool installed_ = false;
};

} // namespace quillan
