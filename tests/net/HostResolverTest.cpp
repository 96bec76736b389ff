#include "net/HostResolver.h"

#include <cctype>
#include <gtest/gtest.h>
#include <netdb.h>

namespace quillan {
namespace {

// Every name here is answered without a query leaving the machine: the special-use names by the
// resolver itself, numeric addresses by the system's resolver without asking a name server.
struct ResolveCase {
    const char* host;
    bool found;
    std::vector<std::string> addresses;
};

// Names each case by its host in the test's name and in failure messages.
void PrintTo(const ResolveCase& resolveCase, std::ostream* out) {
    *out << '"' << resolveCase.host << '"';
}

class HostResolverTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(HostResolverTest, LoopbackNamesResolveAndInvalidNamesDoNot) {
    const ResolveCase& expected = GetParam();
    const HostResolution resolution = ResolveHost(expected.host);
    EXPECT_EQ(resolution.found, expected.found);
    EXPECT_EQ(resolution.addresses, expected.addresses);
    if (expected.found) {
        EXPECT_EQ(resolution.reason, "");
    } else {
        // The system's own explanation of a name that does not exist, in lower case.
        std::string reason = gai_strerror(EAI_NONAME);
        reason.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(reason.front())));
        EXPECT_EQ(resolution.reason, reason);
    }
}

const std::vector<std::string> kLoopback{"127.0.0.1", "::1"};

INSTANTIATE_TEST_SUITE_P(
    Names, HostResolverTest,
    ::testing::Values(ResolveCase{"localhost", true, kLoopback}, ResolveCase{"LocalHost.", true, kLoopback},
                      ResolveCase{"feeds.localhost", true, kLoopback},
                      ResolveCase{"127.0.0.1", true, {"127.0.0.1"}}, ResolveCase{"::1", true, {"::1"}},
                      ResolveCase{"feeds.example.invalid", false, {}},
                      ResolveCase{"FEEDS.EXAMPLE.INVALID.", false, {}}, ResolveCase{"invalid", false, {}}));

} // namespace
} // namespace quillan
