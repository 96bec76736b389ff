/*
 * Runs the `search` command against a local search service. SetUp adds News & RSS/Tech/Slashdot to
 * the store, sets the service's three answers, and swaps in deployment settings that point at the
 * service, keeping the previous ones; TearDown puts them back. Tests check the numbered listing
 * and the request's query string, subscribing candidates into a folder, argument refusals that
 * leave the store untouched, and the one-line errors for a missing or broken service.
 */
#include "cli/ChannelHome.h"
#include "config/DeploymentSettings.h"
#include "services/FakeFeedSearchService.h"

#include <gtest/gtest.h>

namespace quillan::cli {
namespace {

using quillan::test::FakeFeedSearchService;
using test::CliRun;

// A home with News & RSS/Tech/Slashdot, and the search service on the loopback finding three feeds,
// the third of them Slashdot's.
class SearchCommandTest : public test::ChannelHomeTest {
protected:
    void SetUp() override {
        ChannelHomeTest::SetUp();
        AddChannel(AddFolder(News(), u"Tech"), u"Slashdot", u"http://rss.slashdot.org/Slashdot/slashdot", 1,
                   7);
        SaveStore();
        // Each candidate is a title, a feed URL, a description and an empty last field. The
        // escaped ampersand and the irregular whitespace let the tests see how they are printed
        // and how they are stored.
        service_.AnswerFeeds({
            {"Harbour news", "http://harbour.example/rss.xml", "Ships,\n  ferries\tand tides", ""},
            {"Bay &amp; Beyond", "https://bay.example/atom", "", ""},
            {"Slashdot", "http://rss.slashdot.org/Slashdot/slashdot", "News for nerds", ""},
        });
        // The settings are process-wide, so the old ones are kept for TearDown to restore.
        previous_ = DeploymentSettings::Current();
        DeploymentSettings::SetCurrent(service_.GetSettings());
    }
    void TearDown() override {
        // Settings are restored before the base fixture tears down its home.
        DeploymentSettings::SetCurrent(previous_);
        ChannelHomeTest::TearDown();
    }

    FakeFeedSearchService service_;
    DeploymentSettings previous_;
};

TEST_F(SearchCommandTest, PrintsTheCandidatesNumbered) {
    // The words are joined by spaces and sent as `q`, with `&` encoded as %26 and spaces as `+`,
    // together with a fixed format and count.
    const CliRun run = Run({"search", "harbour", "&", "bay"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    // The entity prints as a plain `&`, and the description's newline and tab collapse into single
    // spaces. A candidate with no description has no third line.
    EXPECT_EQ(run.out, "[1] Harbour news\n"
                       "    http://harbour.example/rss.xml\n"
                       "    Ships, ferries and tides\n"
                       "[2] Bay & Beyond\n"
                       "    https://bay.example/atom\n"
                       "[3] Slashdot\n"
                       "    http://rss.slashdot.org/Slashdot/slashdot\n"
                       "    News for nerds\n");
    EXPECT_EQ(run.err, "");
    const auto requests = service_.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/feeds/results.aspx?format=rss&count=16&q=harbour+%26+bay");
    // Listing candidates alone subscribes nothing, so the store never gains the harbour URL.
    EXPECT_EQ(SavedStore().find("harbour.example"), std::string::npos);
}

TEST_F(SearchCommandTest, SaysSoWhenNothingIsFound) {
    service_.AnswerFeeds({});
    const CliRun run = Run({"search", "nothing"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, "No feeds found.\n");
}

TEST_F(SearchCommandTest, SubscribesTheChosenCandidatesIntoTheFolder) {
    // Without `--into`, candidates go into News & RSS. They are added in the order given, and the
    // repeated 2 only once. New channels have no number yet, hence `#-`.
    CliRun run = Run({"search", "harbour", "--subscribe", "2", "1", "2"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_NE(
        run.out.find("Added Bay & Beyond (#-) to News & RSS.\nAdded Harbour news (#-) to News & RSS.\n"),
        std::string::npos)
        << run.out;

    // Candidate 3 is Slashdot's URL, which Tech already holds. It is skipped with a note on
    // standard error, while the run still succeeds and adds Harbour news.
    run = Run({"search", "harbour", "--into", "News & RSS/Tech", "--subscribe", "3", "1"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_NE(run.out.find("Added Harbour news (#-) to News & RSS/Tech.\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "quillan-cli: http://rss.slashdot.org/Slashdot/slashdot is already subscribed in News "
                       "& RSS/Tech; it was "
                       "not added again\n");

    const nlohmann::json news = List()["children"][0];
    ASSERT_EQ(news["children"].size(), 3u);
    const nlohmann::json& tech = news["children"][0];
    EXPECT_EQ(news["children"][1]["title"], "Bay & Beyond");
    EXPECT_EQ(news["children"][1]["link"], "https://bay.example/atom");
    // News now holds Tech, then the two new channels in the order they were added. The description
    // is stored with its original whitespace, unlike in the listing.
    EXPECT_EQ(news["children"][1]["flags"], 0x22);
    EXPECT_EQ(news["children"][2]["title"], "Harbour news");
    EXPECT_EQ(news["children"][2]["desc"], "Ships,\n  ferries\tand tides");
    ASSERT_EQ(tech["children"].size(), 2u);
    EXPECT_EQ(tech["children"][1]["link"], "http://harbour.example/rss.xml");
    // Four channels: Slashdot and Harbour news in Tech, plus Bay & Beyond and Harbour news
    // directly in News.
    EXPECT_EQ(news["channelTotal"], 4);
}

TEST_F(SearchCommandTest, RefusesWhatItCannotDo) {
    const std::string saved = SavedStore();
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string error;
    } cases[] = {
        {{"search"}, kExitUsage, "quillan-cli: usage: search QUERY... [--subscribe N...] [--into FOLDER]\n"},
        {{"search", "news", "--subscribe"},
         kExitUsage,
         "quillan-cli: usage: search QUERY... [--subscribe N...] [--into FOLDER]\n"},
        {{"search", "news", "--subscribe", "0"},
         kExitUsage,
         "quillan-cli: usage: search QUERY... [--subscribe N...] [--into FOLDER]\n"},
        {{"search", "news", "--into", "Tech"},
         kExitUsage,
         "quillan-cli: usage: search QUERY... [--subscribe N...] [--into FOLDER]\n"},
        {{"search", "news", "--subscribe", "1", "4"},
         kExitUsage,
         "quillan-cli: there is no candidate 4; the search found 3\n"},
        {{"search", "news", "--subscribe", "1", "--into", "Nowhere"},
         kExitUsage,
         "quillan-cli: there is no folder 'Nowhere'\n"},
    };
    for (const auto& testCase : cases) {
        // Labels any failure with the case's last argument.
        SCOPED_TRACE(testCase.arguments.back());
        const CliRun run = Run(testCase.arguments);
        EXPECT_EQ(run.status, testCase.status);
        EXPECT_EQ(run.err, testCase.error);
    }
    EXPECT_EQ(SavedStore(), saved);
}

TEST_F(SearchCommandTest, AFailedSearchOrNoServiceIsOneLineOnTheErrorStream) {
    // Default settings configure no search service, so the run fails before any request, even with
    // `--subscribe`.
    DeploymentSettings::SetCurrent(DeploymentSettings());
    CliRun run = Run({"search", "news", "--subscribe", "1"});
    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quillan-cli: Feed search is not set up for this installation of Quillan! "
                       "(feed_search.base_address in deployment.conf).\n");
    EXPECT_TRUE(service_.GetRequests().empty());

    DeploymentSettings::SetCurrent(service_.GetSettings());
    // An HTML page with status 200 is not a feed result, so the search is reported as failed and
    // nothing is printed.
    service_.Answer({200, "<html><body>Oops<br></body></html>", "text/html", {}});
    run = Run({"search", "news"});
    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quillan-cli: The search failed. Please try again later.\n");
}

} // namespace
} // namespace quillan::cli
