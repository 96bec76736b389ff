#pragma once

#include "platform/Message.h"

#include <QObject>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace quillan {

// The GUI's hidden message window: a message target served by the Qt event loop of the thread the
// object lives on (the user-interface thread). Workers post and send to it from any thread.
class QtMessageTarget : public QObject, public MessageTarget {
public:
    using Handler = std::function<intptr_t(const Message&)>;

    // Lives on the calling thread, which must be the one that runs the handler.
    explicit QtMessageTarget(Handler handler, QObject* parent = nullptr);
    // Closes the target first, so that no sender is left waiting.
    ~QtMessageTarget() override;
    QtMessageTarget(const QtMessageTarget&) = delete;
    QtMessageTarget& operator=(const QtMessageTarget&) = delete;

    // MessageTarget:
    // Queues the message and returns at once; the handler sees it from the event loop.
    void Post(uint32_t number, uintptr_t wParam = 0, intptr_t lParam = 0) override;
    // From the object's own thread the handler runs at once; from any other thread the message is
    // queued and the caller blocks until the handler has returned (or the target was closed: 0).
    intptr_t Send(uint32_t number, uintptr_t wParam = 0, intptr_t lParam = 0) override;

    // Handles every message waiting now, in the order they came; returns how many. Object's thread
    // only. Lets the thread that joins a worker serve the messages the worker is waiting on.
    size_t ServePending();
    // Releases every waiting sender with the result 0 and drops every queued and later message.
    // Any thread.
    void Close();
    bool IsClosed() const;
    // How many messages wait to be handled.
    size_t GetPendingCount() const;

    // QObject:
    bool event(QEvent* event) override;

private:
    struct Entry {
        Message message;
        bool sent = false;
        bool handled = false;
        intptr_t result = 0;
    };

    // Adds the entry to the queue and wakes the event loop; false once closed. Called with lock_.
    bool Enqueue(std::shared_ptr<Entry> entry);
    bool IsOwnThread() const;

    Handler handler_;
    mutable std::mutex lock_;
    std::condition_variable handledChanged_;
    std::deque<std::shared_ptr<Entry>> queue_;
    bool closed_ = false;
};

} // namespace quillan
