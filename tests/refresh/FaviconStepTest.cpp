/*
 * Tests for the favicon step. MakeFaviconUrl turns a feed address into a plain-http /favicon.ico
 * address on the same host, and RunFaviconStep fetches that into a file under a temporary
 * directory from a loopback server. The fixture counts requests per path to show when a second run
 * goes back to the network.
 */
#include "refresh/FaviconStep.h"

#include "platform/Files.h"
#include "platform/Utf.h"
#include "refresh/RequestWait.h"
#include "support/LoopbackServer.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace quillan::test {
namespace {

TEST(FaviconUrlTest, PlainHttpToTheFeedsHost) {
    struct Case {
        const char16_t* feed;
        std::optional<std::u16string> icon;
    };
    // HTTPS becomes HTTP, user info and port are dropped, the host's case and IPv6 brackets are
    // kept, and a missing path still works; other schemes and relative addresses give nullopt.
    const Case cases[] = {
        {u"https://user@News.Example.com:8443/a/feed.xml?x=1", u"http://News.Example.com/favicon.ico"},
        {u"http://[::1]:8080/feed", u"http://[::1]/favicon.ico"},
        {u"http://example.com", u"http://example.com/favicon.ico"},
        {u"ftp://example.com/feed", std::nullopt},
        {u"feed.xml", std::nullopt},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(MakeFaviconUrl(test.feed), test.icon) << ToUtf8(test.feed);
    }
}

class FaviconStepTest : public ::testing::Test {
protected:
    bool Run(const std::string& path) {
        // Each run uses a 60 second limit and the fixture's wait_, whose callback always answers
        // false.
        return RunFaviconStep(iconPath_, ToUtf16(server_.Url(path)), wait_, std::chrono::seconds(60));
    }
    size_t CountRequests(const std::string& path) const {
        size_t count = 0;
        for (const ReceivedRequest& request : server_.GetRequests()) {
            count += request.path == path ? 1 : 0;
        }
        return count;
    }

    TemporaryDirectory directory_;
    const std::string iconPath_ = directory_.Path() + "fav.ico";
    LoopbackServer server_;
    RequestWait wait_{[] { return false; }, std::chrono::milliseconds(50)};
};

TEST_F(FaviconStepTest, AnIconIsFetchedOncePerChannel) {
    server_.ServeBytes("/favicon.ico", "icon bytes", "image/x-icon");
    EXPECT_TRUE(Run("/favicon.ico"));
    // The second run finds the icon file present and makes no request.
    EXPECT_TRUE(Run("/favicon.ico"));
    EXPECT_EQ(ReadWholeFile(iconPath_), "icon bytes");
    EXPECT_EQ(CountRequests("/favicon.ico"), 1u);
}

TEST_F(FaviconStepTest, ASiteWithoutAnIconIsNotAskedAgain) {
    // The server serves nothing at this path; the step still succeeds, and what it leaves reads
    // empty, which is enough to stop the second run from asking again.
    EXPECT_TRUE(Run("/missing.ico"));
    EXPECT_TRUE(Run("/missing.ico"));
    EXPECT_EQ(ReadWholeFile(iconPath_), "");
    EXPECT_EQ(CountRequests("/missing.ico"), 1u);
}

TEST_F(FaviconStepTest, AnUnreachableSiteIsAskedAgainNextTime) {
    const std::u16string unreachable = u"http://127.0.0.1:1/favicon.ico";
    // Nothing listens on port 1 on loopback, so the connection fails; the step still returns true
    // but writes no file, so a later run will try again.
    EXPECT_TRUE(RunFaviconStep(iconPath_, unreachable, wait_, std::chrono::seconds(60)));
    EXPECT_FALSE(PathExists(iconPath_));
}

} // namespace
} // namespace quillan::test
