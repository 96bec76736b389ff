/*
 * Runs every way an exchange can fail through three tests: a recording request, a download over an
 * existing file, and a download to a file that does not exist. Each FailureCase's prepare sets up
 * the fixture's fresh LoopbackServer and returns the URL to fetch. The headersArrive flag chooses
 * which callback counts the first test expects. Failures() is handed to INSTANTIATE_TEST_SUITE_P,
 * so each case runs all three tests.
 */
#include "net/FileDownloadRequest.h"
#include "net/HttpTestSupport.h"
#include "platform/Files.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace quillan::test {
namespace {

// One way for an exchange to fail: how the server is set up, and the URL to ask for.
struct FailureCase {
    // Used as the gtest test name, so it must be unique among the cases and contain only letters,
    // digits and underscores.
    std::string name;
    // Called once per test, before the request starts, with that test's own server.
    std::function<std::string(LoopbackServer&)> prepare;
    // Whether a 2xx answer's headers arrive before the failure.
    bool headersArrive = false;
};

// Names the case in test listings.
void PrintTo(const FailureCase& failure, std::ostream* stream) {
    *stream << failure.name;
}

// Serves both as the old file's contents and as the body of the 500 answer, so a download that
// kept a server error's body would look just like the old file.
const std::string kPreviousFeed = "<rss><channel><title>the previous download</title></channel></rss>";

// Cases without headersArrive expect the failure to be reported at OnResponse. Cases with it
// expect a 2xx answer that is accepted and then ends badly.
std::vector<FailureCase> Failures() {
    return {
        {"UrlWithoutScheme", [](LoopbackServer&) { return std::string("news.example/feed.xml"); }},
        {"MalformedUrl", [](LoopbackServer&) { return std::string("http://[::1/feed.xml"); }},
        {"UrlWithSpaceInHost", [](LoopbackServer&) { return std::string("http://news example/feed.xml"); }},
        {"UrlWithLineBreak",
         [](LoopbackServer& server) { return server.Url("/feed.xml") + "\r\nX-Injected: yes"; }},
        {"EmptyUrl", [](LoopbackServer&) { return std::string(); }},
        {"UnknownHost", [](LoopbackServer&) { return std::string("http://quillan-test.invalid/feed.xml"); }},
        {"RefusedPort", [](LoopbackServer&) { return RefusedPortUrl(); }},
        {"FileScheme", [](LoopbackServer&) { return "file://" + TestDataPath("feeds/rss-stories.xml"); }},
        {"FtpScheme",
         [](LoopbackServer& server) {
             // The port belongs to the running HTTP server, so only the ftp scheme can make this
             // fail.
             return "ftp://127.0.0.1:" + std::to_string(server.GetPort()) + "/feed.xml";
         }},
        {"GopherScheme",
         [](LoopbackServer& server) {
             // Same port as the FTP case: only the gopher scheme can make this fail.
             return "gopher://127.0.0.1:" + std::to_string(server.GetPort()) + "/1";
         }},
        {"NotFoundPage",
         [](LoopbackServer& server) {
             server.Serve("/feed.xml", {404, "<html><body>Not here</body></html>", "text/html", {}});
             return server.Url("/feed.xml");
         }},
        {"ServerError",
         [](LoopbackServer& server) {
             // The body is a valid feed, so only the status can make this fail.
             server.Serve("/feed.xml", {500, kPreviousFeed, "application/rss+xml", {}});
             return server.Url("/feed.xml");
         }},
        {"NeverAnswersHeaders",
         [](LoopbackServer& server) {
             server.NeverAnswer("/feed.xml");
             return server.Url("/feed.xml");
         }},
        {"HeadersThenSilence",
         [](LoopbackServer& server) {
             // Sends headers for a longer body than the empty one it sends. With ShortStallOptions
             // the 300 ms stall limit ends the exchange.
             server.ServeBrokenOff("/feed.xml", "", 5000, BreakOff::Stall);
             return server.Url("/feed.xml");
         },
         true},
        {"HeadersThenClosed",
         [](LoopbackServer& server) {
             // Like the stall case, but the server closes the connection early, so the body is cut
             // short rather than timed out.
             server.ServeBrokenOff("/feed.xml", "", 5000, BreakOff::Close);
             return server.Url("/feed.xml");
         },
         true},
        {"BodyStallsMidway",
         [](LoopbackServer& server) {
             // 40000 of the 100000 announced bytes are sent before the stall, so some data calls
             // happen before the failure.
             server.ServeBrokenOff("/feed.xml", std::string(40000, 'x'), 100000, BreakOff::Stall);
             return server.Url("/feed.xml");
         },
         true},
        {"BodyCutMidway",
         [](LoopbackServer& server) {
             server.ServeBrokenOff("/feed.xml", std::string(40000, 'x'), 100000, BreakOff::Close);
             return server.Url("/feed.xml");
         },
         true},
        {"ThreeGigabytesAnnouncedNeverSent",
         [](LoopbackServer& server) {
             // 3'000'000'000 exceeds a signed 32-bit range, so the announced length needs a 64-bit
             // count.
             server.ServeBrokenOff("/feed.xml", "", 3'000'000'000ull, BreakOff::Stall);
             return server.Url("/feed.xml");
         },
         true},
        {"RedirectLoop",
         [](LoopbackServer& server) {
             // Together with the next line this makes a two-step loop, /feed.xml to /again.xml and
             // back, once with the default code and once with 301.
             server.Redirect("/feed.xml", "/again.xml");
             server.Redirect("/again.xml", "/feed.xml", 301);
             return server.Url("/feed.xml");
         }},
        {"RedirectToLocalFile",
         [](LoopbackServer& server) {
             // The redirect names a local file that exists, so only refusing the file scheme on a
             // redirect makes this fail.
             server.Redirect("/feed.xml", "file://" + TestDataPath("feeds/rss-stories.xml"));
             return server.Url("/feed.xml");
         }},
        {"RedirectToFtp",
         [](LoopbackServer& server) {
             server.Redirect("/feed.xml",
                             "ftp://127.0.0.1:" + std::to_string(server.GetPort()) + "/feed.xml");
             return server.Url("/feed.xml");
         }},
    };
}

// Lists entry names only, without recursing. Order is not defined, which is fine because the
// callers compare to an empty list or a single name.
std::vector<std::string> ListDirectory(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// gtest builds a new fixture for each case and test, so no server routes or files carry over.
class HttpFailureTest : public testing::TestWithParam<FailureCase> {
protected:
    LoopbackServer server_;
    TemporaryDirectory directory_;
};

TEST_P(HttpFailureTest, EndsAsAFailureWithNoDataAndNoCallbackAfterTheFailure) {
    const std::string url = GetParam().prepare(server_);
    RecordingRequest request;
    request.SetOptions(ShortStallOptions());
    // Fetch must return true even for an empty or malformed URL. Every failure is reported later,
    // through the callbacks and Succeeded.
    ASSERT_TRUE(request.Fetch(url));
    ASSERT_TRUE(WaitUntilDone(request));

    EXPECT_FALSE(request.Succeeded());
    EXPECT_FALSE(request.NotModified());
    // A response counts as held only when 2xx headers arrived.
    EXPECT_EQ(request.HasResponse(), GetParam().headersArrive);
    if (GetParam().headersArrive) {
        EXPECT_EQ(request.acceptedAnswers, 1);
        EXPECT_EQ(request.refusedAnswers, 0);
        EXPECT_EQ(request.finishedBadly, 1);
    } else {
        EXPECT_EQ(request.acceptedAnswers, 0);
        EXPECT_EQ(request.refusedAnswers, 1);
        EXPECT_EQ(request.dataCalls, 0);
        EXPECT_EQ(request.finishedBadly, 0);
        // With no accepted answer, no bytes may be kept, not even an error page's body.
        EXPECT_EQ(request.GetResponse(), "");
    }
    EXPECT_EQ(request.finishedWell, 0);
    // If the URL's CR LF were sent on the wire, the server would record an X-Injected header.
    for (const ReceivedRequest& received : server_.GetRequests()) {
        EXPECT_EQ(received.Header("X-Injected"), "");
    }
}

TEST_P(HttpFailureTest, LeavesThePreviousFileAsItWasAndNoTemporaryFile) {
    const std::string target = directory_.Path() + "feed.xml";
    // The old file exists before the fetch, so the test can show it is neither replaced nor
    // truncated.
    ASSERT_TRUE(WriteFileAtomically(target, kPreviousFeed));
    const std::string url = GetParam().prepare(server_);
    FileDownloadRequest request;
    request.SetOptions(ShortStallOptions());
    ASSERT_TRUE(request.FetchToFile(Wide(url), {}, target));
    ASSERT_TRUE(WaitUntilDone(request));

    EXPECT_FALSE(request.Succeeded());
    EXPECT_EQ(ReadWholeFile(target), kPreviousFeed);
    // Exactly one entry: any partial or temporary download file left beside the target would show
    // up here.
    EXPECT_EQ(ListDirectory(directory_.Path()), std::vector<std::string>{"feed.xml"});
}

TEST_P(HttpFailureTest, CreatesNoFileWhereThereWasNone) {
    // No file exists at this name beforehand, so a failed download must not create one, not even
    // an empty file.
    const std::string target = directory_.Path() + "fav.ico";
    const std::string url = GetParam().prepare(server_);
    FileDownloadRequest request;
    request.SetOptions(ShortStallOptions());
    ASSERT_TRUE(request.FetchToFile(Wide(url), {}, target));
    ASSERT_TRUE(WaitUntilDone(request));

    EXPECT_FALSE(request.Succeeded());
    EXPECT_TRUE(ListDirectory(directory_.Path()).empty());
}

// The lambda names each instance after FailureCase::name instead of a numeric index.
INSTANTIATE_TEST_SUITE_P(EveryWayToFail, HttpFailureTest, testing::ValuesIn(Failures()),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

} // namespace
} // namespace quillan::test
