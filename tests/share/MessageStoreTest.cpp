/*
 * Tests MessageStore, which composes a message from UTF-16 fields and files it in a maildir-style
 * folder. Account index 0 is the built-in Outbox under "Mail/Outbox/", and higher indexes are the
 * sections of a MailStores whose SMTP server also receives the message. Each test builds a
 * MailStores over a temporary home, opens a MessageStore on one index, calls SendMail, and then
 * inspects the folders, the stored file or what the loopback server received. A failed Open makes
 * later SendMail calls fail and creates no "Mail/" folder.
 */
#include "share/MessageStore.h"

#include "SmtpTestServer.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "support/TemporaryDirectory.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace quillan {
namespace {

// Returns bare file names, in no particular order. A missing folder gives an empty list, because
// the error_code form of directory_iterator reports the failure there instead of throwing.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(MessageStoreTest, TheOutboxKeepsTheComposedMessageInNew) {
    test::TemporaryDirectory home;
    MailStores stores(home.Path());
    // A "from" line before any section heading supplies the From header of the built-in Outbox at
    // index 0.
    ASSERT_TRUE(stores.Read("from = Me <me@home.example>\n"));
    MessageStore store;
    ASSERT_TRUE(store.Open(stores, 0)) << store.GetLastError();
    // The arguments are To, Cc, Bcc, subject, body and attachment path; an empty attachment path
    // adds no attachment.
    ASSERT_TRUE(store.SendMail(u"ada@example.org", u"", u"", u"Subject", u"Body", u"", true))
        << store.GetLastError();

    const std::string outbox = home.Path() + "Mail/Outbox/";
    const std::vector<std::string> delivered = FilesIn(outbox + "new");
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(store.GetLastMessagePath(), outbox + "new/" + delivered[0]);
    // The finished message is only in "new", and nothing is left behind in "tmp" or "cur".
    EXPECT_TRUE(FilesIn(outbox + "tmp").empty());
    EXPECT_TRUE(FilesIn(outbox + "cur").empty());
    const std::optional<std::string> message = ReadWholeFile(store.GetLastMessagePath());
    ASSERT_TRUE(message);
    // Header lines end with CR LF and appear in this order. The leading CR LF means From is
    // preceded by at least one other header.
    EXPECT_NE(message->find("\r\nFrom: Me <me@home.example>\r\nTo: ada@example.org\r\nSubject: Subject\r\n"),
              std::string::npos)
        << *message;
    // A blank line separates headers from the body, and the body gets a final CR LF.
    EXPECT_TRUE(message->ends_with("\r\n\r\nBody\r\n"));
}

TEST(MessageStoreTest, EachMessageGetsAFileOfItsOwn) {
    test::TemporaryDirectory home;
    MessageStore store;
    ASSERT_TRUE(store.Open(MailStores(home.Path()), 0));
    ASSERT_TRUE(store.SendMail(u"a@example.org", u"", u"", u"One", u"1", u"", false));
    ASSERT_TRUE(store.SendMail(u"a@example.org", u"", u"", u"Two", u"2", u"", false));
    // Two sends must produce two distinct file names, not overwrite one file.
    EXPECT_EQ(FilesIn(home.Path() + "Mail/Outbox/new").size(), 2u);
}

TEST(MessageStoreTest, AnIndexPastTheLastStoreFailsToOpen) {
    test::TemporaryDirectory home;
    MailStores stores(home.Path());
    // With one section, index 1 is "Work" and index 2 is past the end.
    ASSERT_TRUE(stores.Read("[Work]\nsmtp = smtp://127.0.0.1:1\n"));
    MessageStore store;
    EXPECT_FALSE(store.Open(stores, 2));
    EXPECT_NE(store.GetLastError().find("no e-mail account 2"), std::string::npos);
    EXPECT_FALSE(store.SendMail(u"a@example.org", u"", u"", u"", u"", u"", true));
    // The failed Open created no mail folders at all.
    EXPECT_FALSE(PathExists(home.Path() + "Mail/"));
}

TEST(MessageStoreTest, ABadBccAddressComposesNothing) {
    test::TemporaryDirectory home;
    MessageStore store;
    ASSERT_TRUE(store.Open(MailStores(home.Path()), 0));
    // A Bcc holding CR LF would smuggle in an extra header line, so SendMail rejects it before any
    // file is written.
    EXPECT_FALSE(store.SendMail(u"a@example.org", u"", u"b@example.org\r\nX: y", u"", u"", u"", true));
    EXPECT_TRUE(FilesIn(home.Path() + "Mail/Outbox/new").empty());
}

TEST(MessageStoreTest, BccAddressesAreToldOnlyToTheServer) {
    test::SmtpTestServer server;
    ASSERT_TRUE(server.IsRunning()) << server.GetFailure();
    test::TemporaryDirectory home;
    // A 700-byte file, so the expected attachment header reads "size=700".
    ASSERT_TRUE(WriteFileAtomically(home.Path() + "notes.txt", std::string(700, 'n')));
    MailStores stores(home.Path());
    ASSERT_TRUE(stores.Read("[Loopback]\nfrom = me@example.org\nsmtp = " + server.Url() + "\n"));
    MessageStore store;
    ASSERT_TRUE(store.Open(stores, 1));
    ASSERT_TRUE(store.SendMail(u"to@example.org", u"cc@example.org", u"Hidden <bcc@example.org>",
                               u"K\u00F6ln", u"Text", ToUtf16(home.Path() + "notes.txt"), true))
        << store.GetLastError();

    const std::optional<test::ReceivedMail> mail = server.GetMail(1);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->mailFrom, "me@example.org");
    EXPECT_EQ(mail->recipients,
              (std::vector<std::string>{"to@example.org", "cc@example.org", "bcc@example.org"}));
    // A non-ASCII subject has to appear as a MIME encoded word.
    EXPECT_NE(mail->content.find(
                  "\r\nTo: to@example.org\r\nCc: cc@example.org\r\nSubject: =?UTF-8?B?S8O2bG4=?=\r\n"),
              std::string::npos)
        << mail->content;
    // The Bcc address is in the envelope only, never in the message text.
    EXPECT_EQ(mail->content.find("bcc@example.org"), std::string::npos);
    EXPECT_NE(mail->content.find("Content-Disposition: attachment; filename=\"notes.txt\"; size=700\r\n"),
              std::string::npos);
    // The file kept in the store is byte for byte what the server got.
    EXPECT_EQ(ReadWholeFile(store.GetLastMessagePath()), mail->content);
}

} // namespace
} // namespace quillan
