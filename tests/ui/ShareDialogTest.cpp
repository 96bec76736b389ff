/*
 * Checks ShareDialog from end to end against an SMTP test server on loopback: finding a contact by
 * search, sending the story through the chosen account, and the message boxes shown when that
 * cannot happen. The fixture loads the locale texts, builds MailStores whose account 1 points at
 * the server, and records each message box through ToldMessages, which answers OK. Sending
 * continues after PressDone returns, so tests serve events until IsSending is false before
 * checking the result, the server's mail, or where the message was kept.
 */
#include "ui/ShareDialog.h"

#include "ServiceDialogTestSupport.h"
#include "config/Locale.h"
#include "share/SmtpTestServer.h"
#include "support/TemporaryDirectory.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace quillan::test {
namespace {

// A home whose accounts are the built-in outbox and, as account 1, the loopback SMTP server, and an
// address book of three people.
class ShareDialogTest : public testing::Test {
protected:
    // The locale must be loaded so that Message can look up numbered texts. A failed load stops
    // the test here.
    void SetUp() override { ASSERT_TRUE(LoadLocale(TestDataPath("../../data/Locale.xml"))); }

    MailStores StoresWith(const SmtpTestServer& server) {
        MailStores stores(home_.Path());
        EXPECT_TRUE(stores.Read(
            "[Loopback]\nfrom = Quillan Tester <tester@example.org>\nsmtp = " + server.Url() + "\n"));
        return stores;
    }

    std::unique_ptr<ShareDialog> OpenDialog(MailStores stores, uint32_t emailIndex) {
        auto dialog = std::make_unique<ShareDialog>(text_, book_, std::move(stores), emailIndex);
        dialog->SetMessagePresenter(told_.Presenter());
        dialog->show();
        return dialog;
    }

    // Presses Done; when that starts sending, serves events until the message has been dealt with.
    void PressDoneAndWait(ShareDialog& dialog) {
        dialog.PressDone();
        // If Done did not start sending, the condition already holds and the wait returns at once.
        ASSERT_TRUE(ServeEventsUntil([&] { return !dialog.IsSending(); }));
    }

    // Converts a numbered locale text to UTF-8, matching how ToldMessages stores the box texts.
    static std::string Message(unsigned number) {
        return QString::fromStdU16String(GetLocaleText(number, kGeneralDisplay, kLocaleMessages))
            .toStdString();
    }

    TemporaryDirectory home_;
    // The body uses bare newlines. The sent mail is expected to carry them as CRLF.
    const SharedStoryText text_{u"Story title", u"http://example.org/story\n---\nSent by Quillan!\n"};
    // Nomail has no addresses, so finding only that contact still leaves nobody to send to.
    const AddressBook book_{{{u"Ada Lovelace", {u"ada@example.org", u"countess@example.org"}},
                             {u"Bob", {u"bob@example.org"}},
                             {u"Nomail", {}}}};
    ToldMessages told_;
};

TEST_F(ShareDialogTest, TheContactFoundByTypingGetsTheStoryThroughTheAccountsServer) {
    SmtpTestServer server;
    ASSERT_TRUE(server.IsRunning()) << server.GetFailure();
    auto dialog = OpenDialog(StoresWith(server), 1);
    EXPECT_EQ(dialog->GetContactList().count(), 3);
    EXPECT_EQ(dialog->GetAccountList().count(), 2);
    EXPECT_EQ(dialog->GetAccountList().currentText(), "Loopback");

    // Letter case aside, by name or by address.
    QTest::keyClicks(&dialog->GetContactSearch(), "COUNTESS");
    ASSERT_EQ(dialog->GetContactList().count(), 1);
    EXPECT_EQ(dialog->GetContactList().currentItem()->text(),
              "Ada Lovelace\nada@example.org; countess@example.org");
    ASSERT_TRUE(SaveScreenshot(*dialog, "share-dialog"));
    dialog->PressDone();
    ASSERT_TRUE(dialog->IsSending());
    EXPECT_FALSE(dialog->GetContactList().isEnabled());
    // Cancel waits until the message is dealt with.
    dialog->PressCancel();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_TRUE(ServeEventsUntil([&] { return !dialog->IsSending(); }));

    EXPECT_TRUE(told_.texts.empty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(server.CountMails(), 1);
    const std::optional<ReceivedMail> mail = server.GetMail(1);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->mailFrom, "tester@example.org");
    // Every address of the chosen contact becomes a recipient, in the contact's order.
    EXPECT_EQ(mail->recipients, (std::vector<std::string>{"ada@example.org", "countess@example.org"}));
    EXPECT_NE(mail->content.find("\r\nSubject: Story title\r\n"), std::string::npos);
    EXPECT_NE(mail->content.find("\r\n\r\nhttp://example.org/story\r\n---\r\n"), std::string::npos);
    // Submitted, so the outbox keeps it among the messages dealt with.
    EXPECT_NE(dialog->GetSentMessagePath().find("/cur/"), std::string::npos) << dialog->GetSentMessagePath();
}

TEST_F(ShareDialogTest, NoContactWithAnAddressIsMessage54AndSendsNothing) {
    SmtpTestServer server;
    ASSERT_TRUE(server.IsRunning()) << server.GetFailure();
    // One search finds only a contact without addresses and the other finds no one. Both give the
    // same message and send nothing.
    for (const char* typed : {"nomail", "nobody at all"}) {
        SCOPED_TRACE(typed);
        told_.texts.clear();
        auto dialog = OpenDialog(StoresWith(server), 1);
        QTest::keyClicks(&dialog->GetContactSearch(), typed);
        dialog->PressDone();
        EXPECT_FALSE(dialog->IsSending());
        EXPECT_EQ(told_.texts, std::vector<std::string>{Message(54)});
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_EQ(server.CountMails(), 0);
}

TEST_F(ShareDialogTest, AnAccountThatFailsIsMessage55AndTheDialogStaysOpen) {
    SmtpTestServer refusing(true);
    ASSERT_TRUE(refusing.IsRunning()) << refusing.GetFailure();
    const struct {
        const char* name;
        uint32_t emailIndex;
    } cases[] = {{"server refuses the sender", 1}, {"setting past the last account", 7}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        told_.texts.clear();
        auto dialog = OpenDialog(StoresWith(refusing), testCase.emailIndex);
        // A row is selected directly rather than through the search box.
        dialog->GetContactList().setCurrentRow(1);
        PressDoneAndWait(*dialog);
        EXPECT_EQ(told_.texts, std::vector<std::string>{Message(55)});
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->GetContactList().isEnabled());
        // After the failure, the list and the Done button are enabled again, so the user can
        // retry.
        EXPECT_TRUE(dialog->GetDoneButton().isEnabled());
    }
    EXPECT_EQ(refusing.CountMails(), 0);
}

TEST_F(ShareDialogTest, TheOutboxWithoutAServerKeepsTheMessage) {
    // Index 0 is the outbox, which has no server, so the message is only stored.
    auto dialog = OpenDialog(MailStores(home_.Path()), 0);
    // A name typed and Enter: sent as with Done.
    QTest::keyClicks(&dialog->GetContactSearch(), "bob");
    QTest::keyClick(&dialog->GetContactSearch(), Qt::Key_Return);
    ASSERT_TRUE(ServeEventsUntil([&] { return !dialog->IsSending(); }));
    EXPECT_TRUE(told_.texts.empty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const std::string path = dialog->GetSentMessagePath();
    // rfind with a start of 0 is a starts-with test. Here the message is kept under new/, whereas
    // a submitted message is kept under cur/.
    EXPECT_EQ(path.rfind(home_.Path() + "Mail/Outbox/new/", 0), 0u) << path;
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

TEST_F(ShareDialogTest, CancelSendsNothing) {
    SmtpTestServer server;
    ASSERT_TRUE(server.IsRunning()) << server.GetFailure();
    auto dialog = OpenDialog(StoresWith(server), 1);
    dialog->GetContactList().setCurrentRow(1);
    // Cancel before Done closes as rejected, without sending and without any message.
    dialog->PressCancel();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->IsSending());
    EXPECT_EQ(server.CountMails(), 0);
    EXPECT_TRUE(told_.texts.empty());
}

} // namespace
} // namespace quillan::test
