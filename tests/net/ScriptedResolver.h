#pragma once

#include "net/HostLookup.h"
#include "platform/Event.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quillan {

// A resolver for tests whose lookups wait until the test gives the answer, standing in for a
// system resolver that hangs. A lookup still waiting after a long limit notes that it waited in
// vain: that happens only when something waited for it that should not have.
class ScriptedResolver {
public:
    ScriptedResolver() = default;
    // Lets any lookup still waiting return, so that no thread outlives the test waiting for it.
    ~ScriptedResolver() { shared_->answerGiven.Set(); }
    ScriptedResolver(const ScriptedResolver&) = delete;
    ScriptedResolver& operator=(const ScriptedResolver&) = delete;

    // The resolver to hand to a DataConnection or HostLookup; it may outlive this object.
    HostLookup::Resolver GetResolver() const {
        return [shared = shared_](const std::string& host) {
            {
                std::lock_guard guard(shared->lock);
                shared->hosts.push_back(host);
            }
            if (!shared->answerGiven.Wait(std::chrono::minutes(1))) {
                shared->waitedInVain = true;
            }
            std::lock_guard guard(shared->lock);
            return shared->answer;
        };
    }

    // Answers every lookup, those waiting and those to come.
    void Answer(HostResolution answer) {
        {
            std::lock_guard guard(shared_->lock);
            shared_->answer = std::move(answer);
        }
        shared_->answerGiven.Set();
    }

    std::vector<std::string> GetHosts() const {
        std::lock_guard guard(shared_->lock);
        return shared_->hosts;
    }
    bool WaitedInVain() const { return shared_->waitedInVain; }

private:
    struct Shared {
        Event answerGiven{Event::Mode::ManualReset};
        std::mutex lock;
        HostResolution answer;
        std::vector<std::string> hosts;
        std::atomic<bool> waitedInVain = false;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

} // namespace quillan
