#include "net/UrlHost.h"

#include "platform/LetterCase.h"

#include <array>

namespace quillan {

namespace {

// The URL after "http://" or "https://"; nothing for any other scheme.
std::optional<std::string_view> SkipScheme(std::string_view url) {
    constexpr std::array<std::string_view, 2> kPrefixes{"http://", "https://"};
    for (const std::string_view prefix : kPrefixes) {
        if (url.size() >= prefix.size() && EqualsIgnoringAsciiCase(url.substr(0, prefix.size()), prefix)) {
            return url.substr(prefix.size());
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> FindUrlHost(std::string_view url) {
    const std::optional<std::string_view> rest = SkipScheme(url);
    if (!rest) {
        return std::nullopt;
    }
    std::string_view authority = rest->substr(0, rest->find_first_of("/?#"));
    // rfind drops everything up to the last '@', so an '@' inside the user information cannot
    // leave part of it in the host.
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    std::string_view host;
    if (authority.starts_with('[')) {
        // For "[::1]:8080", close is 4 and substr(1, 3) gives "::1". An unclosed bracket gives no
        // host.
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        host = authority.substr(1, close - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    if (host.empty()) {
        return std::nullopt;
    }
    return std::string(host);
}

} // namespace quillan
