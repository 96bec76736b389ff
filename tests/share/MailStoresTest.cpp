/*
 * Tests MailStores, which turns the mail accounts file under the home directory into a list led by
 * the built-in outbox and followed by one store per section, each with its own outbox folder. Load
 * reads the file from the home directory, Read takes the text directly, and Select fetches a store
 * by index.
 */
#include "share/MailStores.h"

#include "platform/Files.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

// Lines before any section set the outbox's sender. A value runs from the first '=' to the line's
// end, so the password keeps its own ' = yes', and the last section name holds a path part and a
// space.
constexpr const char* kAccounts = "# Mail accounts\n"
                                  "from = Me <me@home.example>\n"
                                  "\n"
                                  "[Work]\n"
                                  "from = Jane Doe <jane@work.example>\n"
                                  "smtp = smtps://mail.work.example:465\n"
                                  "user = jane\n"
                                  "password = s3cret = yes\n"
                                  "[../Private mail]\n"
                                  "from = jane@home.example\n"
                                  "smtp = smtp://127.0.0.1:2525\n";

TEST(MailStoresTest, TheBuiltInOutboxComesFirstThenTheAccountsInFileOrder) {
    test::TemporaryDirectory home;
    ASSERT_TRUE(WriteFileAtomically(home.Path() + kMailAccountsFileName, kAccounts));
    const MailStores stores = MailStores::Load(home.Path());
    const std::vector<MailStore>& list = stores.GetStores();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "Outbox");
    EXPECT_EQ(list[0].fromAddress, "Me <me@home.example>");
    EXPECT_EQ(list[0].smtpUrl, "");
    EXPECT_EQ(list[0].outboxPath, home.Path() + "Mail/Outbox/");
    EXPECT_EQ(list[1].name, "Work");
    EXPECT_EQ(list[1].fromAddress, "Jane Doe <jane@work.example>");
    EXPECT_EQ(list[1].smtpUrl, "smtps://mail.work.example:465");
    EXPECT_EQ(list[1].user, "jane");
    EXPECT_EQ(list[1].password, "s3cret = yes");
    EXPECT_EQ(list[1].outboxPath, home.Path() + "Mail/Accounts/Work/");
    // A name cannot lead the outbox out of the accounts' folder.
    EXPECT_EQ(list[2].outboxPath, home.Path() + "Mail/Accounts/.._Private_mail/");
}

TEST(MailStoresTest, WithoutAnAccountsFileOnlyTheOutboxIsThere) {
    test::TemporaryDirectory home;
    const MailStores stores = MailStores::Load(home.Path());
    ASSERT_EQ(stores.GetStores().size(), 1u);
    // With no file the outbox still gets a default sender that contains an address.
    EXPECT_NE(stores.GetStores()[0].fromAddress.find('@'), std::string::npos);
}

TEST(MailStoresTest, ABadLineIsReportedAndTheOthersStillCount) {
    test::TemporaryDirectory home;
    MailStores stores(home.Path());
    EXPECT_FALSE(
        stores.Read("smtp = smtp://outbox.example\n[A]\nnonsense\ncolour = blue\nfrom = a@example.org\n"));
    ASSERT_EQ(stores.GetStores().size(), 2u);
    EXPECT_EQ(stores.GetStores()[0].smtpUrl, ""); // the built-in outbox has no server
    EXPECT_EQ(stores.GetStores()[1].fromAddress, "a@example.org");
}

TEST(MailStoresTest, TheIndexWalksTheStoresAndFailsPastTheLast) {
    test::TemporaryDirectory home;
    MailStores stores(home.Path());
    ASSERT_TRUE(stores.Read("[A]\n[B]\n"));
    MailStore store;
    ASSERT_TRUE(stores.Select(0, store));
    EXPECT_EQ(store.name, "Outbox");
    ASSERT_TRUE(stores.Select(2, store));
    EXPECT_EQ(store.name, "B");
    EXPECT_FALSE(stores.Select(3, store));
    // Index 0 is the outbox and 1 to n the sections; the largest 32-bit value is refused like any
    // index past the end.
    EXPECT_FALSE(stores.Select(0xFFFFFFFFu, store));
}

} // namespace
} // namespace quillan
