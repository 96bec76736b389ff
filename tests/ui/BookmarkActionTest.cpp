/*
 * Checks BookmarkAction against a loopback HTTP server set up as the deployment's bookmark host. A
 * post runs in the background, sends the link form-encoded and reports success or failure to the
 * finished handler without telling the user. With no bookmarking service configured, Post refuses
 * at once and shows the locale's disabled-feature message.
 */
#include "ui/BookmarkAction.h"

#include "ServiceDialogTestSupport.h"
#include "config/DeploymentSettings.h"
#include "config/Locale.h"
#include "net/FormPostRequest.h"
#include "share/Bookmark.h"
#include "support/LoopbackServer.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <optional>

namespace quillan::test {
namespace {

class BookmarkActionTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadLocale(TestDataPath("../../data/Locale.xml")));
        action_.SetMessagePresenter(told_.Presenter());
        action_.SetFinishedHandler([this](bool posted) { posted_ = posted; });
    }
    void TearDown() override {
        // Cancels any request still running and restores default deployment settings, so the next
        // test does not post to a closed server.
        GetBookmarkRequest().Cancel();
        DeploymentSettings::SetCurrent(DeploymentSettings());
    }

    void UseBookmarkHost(const LoopbackServer& server) {
        DeploymentSettings settings;
        // Points the bookmark host at the loopback server's port on 127.0.0.1.
        settings.SetBookmarkHost("127.0.0.1:" + std::to_string(server.GetPort()));
        DeploymentSettings::SetCurrent(settings);
    }

    BookmarkAction action_{nullptr};
    ToldMessages told_;
    std::optional<bool> posted_;
};

TEST_F(BookmarkActionTest, TheLinkIsPostedInTheBackgroundAndItsEndHeard) {
    const struct {
        const char* name;
        int status;
        bool posted;
    } cases[] = {{"taken", 200, true}, {"refused", 500, false}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        LoopbackServer service;
        service.Serve("/slashdot-it.pl", {testCase.status, "answer", "text/html", {}});
        UseBookmarkHost(service);
        posted_.reset();
        ASSERT_TRUE(action_.Post(u"http://example.org/story?id=1"));
        EXPECT_TRUE(action_.IsPosting());
        ASSERT_TRUE(ServeEventsUntil([&] { return posted_.has_value(); }));
        EXPECT_EQ(*posted_, testCase.posted);
        EXPECT_FALSE(action_.IsPosting());
        const std::vector<ReceivedRequest> requests = service.GetRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "POST");
        // The link is percent-encoded: ':' as %3A, '/' as %2F, '?' as %3F and '=' as %3D.
        EXPECT_EQ(requests[0].body, "op=basic&url=http%3A%2F%2Fexample.org%2Fstory%3Fid%3D1");
        // A post fails or succeeds quietly.
        EXPECT_TRUE(told_.texts.empty());
    }
}

TEST_F(BookmarkActionTest, WithoutABookmarkingServiceTheUserIsToldAndNothingIsSent) {
    DeploymentSettings::SetCurrent(DeploymentSettings());
    EXPECT_FALSE(action_.Post(u"http://example.org/story"));
    EXPECT_FALSE(action_.IsPosting());
    // The expected text is looked up from the same locale, so the test follows the message table
    // rather than a fixed string.
    const unsigned number = DeploymentSettings::GetDisabledMessageNumber(DeploymentFeature::kBookmarks);
    EXPECT_EQ(told_.texts,
              std::vector<std::string>{
                  QString::fromStdU16String(GetLocaleText(number, kGeneralDisplay, kLocaleMessages))
                      .toStdString()});
    EXPECT_FALSE(told_.texts[0].empty());
    EXPECT_FALSE(posted_.has_value());
}

} // namespace
} // namespace quillan::test
