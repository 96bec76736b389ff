/*
 * Tests PostBookmark, which sends a link as a form to the bookmark host taken from the deployment
 * settings, over the one shared request that GetBookmarkRequest returns. A loopback server plays
 * the host. Teardown cancels the shared request and resets the settings so that nothing carries
 * into the next test.
 */
#include "share/Bookmark.h"

#include "config/DeploymentSettings.h"
#include "net/FormPostRequest.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

using namespace std::chrono_literals;

// Points the current deployment settings at the loopback server's port.
void UseBookmarkHost(const test::LoopbackServer& server) {
    DeploymentSettings settings;
    settings.SetBookmarkHost("127.0.0.1:" + std::to_string(server.GetPort()));
    DeploymentSettings::SetCurrent(settings);
}

class BookmarkTest : public testing::Test {
protected:
    void TearDown() override {
        GetBookmarkRequest().Cancel();
        DeploymentSettings::SetCurrent(DeploymentSettings());
    }
};

TEST_F(BookmarkTest, PostsTheLinkAsAFormToTheServicesScript) {
    test::LoopbackServer service;
    service.ServeBytes("/slashdot-it.pl", "thanks", "text/html");
    UseBookmarkHost(service);
    ASSERT_TRUE(PostBookmark(u"http://example.org/story?id=1 &x=\u00E9"));
    // Waiting must end with the request no longer running, well before the limit.
    EXPECT_FALSE(GetBookmarkRequest().WaitWhileRunning(30s));
    const std::vector<test::ReceivedRequest> requests = service.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    const test::ReceivedRequest& request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/slashdot-it.pl");
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
    // The link is form-encoded: the space becomes '+', '&' and other reserved characters are
    // percent-escaped, and the non-ASCII letter goes as its UTF-8 bytes.
    EXPECT_EQ(request.body, "op=basic&url=http%3A%2F%2Fexample.org%2Fstory%3Fid%3D1+%26x%3D%C3%A9");
    EXPECT_TRUE(GetBookmarkRequest().Succeeded());
}

TEST_F(BookmarkTest, ASecondPostAbandonsTheFirstOnTheSharedRequest) {
    test::LoopbackServer stalled;
    stalled.NeverAnswer("/slashdot-it.pl");
    UseBookmarkHost(stalled);
    ASSERT_TRUE(PostBookmark(u"http://example.org/first"));
    ASSERT_TRUE(stalled.WaitForRequest("/slashdot-it.pl"));
    ASSERT_TRUE(GetBookmarkRequest().IsRunning());

    test::LoopbackServer answering;
    answering.ServeBytes("/slashdot-it.pl", "thanks", "text/html");
    UseBookmarkHost(answering);
    // The first post never gets an answer; the second takes over the shared request and completes
    // against the other server, which sees only its own link.
    ASSERT_TRUE(PostBookmark(u"http://example.org/second"));
    EXPECT_FALSE(GetBookmarkRequest().WaitWhileRunning(30s));
    EXPECT_TRUE(GetBookmarkRequest().Succeeded());
    ASSERT_EQ(answering.GetRequests().size(), 1u);
    EXPECT_EQ(answering.GetRequests()[0].body, "op=basic&url=http%3A%2F%2Fexample.org%2Fsecond");
}

TEST_F(BookmarkTest, WithoutAHostNothingIsPosted) {
    DeploymentSettings::SetCurrent(DeploymentSettings());
    // With no host configured PostBookmark refuses at once and starts no request.
    EXPECT_FALSE(PostBookmark(u"http://example.org/story"));
    EXPECT_FALSE(GetBookmarkRequest().IsRunning());
}

} // namespace
} // namespace quillan
