/*
 * Tests ShareByEmail end to end. A contact chooser picks a name from the address book, the story
 * and its channel are composed into a message, and the message is filed in the chosen account's
 * outbox and sent to the loopback SMTP server. The fixture loads the shipped locale texts and
 * resets the deployment settings before each test, and StoresWith makes a MailStores whose single
 * account points at a given server. Results are ShareResult values, and GetShareMessageNumber maps
 * them to locale message numbers: 55 for a failure to open, file or send, 54 for a contact without
 * addresses, and 0 for a cancelled choice.
 */
#include "SmtpTestServer.h"
#include "config/DeploymentSettings.h"
#include "config/Locale.h"
#include "model/RssChannelObject.h"
#include "model/RssNewsObject.h"
#include "platform/Files.h"
#include "share/AddressBook.h"
#include "share/MailStores.h"
#include "share/ShareStory.h"
#include "support/TemporaryDirectory.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

namespace quillan {
namespace {

// A home with an address book, the shipped locale texts and, when a server is given, one SMTP
// account (index 1) on it.
class ShareByEmailTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadLocale(test::TestDataPath("../../data/Locale.xml")));
        // Default settings, so the footer's last line carries no host, unlike in ShareStoryTest.
        DeploymentSettings::SetCurrent(DeploymentSettings());
    }

    MailStores StoresWith(const test::SmtpTestServer& server) {
        MailStores stores(home_.Path());
        // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(stores.Read(
            "[Loopback]\nfrom = Quillan Tester <tester@example.org>\nsmtp = " + server.Url() + "\n"));
        return stores;
    }

    // Unlike the FilesIn of MessageStoreTest, this returns full paths, so ReadWholeFile and
    // ends_with can be used on the entries directly.
    std::vector<std::string> FilesIn(const std::string& folder) {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            names.push_back(entry.path().string());
        }
        return names;
    }

    test::TemporaryDirectory home_;
    // "Ada" has three addresses and "Nomail" has none. "Nobody", used below, is not in the book at
    // all.
    const AddressBook book_{
        {{u"Ada", {u"a@example.org", u"b@example.org", u"c@example.org"}}, {u"Nomail", {}}}};
    RssChannelObject channel_{u"Example news", u"http://example.org/rss"};
    // The link holds '?' and '&' to show that the body carries it verbatim, unescaped.
    RssNewsObject story_{u"Story title", u"http://example.org/story?id=1&x=2"};
};

TEST_F(ShareByEmailTest, TheServerReceivesTheStoryAsComposed) {
    test::SmtpTestServer server;
    ASSERT_TRUE(server.IsRunning()) << server.GetFailure();
    ContactByName chooser(book_, u"Ada");
    std::string detail;
    // Index 1 is the "Loopback" account from StoresWith.
    ASSERT_EQ(ShareByEmail(chooser, StoresWith(server), 1, story_, channel_, &detail), ShareResult::kSent)
        << detail;

    ASSERT_EQ(server.CountMails(), 1);
    const std::optional<test::ReceivedMail> mail = server.GetMail(1);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->mailFrom, "tester@example.org");
    EXPECT_EQ(mail->recipients,
              (std::vector<std::string>{"a@example.org", "b@example.org", "c@example.org"}));
    // The headers must come first, in exactly this order. Date is in day-name, day, month, year,
    // time, zone form, and Message-ID is digits, a dot, 16 hex digits and the sender's domain.
    // match_continuous anchors the match at the start of the content.
    const std::regex form("Date: (Mon|Tue|Wed|Thu|Fri|Sat|Sun), \\d{1,2} [A-Z][a-z]{2} \\d{4} "
                          "\\d\\d:\\d\\d:\\d\\d [+-]\\d{4}\r\n"
                          "From: Quillan Tester <tester@example.org>\r\n"
                          "To: a@example.org, b@example.org, c@example.org\r\n"
                          "Subject: Story title\r\n"
                          "Message-ID: <\\d+\\.[0-9a-f]{16}@example\\.org>\r\n"
                          "MIME-Version: 1\\.0\r\n"
                          "Content-Type: text/plain; charset=UTF-8\r\n"
                          "Content-Transfer-Encoding: 7bit\r\n"
                          "\r\n");
    std::smatch headers;
    ASSERT_TRUE(std::regex_search(mail->content, headers, form, std::regex_constants::match_continuous))
        << mail->content;
    // The body is the link followed by the footer, with every line ended by CR LF.
    EXPECT_EQ(mail->content.substr(headers.length()), "http://example.org/story?id=1&x=2\r\n"
                                                      "---\r\n"
                                                      "Sent by Quillan! for Windows Mobile\r\n"
                                                      "Get your own free copy of Quillan!\r\n");

    // The account's outbox keeps what the server took, byte for byte, as dealt with.
    const std::string outbox = home_.Path() + "Mail/Accounts/Loopback/";
    // Once the server accepts the message it leaves "new" for "cur". The maildir info suffix
    // ":2,S" marks it as seen.
    EXPECT_TRUE(FilesIn(outbox + "new").empty());
    const std::vector<std::string> sent = FilesIn(outbox + "cur");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].ends_with(":2,S"));
    EXPECT_EQ(ReadWholeFile(sent[0]), mail->content);
}

TEST_F(ShareByEmailTest, LinesStartingWithADotArriveUnchanged) {
    test::SmtpTestServer server;
    ASSERT_TRUE(server.IsRunning()) << server.GetFailure();
    ContactByName chooser(book_, u"Ada");
    // Both lines start with a dot, and the second is a lone "." that would end SMTP DATA if it
    // were sent as is. The expected content shows the dots arriving intact and the LF line ends
    // turned into CR LF.
    story_.SetLink(u".hidden\n.");
    ASSERT_EQ(ShareByEmail(chooser, StoresWith(server), 1, story_, channel_), ShareResult::kSent);
    const std::optional<test::ReceivedMail> mail = server.GetMail(1);
    ASSERT_TRUE(mail);
    EXPECT_NE(mail->content.find("\r\n\r\n.hidden\r\n.\r\n---\r\n"), std::string::npos) << mail->content;
}

TEST_F(ShareByEmailTest, ASenderTheServerRefusesIsMessage55AndTheMessageStaysInTheOutbox) {
    // This server answers every MAIL FROM with 550.
    test::SmtpTestServer server(true);
    ASSERT_TRUE(server.IsRunning()) << server.GetFailure();
    ContactByName chooser(book_, u"Ada");
    std::string detail;
    const ShareResult result = ShareByEmail(chooser, StoresWith(server), 1, story_, channel_, &detail);
    // A refused sender counts as kStoreFailed, and the message stays unsent in "new".
    EXPECT_EQ(result, ShareResult::kStoreFailed);
    EXPECT_EQ(GetShareMessageNumber(result), 55u);
    EXPECT_FALSE(detail.empty());
    EXPECT_EQ(server.CountMails(), 0);
    EXPECT_EQ(FilesIn(home_.Path() + "Mail/Accounts/Loopback/new").size(), 1u);
}

TEST_F(ShareByEmailTest, AnAccountIndexPastTheLastStoreIsMessage55) {
    test::SmtpTestServer server;
    ASSERT_TRUE(server.IsRunning()) << server.GetFailure();
    ContactByName chooser(book_, u"Ada");
    // StoresWith defines one account, so index 2 is past the end.
    const ShareResult result = ShareByEmail(chooser, StoresWith(server), 2, story_, channel_);
    EXPECT_EQ(result, ShareResult::kStoreFailed);
    EXPECT_EQ(GetShareMessageNumber(result), 55u);
    EXPECT_EQ(server.CountMails(), 0);
}

TEST_F(ShareByEmailTest, AServerThatDoesNotAnswerIsMessage55) {
    MailStores stores(home_.Path());
    // Port 9 (discard) on loopback: nothing listens there in the test environment.
    ASSERT_TRUE(stores.Read("[Nowhere]\nfrom = a@example.org\nsmtp = smtp://127.0.0.1:9\n"));
    ContactByName chooser(book_, u"Ada");
    // A refused connection is also kStoreFailed.
    EXPECT_EQ(ShareByEmail(chooser, stores, 1, story_, channel_), ShareResult::kStoreFailed);
}

TEST_F(ShareByEmailTest, AContactWithoutAddressIsMessage54AndNobodyIsCancelledQuietly) {
    test::SmtpTestServer server;
    ASSERT_TRUE(server.IsRunning()) << server.GetFailure();
    ContactByName noMail(book_, u"Nomail");
    // A contact that exists but has no addresses is its own result.
    const ShareResult result = ShareByEmail(noMail, StoresWith(server), 1, story_, channel_);
    EXPECT_EQ(result, ShareResult::kNoContactAddress);
    EXPECT_EQ(GetShareMessageNumber(result), 54u);

    // A name missing from the book is treated as the user cancelling: it gets message number 0,
    // sends nothing and creates no mail folder.
    ContactByName nobody(book_, u"Nobody");
    const ShareResult cancelled = ShareByEmail(nobody, StoresWith(server), 1, story_, channel_);
    EXPECT_EQ(cancelled, ShareResult::kCancelled);
    EXPECT_EQ(GetShareMessageNumber(cancelled), 0u);
    EXPECT_EQ(server.CountMails(), 0);
    EXPECT_FALSE(PathExists(home_.Path() + "Mail/"));
}

TEST_F(ShareByEmailTest, TheBuiltInOutboxKeepsTheMessageWithoutAServer) {
    ContactByName chooser(book_, u"Ada");
    // Index 0 needs no server: filing in the built-in Outbox counts as kSent.
    ASSERT_EQ(ShareByEmail(chooser, MailStores(home_.Path()), 0, story_, channel_), ShareResult::kSent);
    EXPECT_EQ(FilesIn(home_.Path() + "Mail/Outbox/new").size(), 1u);
}

} // namespace
} // namespace quillan
