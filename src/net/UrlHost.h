#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillan {

// The host an http or https URL names: the text between "//" and the port, path, query or
// fragment, without the user information before an '@' and without the brackets around an IPv6
// address ("http://[::1]:8080/" names "::1"). The scheme is matched without regard to case.
// Nothing when the URL is of another scheme (only http and https are ever fetched) or names no
// host ("http:///feed.xml", "feed.xml").
std::optional<std::string> FindUrlHost(std::string_view url);

} // namespace quillan
