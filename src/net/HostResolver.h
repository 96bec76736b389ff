#pragma once

#include <string>
#include <vector>

namespace quillan {

// What looking up a host name found: its addresses in numeric form, or why there are none.
struct HostResolution {
    bool found = false;
    std::vector<std::string> addresses;
    // Why the lookup failed, for a person: lower case, without the host ("name or service not
    // known"). Empty when found.
    std::string reason;
};

// Looks up a host's addresses with the system's resolver; numeric IPv4 and IPv6 addresses answer
// for themselves. The special-use names are answered here without asking anyone, as their
// registration asks of resolver libraries: "localhost" and every name under ".localhost" are the
// loopback addresses 127.0.0.1 and ::1, and "invalid" and every name under ".invalid" do not
// exist. Blocks for as long as the system's resolver takes; it cannot be interrupted.
HostResolution ResolveHost(const std::string& host);

} // namespace quillan
