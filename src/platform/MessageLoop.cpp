/*
 * A thread-safe message queue whose handler runs only on the constructing thread. Post copies
 * messages into posted_, and Send queues a pointer to an entry on the sender's stack. Both share
 * queue_ under lock_, and Pump takes them in arrival order, running the handler with the lock
 * released. Senders sleep on changed_ until Pump or the destructor marks their entry handled.
 * PumpUntil sleeps on the same variable for new messages or a Wake.
 */
#include "platform/MessageLoop.h"

namespace quillan {

MessageLoop::MessageLoop(Handler handler)
    : owner_(std::this_thread::get_id()), handler_(std::move(handler)) {}

MessageLoop::~MessageLoop() {
    std::lock_guard guard(lock_);
    closing_ = true;
    // A sender still waiting is released with a zero result rather than left blocked.
    for (Entry* entry : queue_) {
        // Marking sent entries handled lets each blocked Send return its zero result.
        entry->handled = true;
    }
    queue_.clear();
    changed_.notify_all();
}

void MessageLoop::Post(uint32_t number, uintptr_t wParam, intptr_t lParam) {
    std::lock_guard guard(lock_);
    if (closing_) {
        return;
    }
    posted_.push_back(Entry{{number, wParam, lParam}});
    // deque::push_back keeps references to existing elements valid, so this pointer stays good
    // until Pump pops it.
    queue_.push_back(&posted_.back());
    changed_.notify_all();
}

intptr_t MessageLoop::Send(uint32_t number, uintptr_t wParam, intptr_t lParam) {
    const Message message{number, wParam, lParam};
    if (std::this_thread::get_id() == owner_) {
        // A send from the owning thread runs the handler directly, ahead of any messages already
        // queued.
        return handler_(message);
    }
    // The entry lives on this stack; it stays valid because the wait below returns only after Pump
    // or the destructor marks it handled.
    Entry entry{message, true};
    std::unique_lock guard(lock_);
    if (closing_) {
        return 0;
    }
    queue_.push_back(&entry);
    changed_.notify_all();
    changed_.wait(guard, [&] { return entry.handled; });
    return entry.result;
}

size_t MessageLoop::Pump() {
    size_t handled = 0;
    std::unique_lock guard(lock_);
    while (!queue_.empty()) {
        Entry* entry = queue_.front();
        queue_.pop_front();
        const Message message = entry->message;
        // Unlocking around the handler lets other threads post and send meanwhile; messages queued
        // during the handler are taken in this same call.
        guard.unlock();
        const intptr_t result = handler_(message);
        guard.lock();
        ++handled;
        if (entry->sent) {
            entry->result = result;
            entry->handled = true;
            changed_.notify_all();
        } else {
            // Posted entries enter queue_ in the order they were added to posted_, so the front of
            // posted_ is this entry.
            posted_.pop_front();
        }
    }
    return handled;
}

bool MessageLoop::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeLimit) {
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    while (true) {
        Pump();
        if (done()) {
            return true;
        }
        std::unique_lock guard(lock_);
        // wait_until returns false only when the deadline passes with nothing queued and no wake;
        // a last Pump then gives the predicate its final chance.
        if (!changed_.wait_until(guard, deadline, [&] { return !queue_.empty() || wakeRequested_; })) {
            guard.unlock();
            Pump();
            return done();
        }
        // Clearing the flag makes each Wake cause one more check of the predicate.
        wakeRequested_ = false;
    }
}

void MessageLoop::Wake() {
    std::lock_guard guard(lock_);
    wakeRequested_ = true;
    changed_.notify_all();
}

} // namespace quillan
