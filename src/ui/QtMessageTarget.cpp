/*
 * Hands messages from any thread to one handler on the object's own thread. Post and Send put
 * shared Entry records into queue_ under lock_ and post one custom event per entry; that event, or
 * a direct ServePending call, drains the whole queue, so later events may find it empty. A
 * cross-thread Send sleeps on handledChanged_ until its entry is marked handled, by ServePending
 * with the handler's result or by Close with 0.
 */
#include "ui/QtMessageTarget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace quillan {

namespace {

// The wake-up posted to the object for each queued message; the messages themselves wait in the
// target's own queue, so ServePending can take them before the event loop comes round.
QEvent::Type MessageEventType() {
    // The function-local static registers the type once on first use, so every event compares
    // against the same number.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

} // namespace

QtMessageTarget::QtMessageTarget(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {}

QtMessageTarget::~QtMessageTarget() {
    Close();
}

void QtMessageTarget::Post(uint32_t number, uintptr_t wParam, intptr_t lParam) {
    std::lock_guard guard(lock_);
    // After Close, Enqueue refuses and the message is dropped without notice.
    Enqueue(std::make_shared<Entry>(Entry{{number, wParam, lParam}}));
}

intptr_t QtMessageTarget::Send(uint32_t number, uintptr_t wParam, intptr_t lParam) {
    const Message message{number, wParam, lParam};
    // Same-thread Send calls the handler directly; queuing it and waiting would never return,
    // since only this thread drains the queue.
    if (IsOwnThread()) {
        return IsClosed() ? 0 : handler_(message);
    }
    auto entry = std::make_shared<Entry>(Entry{message, true});
    std::unique_lock guard(lock_);
    if (!Enqueue(entry)) {
        return 0;
    }
    // The entry is shared, so it outlives its removal from the queue for the length of this wait.
    handledChanged_.wait(guard, [&] { return entry->handled; });
    return entry->result;
}

size_t QtMessageTarget::ServePending() {
    size_t handled = 0;
    std::unique_lock guard(lock_);
    // closed_ is rechecked each round, so a Close made by the handler or another thread stops the
    // loop after the current message.
    while (!queue_.empty() && !closed_) {
        const std::shared_ptr<Entry> entry = std::move(queue_.front());
        queue_.pop_front();
        // Unlocked around the handler so the handler can Post, which takes lock_, and other
        // threads can queue meanwhile.
        guard.unlock();
        const intptr_t result = handler_(entry->message);
        guard.lock();
        ++handled;
        if (entry->sent && !entry->handled) {
            entry->result = result;
            entry->handled = true;
            handledChanged_.notify_all();
        }
    }
    return handled;
}

void QtMessageTarget::Close() {
    std::lock_guard guard(lock_);
    closed_ = true;
    // Queued senders are released with the entry's default result of 0.
    for (const auto& entry : queue_) {
        entry->handled = true;
    }
    queue_.clear();
    handledChanged_.notify_all();
}

bool QtMessageTarget::IsClosed() const {
    std::lock_guard guard(lock_);
    return closed_;
}

size_t QtMessageTarget::GetPendingCount() const {
    std::lock_guard guard(lock_);
    return queue_.size();
}

bool QtMessageTarget::event(QEvent* event) {
    if (event->type() != MessageEventType()) {
        return QObject::event(event);
    }
    ServePending();
    return true;
}

bool QtMessageTarget::Enqueue(std::shared_ptr<Entry> entry) {
    if (closed_) {
        return false;
    }
    queue_.push_back(std::move(entry));
    // Posted under the lock: once Close has run, no event can reach an object on its way out.
    QCoreApplication::postEvent(this, new QEvent(MessageEventType()));
    return true;
}

bool QtMessageTarget::IsOwnThread() const {
    return QThread::currentThread() == thread();
}

} // namespace quillan
