/*
 * Implements the base request around a block shared with the request thread, so every accessor
 * takes the process-wide HTTP lock the thread writes under. Start fills a fresh block and waits
 * until the thread's exchange has published itself. Cancel clears running and abandons that
 * exchange, so no later callback reaches this object. The base callbacks keep the answer in memory
 * and read the upload from a string at a position libcurl may rewind.
 */
#include "net/HttpRequest.h"

#include "net/HttpExchange.h"
#include "net/HttpThreads.h"
#include "platform/Event.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace quillan {

namespace {

// Guarded by the HTTP lock.
HttpOptions& DefaultOptions() {
    static HttpOptions options;
    return options;
}

} // namespace

HttpRequest::HttpRequest() : options_(GetDefaultOptions()) {}

HttpRequest::~HttpRequest() {
    // Inside the base destructor, Cancel and OnCancel dispatch to the base versions, since the
    // subclass part is already gone.
    Cancel();
}

void HttpRequest::Cancel() {
    std::lock_guard guard(HttpThreads::Get().GetLock());
    // Running is false both after an exchange ended by itself and after an earlier Cancel, so a
    // repeated call does nothing.
    if (!block_.running) {
        return;
    }
    // The flag is raised under the lock that guards every call from the exchange into this object,
    // so such a call either ran before this or sees the flag and stops.
    block_.running = false;
    block_.exchange->Abandon();
    OnCancel();
    HttpThreads::Get().GetExchangeEnded().notify_all();
}

bool HttpRequest::HasResponse() const {
    std::lock_guard guard(HttpThreads::Get().GetLock());
    return block_.responseReceived;
}

bool HttpRequest::Succeeded() const {
    std::lock_guard guard(HttpThreads::Get().GetLock());
    return block_.completed;
}

bool HttpRequest::IsRunning() const {
    std::lock_guard guard(HttpThreads::Get().GetLock());
    return block_.running;
}

bool HttpRequest::WaitWhileRunning(std::chrono::milliseconds timeLimit) const {
    std::unique_lock guard(HttpThreads::Get().GetLock());
    // wait_for returns the predicate's last value, so this is true only when time ran out with the
    // exchange still running.
    return !HttpThreads::Get().GetExchangeEnded().wait_for(guard, timeLimit,
                                                           [this] { return !block_.running; });
}

bool HttpRequest::OnData(const char* bytes, size_t count) {
    response_.append(bytes, count);
    return true;
}

bool HttpRequest::ReadBody(char* buffer, size_t capacity, size_t& count) {
    // A 10-byte body read with capacity 4 gives 4, 4, 2 and then 0, which ends the body.
    count = std::min(capacity, uploadBody_.size() - uploadPosition_);
    std::memcpy(buffer, uploadBody_.data() + uploadPosition_, count);
    uploadPosition_ += count;
    return true;
}

void HttpRequest::OnResponse(bool) {}

bool HttpRequest::OnFinished(bool ok) {
    return ok;
}

bool HttpRequest::Start() {
    Cancel();
    HttpThreads& threads = HttpThreads::Get();
    threads.JoinFinished();
    std::lock_guard guard(threads.GetLock());
    if (block_.running) {
        // Another thread started this request meanwhile.
        return false;
    }
    response_.clear();
    uploadPosition_ = 0;
    Event started(Event::Mode::ManualReset);
    block_ = HttpThreadBlock{};
    block_.startEvent = &started;
    block_.owner = this;
    block_.url = url_;
    block_.contentType = GetContentType();
    block_.multipart = IsMultipart();
    block_.verb = GetVerb();
    block_.bodySize = uploadBody_.size();
    block_.conditions = conditions_;
    block_.options = options_;
    // The thread gets the member block itself, so its results land where the getters read them.
    HttpThreadBlock* block = &block_;
    if (!threads.Start(
            [block] {
                HttpExchange exchange(*block);
                exchange.Run();
            },
            kThreadPriority)) {
        // A blank block keeps running false and drops the pointer to the local event.
        block_ = HttpThreadBlock{};
        return false;
    }
    // The thread sets the event before it first takes the HTTP lock, which is held here, so that
    // nothing can cancel the exchange before the thread has published its cancel flag.
    while (!started.Wait(std::chrono::hours(1))) {
    }
    // The event lives in this frame and is gone once Start returns.
    block_.startEvent = nullptr;
    return true;
}

void HttpRequest::OnCancel() {}

bool HttpRequest::NotModified() const {
    std::lock_guard guard(HttpThreads::Get().GetLock());
    return block_.notModified;
}

long HttpRequest::GetStatusCode() const {
    std::lock_guard guard(HttpThreads::Get().GetLock());
    return block_.statusCode;
}

HttpValidators HttpRequest::GetValidators() const {
    std::lock_guard guard(HttpThreads::Get().GetLock());
    return block_.validators;
}

void HttpRequest::SetConditions(HttpValidators conditions) {
    std::lock_guard guard(HttpThreads::Get().GetLock());
    conditions_ = std::move(conditions);
}

void HttpRequest::SetOptions(const HttpOptions& options) {
    std::lock_guard guard(HttpThreads::Get().GetLock());
    options_ = options;
}

void HttpRequest::SetDefaultOptions(const HttpOptions& options) {
    std::lock_guard guard(HttpThreads::Get().GetLock());
    DefaultOptions() = options;
}

HttpOptions HttpRequest::GetDefaultOptions() {
    std::lock_guard guard(HttpThreads::Get().GetLock());
    return DefaultOptions();
}

void HttpRequest::PrepareExchange(std::u16string url, const FormFields& fields) {
    Cancel();
    uploadBody_ = FormEncode(fields);
    uploadPosition_ = 0;
    url_ = std::move(url);
}

std::unique_lock<std::mutex> HttpRequest::LockState() const {
    return std::unique_lock(HttpThreads::Get().GetLock());
}

bool HttpRequest::RewindBody(size_t offset) {
    // An offset equal to the size leaves nothing to send, so the next ReadBody gives 0.
    if (offset > uploadBody_.size()) {
        return false;
    }
    uploadPosition_ = offset;
    return true;
}

} // namespace quillan
