/*
 * Runs the `refresh` command against a local HTTP server that serves, fails, stalls or answers
 * feeds conditionally. Each test sets server paths, adds channels pointing at them, saves the
 * store, runs `refresh`, and then checks the summary, standard error, the unread counts from `list
 * --json`, and which requests the server received. Rss builds the feed bodies, and Unread finds a
 * channel's count by walking the whole JSON tree. Other cases cover argument errors, another
 * holder of the instance lock, and a SIGINT in mid-run.
 */
#include "cli/ChannelHome.h"
#include "platform/InstanceLock.h"
#include "support/LoopbackServer.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace quillan::cli::test {
namespace {

using quillan::test::LoopbackServer;

// An RSS document whose items are named by the titles, each with a link of its own.
std::string Rss(const std::vector<std::string>& titles) {
    // Titles go into the XML unescaped and also form each link, so callers pass plain words. Every
    // item carries the same pubDate.
    std::string xml = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Feed</title>";
    for (const std::string& title : titles) {
        xml += "<item><title>" + title + "</title><link>http://example.com/" + title +
               "</link><pubDate>Wed, 12 Jun 2024 10:00:00 GMT</pubDate></item>";
    }
    return xml + "</channel></rss>";
}

class RefreshCommandTest : public ChannelHomeTest {
protected:
    // The unread count `list --json` shows for the channel with that title.
    int64_t Unread(const std::string& title) {
        // Stays -1 when no node has that title; when several do, the last one visited wins.
        int64_t unread = -1;
        FindChannelIn(List(), title, unread);
        return unread;
    }

    static void FindChannelIn(const nlohmann::json& node, const std::string& title, int64_t& unread) {
        // value gives an empty string when there is no title, and requiring `unread` limits the
        // match to nodes that carry a count.
        if (node.is_object() && node.value("title", "") == title && node.contains("unread")) {
            unread = node["unread"].get<int64_t>();
        }
        if (node.is_object() || node.is_array()) {
            // Iterating a JSON object visits its values, so this recursion reaches nested children
            // arrays.
            for (const auto& child : node) {
                FindChannelIn(child, title, unread);
            }
        }
    }

    LoopbackServer server_;
};

// Off's final 0 argument leaves it switched off, so only three channels are refreshed. Broken's
// 500 answer makes the status a failure, and the 5 unread stories are Alpha's 2 plus Beta's 3.
TEST_F(RefreshCommandTest, FetchesEverySwitchedOnChannelAndNamesTheFailures) {
    server_.ServeBytes("/a.xml", Rss({"a1", "a2"}), "application/rss+xml");
    server_.ServeBytes("/b.xml", Rss({"b1", "b2", "b3"}), "application/rss+xml");
    server_.Serve("/broken.xml", {500, "", "text/plain", {}});
    AddChannel(News(), u"Alpha", ToUtf16(server_.Url("/a.xml")), 0, 0);
    AddChannel(News(), u"Beta", ToUtf16(server_.Url("/b.xml")), 0, 0);
    AddChannel(News(), u"Broken", ToUtf16(server_.Url("/broken.xml")), 0, 0);
    AddChannel(News(), u"Off", ToUtf16(server_.Url("/off.xml")), 0, 0, 0);
    SaveStore();

    const CliRun run = Run({"refresh"});
    EXPECT_EQ(run.status, kExitFailure) << run.err;
    EXPECT_EQ(run.out, "Refreshed 3 channels: 2 fetched, 1 failed; 5 unread stories.\n");
    EXPECT_NE(run.err.find("failed to refresh Broken"), std::string::npos) << run.err;
    // Standard error must also mention Alpha with its number, not only the failed channel.
    EXPECT_EQ(run.err.find("Alpha (#") != std::string::npos, true);
    EXPECT_EQ(Unread("Alpha"), 2);
    EXPECT_EQ(Unread("Beta"), 3);
    for (const auto& request : server_.GetRequests()) {
        EXPECT_NE(request.path, "/off.xml");
    }

    // Named channels only; all of them fetched.
    const CliRun named = Run({"refresh", "Alpha", "Beta", "Alpha"});
    EXPECT_EQ(named.status, kExitOk) << named.err;
    EXPECT_EQ(named.out.rfind("Refreshed 2 channels: 2 fetched, 0 failed;", 0), 0u) << named.out;
}

// The feed is served with an ETag and a Last-Modified value. The first refresh loads three
// stories, which are then all marked read.
TEST_F(RefreshCommandTest, ReadMarksFollowTheirStoriesAndAnUnchangedFeedKeepsThem) {
    server_.ServeWithValidators("/feed.xml", Rss({"one", "two", "three"}), "\"v1\"",
                                "Wed, 12 Jun 2024 10:00:00 GMT");
    AddChannel(News(), u"Feed", ToUtf16(server_.Url("/feed.xml")), 0, 0);
    SaveStore();
    const CliRun cold = Run({"refresh"});
    ASSERT_EQ(cold.status, kExitOk) << cold.err;
    ASSERT_EQ(Run({"mark-read", "Feed", "--all"}).status, kExitOk);
    ASSERT_EQ(Unread("Feed"), 0);

    // Answered 304: nothing changes.
    const CliRun warm = Run({"refresh"});
    EXPECT_EQ(warm.status, kExitOk) << warm.err;
    EXPECT_EQ(Unread("Feed"), 0);

    // Two new stories on top, one story gone: only the new ones are unread.
    server_.ServeWithValidators("/feed.xml", Rss({"four", "five", "one", "three"}), "\"v2\"",
                                "Wed, 12 Jun 2024 11:00:00 GMT");
    ASSERT_EQ(Run({"refresh"}).status, kExitOk);
    EXPECT_EQ(Unread("Feed"), 2);
}

TEST_F(RefreshCommandTest, BadArgumentsAndAHeldLockAreRefused) {
    AddChannel(News(), u"Feed", ToUtf16(server_.Url("/feed.xml")), 0, 0);
    AddChannel(News(), u"Off", ToUtf16(server_.Url("/off.xml")), 0, 0, 0);
    SaveStore();
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* error;
    };
    // An unknown name, a switched-off channel and `--all` are usage errors; each is matched by a
    // part of its message.
    const Case cases[] = {
        {{"refresh", "Nothing"}, kExitUsage, "Nothing"},
        {{"refresh", "Off"}, kExitUsage, "switched off"},
        {{"refresh", "--all"}, kExitUsage, "usage"},
    };
    for (const Case& test : cases) {
        const CliRun run = Run(test.arguments);
        EXPECT_EQ(run.status, test.status) << test.arguments[1];
        EXPECT_NE(run.err.find(test.error), std::string::npos) << run.err;
    }

    InstanceLock gui;
    // Holding the home's instance lock here stands for another running instance until the end of
    // the test. `refresh` must then give up with busy before it sends any request.
    ASSERT_EQ(gui.TryAcquire(home_.Path()), InstanceLockStatus::kAcquired);
    const CliRun refused = Run({"refresh"});
    EXPECT_EQ(refused.status, kExitBusy);
    EXPECT_TRUE(server_.GetRequests().empty());
}

TEST_F(RefreshCommandTest, AnInterruptStopsTheWorkersAndSavesWhatArrived) {
    server_.ServeBytes("/a.xml", Rss({"a1", "a2"}), "application/rss+xml");
    server_.NeverAnswer("/stalled.xml");
    AddChannel(News(), u"Alpha", ToUtf16(server_.Url("/a.xml")), 0, 0);
    AddChannel(News(), u"Stalled", ToUtf16(server_.Url("/stalled.xml")), 0, 0);
    SaveStore();

    // The interrupt comes once the fast channel's feed is stored and the other one hangs.
    std::thread interrupter([this] {
        const auto stored = [this] {
            std::error_code error;
            // The error_code overload gives an empty loop instead of throwing while the Content
            // directory does not yet exist.
            for (const auto& entry : std::filesystem::directory_iterator(home_.Path() + "Content", error)) {
                if (std::filesystem::exists(entry.path() / "feed.state")) {
                    return true;
                }
            }
            return false;
        };
        const bool stalled = server_.WaitForRequest("/stalled.xml").has_value();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!stored() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (stalled) {
            // The signal goes to this test process, inside which the refresh run is in progress.
            kill(getpid(), SIGINT);
        }
    });
    const CliRun run = Run({"refresh"});
    interrupter.join();
    EXPECT_EQ(run.status, kExitInterrupted) << run.err;
    EXPECT_NE(run.err.find("interrupted"), std::string::npos) << run.err;
    // Alpha's feed, saved before the interrupt, survives with its 2 unread stories.
    EXPECT_EQ(Unread("Alpha"), 2);
}

} // namespace
} // namespace quillan::cli::test
