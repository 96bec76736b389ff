#pragma once

#include "share/AddressBook.h"
#include "share/MailStores.h"
#include "share/ShareStory.h"
#include "ui/DialogFrame.h"

#include <QTimer>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;

namespace quillan {

class RssChannelObject;
class RssNewsObject;
class Settings;

// The Share dialog: a contact picked from the address book (the list narrows as a name is typed),
// the account to send from, and on Done the story's message composed in that account's outbox and
// submitted to its server on a thread of the dialog's own. A contact without an address is told
// with message 54 and a failed account or submission with message 55; the dialog then stays open.
// A message sent closes it.
class ShareDialog : public DialogFrame {
public:
    static constexpr unsigned kDisplay = 170;

    // `text` is the story's message as composed when the command was given; `emailIndex` selects
    // the account first shown (the e-mail setting). An index past the last account selects none,
    // and sending without another choice fails with message 55.
    ShareDialog(SharedStoryText text, AddressBook book, MailStores stores, uint32_t emailIndex,
                QWidget* parent = nullptr);
    // Waits for a message still being submitted.
    ~ShareDialog() override;

    // Whether a message is being composed and submitted.
    bool IsSending() const { return sender_.joinable(); }
    // Where the message sent lies in its account's outbox; empty until one was sent.
    const std::string& GetSentMessagePath() const { return sentPath_; }

    QLineEdit& GetContactSearch() const { return *search_; }
    QListWidget& GetContactList() const { return *contacts_; }
    QComboBox& GetAccountList() const { return *accounts_; }

protected:
    // DialogFrame: checks the chosen contact and starts sending.
    bool OnDone() override;
    // QDialog: the dialog does not close while a message is being sent (the exchange cannot be
    // called off, and waiting for it would hold up the window).
    void done(int result) override;

private:
    void ShowMatches(const QString& typed);
    void Poll();
    void SetControlsEnabled(bool enabled);

    const SharedStoryText text_;
    const AddressBook book_;
    const MailStores stores_;
    // The e-mail setting, used when it names no account of the list (and the walk then fails).
    const uint32_t emailIndex_;
    // Controls, owned by the frame.
    QLineEdit* search_ = nullptr;
    QListWidget* contacts_ = nullptr;
    QComboBox* accounts_ = nullptr;
    QLabel* sending_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QTimer poll_;
    // The sending thread fills `sent_`, `sendError_` and `sentPath_`, then sets `sendDone_`; the
    // window's thread looks at them only after that.
    std::thread sender_;
    std::atomic<bool> sendDone_{false};
    bool sent_ = false;
    std::string sendError_;
    std::string sentPath_;
};

// Runs the Share dialog (command 32825) for the story of the channel over the window: the address
// book of the settings' contacts folder, the accounts of the home and its e-mail setting. Window
// thread only.
void OpenShareDialog(QWidget* parent, const RssNewsObject& story, const RssChannelObject& channel,
                     const Settings& settings, const std::string& home);

} // namespace quillan
