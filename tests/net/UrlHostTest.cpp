#include "net/UrlHost.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

struct UrlHostCase {
    const char* url;
    std::optional<std::string> host;
};

// Names each case by its URL in the test's name and in failure messages.
void PrintTo(const UrlHostCase& urlCase, std::ostream* out) {
    *out << '"' << urlCase.url << '"';
}

class UrlHostTest : public ::testing::TestWithParam<UrlHostCase> {};

TEST_P(UrlHostTest, FindsTheHostOfHttpAndHttpsUrlsOnly) {
    EXPECT_EQ(FindUrlHost(GetParam().url), GetParam().host);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, UrlHostTest,
    ::testing::Values(
        UrlHostCase{"http://example.com/feed.xml", "example.com"},
        UrlHostCase{"HTTPS://Feeds.Example.com:8443/a/b?c=d#e", "Feeds.Example.com"},
        UrlHostCase{"http://example.com", "example.com"},
        UrlHostCase{"http://example.com?feed=rss2", "example.com"},
        UrlHostCase{"http://example.com#top", "example.com"},
        UrlHostCase{"http://user:secret@feeds.example.org/rss", "feeds.example.org"},
        UrlHostCase{"http://a@b@feeds.example.org/rss", "feeds.example.org"},
        UrlHostCase{"http://127.0.0.1:8080/feed.xml", "127.0.0.1"},
        UrlHostCase{"http://[::1]:8080/feed.xml", "::1"}, UrlHostCase{"http://[::1]/", "::1"},
        // No host.
        UrlHostCase{"http:///feed.xml", std::nullopt}, UrlHostCase{"http://", std::nullopt},
        UrlHostCase{"http://:8080/feed.xml", std::nullopt},
        UrlHostCase{"http://user@/feed.xml", std::nullopt}, UrlHostCase{"http://[]/feed.xml", std::nullopt},
        UrlHostCase{"http://[::1/feed.xml", std::nullopt}, UrlHostCase{"feed.xml", std::nullopt},
        UrlHostCase{"", std::nullopt}, UrlHostCase{"example.com/feed.xml", std::nullopt},
        // Schemes that are never fetched.
        UrlHostCase{"ftp://example.com/feed.xml", std::nullopt},
        UrlHostCase{"file:///etc/passwd", std::nullopt}, UrlHostCase{"httpx://example.com/", std::nullopt}));

} // namespace
} // namespace quillan
