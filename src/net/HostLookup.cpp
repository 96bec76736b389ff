#include "net/HostLookup.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

namespace quillan {

// What the lookup thread shares with its HostLookup, and with the keeper once it is abandoned.
struct HostLookupState {
    std::mutex lock;
    std::optional<HostResolution> answer;
    std::function<void()> onAnswer;
};

namespace {

// Owns the threads of the lookups given up on until each has answered and is joined.
class AbandonedLookups {
public:
    static AbandonedLookups& GetShared() {
        static AbandonedLookups shared;
        return shared;
    }

    ~AbandonedLookups() { JoinAll(); }

    void Keep(std::thread thread, std::shared_ptr<HostLookupState> state) {
        std::vector<Entry> finished;
        {
            std::lock_guard guard(lock_);
            const auto firstAnswered =
                std::partition(entries_.begin(), entries_.end(),
                               [](const Entry& entry) { return !HasAnswered(*entry.state); });
            std::move(firstAnswered, entries_.end(), std::back_inserter(finished));
            entries_.erase(firstAnswered, entries_.end());
            entries_.push_back(Entry{std::move(thread), std::move(state)});
        }
        // A thread that has its answer only has to return; it is joined outside the keeper's lock.
        for (Entry& entry : finished) {
            entry.thread.join();
        }
    }

    size_t JoinAll() {
        std::vector<Entry> entries;
        {
            std::lock_guard guard(lock_);
            entries.swap(entries_);
        }
        for (Entry& entry : entries) {
            entry.thread.join();
        }
        return entries.size();
    }

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<HostLookupState> state;
    };

    static bool HasAnswered(HostLookupState& state) {
        std::lock_guard guard(state.lock);
        return state.answer.has_value();
    }

    std::mutex lock_;
    std::vector<Entry> entries_;
};

} // namespace

HostLookup::HostLookup(std::string host, Resolver resolver, std::function<void()> onAnswer)
    : state_(std::make_shared<HostLookupState>()) {
    state_->onAnswer = std::move(onAnswer);
    // The keeper is made before the first lookup thread, so it is destroyed, joining what is left,
    // only after every HostLookup that could hand it a thread.
    AbandonedLookups::GetShared();
    thread_ = std::thread([state = state_, host = std::move(host), resolver = std::move(resolver)] {
        HostResolution answer = resolver(host);
        std::lock_guard guard(state->lock);
        state->answer = std::move(answer);
        if (state->onAnswer) {
            state->onAnswer();
        }
    });
}

HostLookup::~HostLookup() {
    bool answered = false;
    {
        std::lock_guard guard(state_->lock);
        state_->onAnswer = nullptr;
        answered = state_->answer.has_value();
    }
    if (answered) {
        thread_.join();
    } else {
        AbandonedLookups::GetShared().Keep(std::move(thread_), std::move(state_));
    }
}

std::optional<HostResolution> HostLookup::GetAnswer() const {
    std::lock_guard guard(state_->lock);
    return state_->answer;
}

size_t JoinAbandonedHostLookups() {
    return AbandonedLookups::GetShared().JoinAll();
}

} // namespace quillan
