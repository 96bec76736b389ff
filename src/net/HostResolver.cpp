/*
 * Answers host-name lookups. Names under localhost or invalid are settled from the name alone.
 * Every other name goes to getaddrinfo, whose entries are written as numeric text with
 * getnameinfo. Failures carry the resolver's own error text as the reason.
 */
#include "net/HostResolver.h"

#include "platform/LetterCase.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <netdb.h>
#include <sys/socket.h>

namespace quillan {

namespace {

enum class SpecialName { None, Loopback, Invalid };

// Whether `name` is `domain` or a name under it, without regard to case.
bool IsInDomain(std::string_view name, std::string_view domain) {
    if (name.size() == domain.size()) {
        return EqualsIgnoringAsciiCase(name, domain);
    }
    // A longer name needs a dot just before the domain: "a.localhost" matches, but "mylocalhost"
    // has 'y' there and does not.
    return name.size() > domain.size() && name[name.size() - domain.size() - 1] == '.' &&
           EqualsIgnoringAsciiCase(name.substr(name.size() - domain.size()), domain);
}

SpecialName FindSpecialName(std::string_view host) {
    // A fully qualified name may end in the root's dot.
    if (host.ends_with('.')) {
        // Only one dot is removed, so "localhost." matches and "localhost.." does not.
        host.remove_suffix(1);
    }
    if (IsInDomain(host, "localhost")) {
        return SpecialName::Loopback;
    }
    if (IsInDomain(host, "invalid")) {
        return SpecialName::Invalid;
    }
    return SpecialName::None;
}

// The resolver's error text with a lower-case first letter, as the engine's reasons are written.
std::string DescribeLookupError(int code, int systemError) {
    // For EAI_SYSTEM the detail lies in errno, which is passed in as systemError; other codes have
    // their own text.
    std::string reason = code == EAI_SYSTEM ? std::strerror(systemError) : gai_strerror(code);
    if (!reason.empty()) {
        reason.front() = ToLowerAscii(reason.front());
    }
    return reason;
}

HostResolution Failure(int code, int systemError = 0) {
    return HostResolution{.found = false, .addresses = {}, .reason = DescribeLookupError(code, systemError)};
}

struct AddressListDeleter {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

} // namespace

HostResolution ResolveHost(const std::string& host) {
    switch (FindSpecialName(host)) {
    case SpecialName::Loopback:
        return HostResolution{.found = true, .addresses = {"127.0.0.1", "::1"}, .reason = {}};
    case SpecialName::Invalid:
        return Failure(EAI_NONAME);
    case SpecialName::None:
        break;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // SOCK_STREAM keeps getaddrinfo from listing each address once per socket type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* first = nullptr;
    const int code = getaddrinfo(host.c_str(), nullptr, &hints, &first);
    if (code != 0) {
        // errno is read right after the call, before other calls can change it.
        return Failure(code, errno);
    }
    const std::unique_ptr<addrinfo, AddressListDeleter> list(first);
    HostResolution resolution{.found = true, .addresses = {}, .reason = {}};
    for (const addrinfo* entry = list.get(); entry != nullptr; entry = entry->ai_next) {
        char text[NI_MAXHOST] = {};
        // Entries that cannot be written as numeric text, or that repeat one already listed, are
        // skipped. The order of first appearance is kept, and a success may end with no address at
        // all.
        if (getnameinfo(entry->ai_addr, entry->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) ==
                0 &&
            std::find(resolution.addresses.begin(), resolution.addresses.end(), text) ==
                resolution.addresses.end()) {
            resolution.addresses.emplace_back(text);
        }
    }
    return resolution;
}

} // namespace quillan
