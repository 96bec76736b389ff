#pragma once

#include "platform/Message.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace quillan {

// A message target served by a loop that its owning thread pumps (the CLI's and the tests' stand-in
// for the hidden message window). The thread that constructs the loop owns it.
class MessageLoop : public MessageTarget {
public:
    using Handler = std::function<intptr_t(const Message&)>;

    explicit MessageLoop(Handler handler);
    ~MessageLoop() override;
    MessageLoop(const MessageLoop&) = delete;
    MessageLoop& operator=(const MessageLoop&) = delete;

    // MessageTarget:
    void Post(uint32_t number, uintptr_t wParam = 0, intptr_t lParam = 0) override;
    // From the owning thread itself the handler runs at once, so a thread never waits on itself.
    intptr_t Send(uint32_t number, uintptr_t wParam = 0, intptr_t lParam = 0) override;

    // Handles every message waiting now; returns how many. Owning thread only.
    size_t Pump();
    // Handles messages as they come until the predicate holds or the time runs out; true when the
    // predicate holds. Owning thread only.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeLimit);
    // Makes a waiting PumpUntil look at its predicate again.
    void Wake();

private:
    struct Entry {
        Message message;
        bool sent = false;
        bool handled = false;
        intptr_t result = 0;
    };

    std::thread::id owner_;
    Handler handler_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Entry*> queue_;
    std::deque<Entry> posted_;
    bool wakeRequested_ = false;
    bool closing_ = false;
};

} // namespace quillan
