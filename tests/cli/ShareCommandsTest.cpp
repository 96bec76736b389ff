/*
 * Tests the share and bookmark commands against a home with one channel, Harbour (#1), its stored
 * feed, and a vCard file with two contacts, one of them without an e-mail address. Share writes
 * one message file into Mail/Outbox/new, which Outbox() reads back. The parameterised failures
 * each expect a given status, a one-line error with a given prefix, and an empty outbox. Bookmark
 * posts the story link to a loopback server whose host is set both in the home's deployment.conf
 * and in the current DeploymentSettings. TearDown resets those settings to the defaults, which
 * have no bookmark host.
 */
#include "cli/ChannelHome.h"
#include "config/DeploymentSettings.h"
#include "support/LoopbackServer.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace quillan::cli {
namespace {

using test::CliRun;

// News & RSS/Harbour (#1) holds the six stories of cli/harbour.xml; story 1 links to
// http://harbour.example.org/strike.
class ShareCommandsTest : public test::ChannelHomeTest {
protected:
    // The channel is added and the store saved before its feed is stored. The vCard file needs the
    // Contacts directory to exist first. The second card has no EMAIL line, which the
    // ContactWithoutAddress case relies on.
    void SetUp() override {
        ChannelHomeTest::SetUp();
        AddChannel(News(), u"Harbour", u"http://harbour.example.org/rss", 1, 6);
        SaveStore();
        StoreFeed(1, "cli/harbour.xml");
        ASSERT_TRUE(CreatePath(home_.Path() + "Contacts/"));
        ASSERT_TRUE(WriteFileAtomically(home_.Path() + "Contacts/people.vcf",
                                        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ada Lovelace\r\n"
                                        "EMAIL:ada@example.org\r\nEND:VCARD\r\n"
                                        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Nomail\r\nEND:VCARD\r\n"));
    }
    // DeploymentSettings::Current is process-wide, so the host set by the bookmark test is cleared
    // here and does not reach later tests.
    void TearDown() override { DeploymentSettings::SetCurrent(DeploymentSettings()); }

    // The error_code overload of directory_iterator yields no entries when the outbox directory
    // does not exist, so a run that never created it gives an empty list instead of an exception.
    std::vector<std::string> Outbox() const {
        std::vector<std::string> files;
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator(home_.Path() + "Mail/Outbox/new", error)) {
            files.push_back(entry.path().string());
        }
        return files;
    }
};

TEST_F(ShareCommandsTest, ShareToAContactComposesTheStoryInTheOutbox) {
    // The contact is found although "ada lovelace" differs in case from the card's "Ada Lovelace".
    const CliRun run = Run({"share", "Harbour", "1", "--contact", "ada lovelace"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out,
              "Story 1 of Harbour (#1) composed in the outbox " + home_.Path() + "Mail/Outbox/new/.\n");
    const std::vector<std::string> files = Outbox();
    ASSERT_EQ(files.size(), 1u);
    const std::string message = ReadWholeFile(files[0]).value_or("");
    // Headers end in CRLF; To comes from the contact's EMAIL line and Subject from story 1's
    // title.
    EXPECT_NE(message.find("\r\nTo: ada@example.org\r\nSubject: Ferry strike ends\r\n"), std::string::npos)
        << message;
    // The body, after the blank line, is the story link followed by a "---" line.
    EXPECT_NE(message.find("\r\n\r\nhttp://harbour.example.org/strike\r\n---\r\n"), std::string::npos)
        << message;
}

TEST_F(ShareCommandsTest, ShareToAnAddress) {
    // The channel is named by its number here. Addresses separated by "; " are written to the To
    // header separated by ", ".
    const CliRun run = Run({"share", "1", "1", "--to", "bob@example.org; carol@example.org"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    ASSERT_EQ(Outbox().size(), 1u);
    EXPECT_NE(ReadWholeFile(Outbox()[0]).value_or("").find("\r\nTo: bob@example.org, carol@example.org\r\n"),
              std::string::npos);
}

// One failure row: name labels the instantiation, status is the expected exit code, and line is
// the required prefix of err.
struct FailureCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* line;
};

// gtest calls PrintTo to show a parameter; printing only the name keeps failure output short.
void PrintTo(const FailureCase& row, std::ostream* out) {
    *out << row.name;
}

class ShareFailureTest : public ShareCommandsTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(ShareFailureTest, SaysWhyInOneLineAndSendsNothing) {
    const CliRun run = Run(GetParam().arguments);
    EXPECT_EQ(run.status, GetParam().status);
    // Only a prefix is compared, because some messages carry more text after it, such as the
    // UnknownContact message that continues after "in ".
    EXPECT_TRUE(run.err.starts_with(GetParam().line)) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // No failure may leave a message file behind.
    EXPECT_TRUE(Outbox().empty());
}

// Lookups and checks the command cannot satisfy (contact, account, address, unconfigured
// bookmarking) exit with kExitFailure. Bad arguments exit with kExitUsage: story 9 of a six-story
// channel, neither or both of --to and --contact, a non-numeric account, or bookmark with no story
// index. BookmarkNotSetUp relies on the default settings that TearDown restores.
INSTANTIATE_TEST_SUITE_P(
    Failures, ShareFailureTest,
    testing::Values(
        FailureCase{"UnknownContact",
                    {"share", "1", "1", "--contact", "Nobody"},
                    kExitFailure,
                    "quillan-cli: Unable to find and select contact! (no contact named Nobody in "},
        FailureCase{"ContactWithoutAddress",
                    {"share", "1", "1", "--contact", "Nomail"},
                    kExitFailure,
                    "quillan-cli: Unable to find and select contact! (Nomail has no e-mail address)"},
        FailureCase{"AccountPastTheLast",
                    {"share", "1", "1", "--to", "a@example.org", "--account", "1"},
                    kExitFailure,
                    "quillan-cli: Unable to open message store! (there is no e-mail account 1"},
        FailureCase{"NotAnAddress",
                    {"share", "1", "1", "--to", "nobody"},
                    kExitFailure,
                    "quillan-cli: Unable to open message store! (not an e-mail address: nobody)"},
        FailureCase{"NoStory",
                    {"share", "1", "9", "--to", "a@example.org"},
                    kExitUsage,
                    "quillan-cli: Harbour (#1) has no story 9"},
        FailureCase{"NeitherToNorContact", {"share", "1", "1"}, kExitUsage, "quillan-cli: usage: share"},
        FailureCase{"BothToAndContact",
                    {"share", "1", "1", "--to", "a@example.org", "--contact", "Ada"},
                    kExitUsage,
                    "quillan-cli: usage: share"},
        FailureCase{"BadAccount",
                    {"share", "1", "1", "--to", "a@example.org", "--account", "x"},
                    kExitUsage,
                    "quillan-cli: usage: share"},
        FailureCase{
            "BookmarkNotSetUp",
            {"bookmark", "1", "1"},
            kExitFailure,
            "quillan-cli: Bookmarking is not set up for this installation of Quillan! (bookmark.host in "
            "deployment.conf)."},
        FailureCase{"BookmarkWithoutIndex", {"bookmark", "1"}, kExitUsage, "quillan-cli: usage: bookmark"}));

// The loopback server answers "ok" on /slashdot-it.pl. Its host goes both into the home's
// deployment.conf and into the current settings that the command reads.
TEST_F(ShareCommandsTest, BookmarkPostsTheStorysLinkAndWaitsForTheAnswer) {
    quillan::test::LoopbackServer service;
    service.ServeBytes("/slashdot-it.pl", "ok", "text/html");
    const std::string host = "127.0.0.1:" + std::to_string(service.GetPort());
    ASSERT_TRUE(WriteFileAtomically(home_.Path() + "deployment.conf", "bookmark.host = " + host + "\n"));
    DeploymentSettings settings;
    settings.SetBookmarkHost(host);
    DeploymentSettings::SetCurrent(settings);

    const CliRun run = Run({"bookmark", "Harbour", "1"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, "Story 1 of Harbour (#1) posted to the bookmarking service at " + host + ".\n");
    ASSERT_EQ(service.GetRequests().size(), 1u);
    // The link is sent form-encoded, with ':' as %3A and '/' as %2F.
    EXPECT_EQ(service.GetRequests()[0].body, "op=basic&url=http%3A%2F%2Fharbour.example.org%2Fstrike");

    // Serving the same path again with status 503 makes the same command fail with kExitFailure
    // and report the status.
    service.Serve("/slashdot-it.pl", {503, "busy", "text/plain", {}});
    const CliRun refused = Run({"bookmark", "Harbour", "1"});
    EXPECT_EQ(refused.status, kExitFailure);
    EXPECT_EQ(refused.err, "quillan-cli: the bookmarking service at " + host +
                               " did not take the post (HTTP status 503)\n");
}

} // namespace
} // namespace quillan::cli
