#pragma once

#include "net/HostResolver.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace quillan {

struct HostLookupState;

// Looks up one host name on a thread of its own, so that the thread waiting for the answer can
// stop waiting: the system's resolver cannot be interrupted and may take as long as its own time
// limits allow. A lookup that is given up on before it answered is handed, thread and all, to the
// process-wide keeper of abandoned lookups, which joins it once it has answered; nothing is
// detached, and the owner never waits for the resolver.
class HostLookup {
public:
    using Resolver = std::function<HostResolution(const std::string& host)>;

    // Starts looking up `host` with `resolver`. `onAnswer` runs on the lookup thread once the
    // answer is in, unless this HostLookup is gone by then; it must not block.
    HostLookup(std::string host, Resolver resolver, std::function<void()> onAnswer);
    // Joins the lookup thread when it has answered; otherwise hands it to the keeper of abandoned
    // lookups and returns at once.
    ~HostLookup();
    HostLookup(const HostLookup&) = delete;
    HostLookup& operator=(const HostLookup&) = delete;

    // The answer, once the lookup has one.
    std::optional<HostResolution> GetAnswer() const;

private:
    std::shared_ptr<HostLookupState> state_;
    std::thread thread_;
};

// Joins every abandoned lookup, waiting for those whose resolver is still busy, and returns how many
// it joined. The keeper joins the finished ones by itself whenever another lookup is abandoned, and
// all of them when the program ends.
size_t JoinAbandonedHostLookups();

} // namespace quillan
