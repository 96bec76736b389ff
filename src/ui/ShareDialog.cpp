/*
 * Lets the user pick a contact and a mail account, then sends the shared story from a worker
 * thread while the window keeps responding. The constructor builds the controls and fills the
 * contact list through ShowMatches, which stores each row's index into the address book. OnDone
 * maps the current row back to a contact, disables the controls and starts sender_; a timer then
 * calls Poll until the worker reports that it has finished. The worker writes its results before
 * it sets sendDone_, and the window's thread reads them only after it sees that flag. While
 * sender_ is joinable, done() refuses to close the dialog, so Poll must join the worker before it
 * accepts.
 */
#include "ui/ShareDialog.h"

#include "config/Settings.h"
#include "share/MessageStore.h"
#include "ui/ProgramMessageBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace quillan {

namespace {

// The dialog's texts in its display.
constexpr unsigned kTextRecipientLabel = 2;
constexpr unsigned kTextAccountLabel = 3;
constexpr unsigned kTextSending = 4;
constexpr unsigned kTextSearchHint = 5;
constexpr unsigned kTextNoAddress = 6;

// How often the window's thread looks at the sending thread.
constexpr std::chrono::milliseconds kPollInterval{50};
// The contact list's least height, so that several contacts show at once.
constexpr int kContactListHeight = 260;

// A contact's row: the name, and the addresses (or "No address") after it.
QString RowText(const Contact& contact, const QString& noAddress) {
    // Example: a contact named N with addresses A and B gives the row "N\nA; B"; with no
    // addresses, the second line is the noAddress text.
    QStringList addresses;
    for (const std::u16string& address : contact.addresses) {
        addresses << QString::fromStdU16String(address);
    }
    return QString::fromStdU16String(contact.name) + QStringLiteral("\n") +
           (addresses.isEmpty() ? noAddress : addresses.join(QStringLiteral("; ")));
}

// Whether the contact's name or one of its addresses holds the typed text (letter case aside).
bool Matches(const Contact& contact, const QString& typed) {
    if (QString::fromStdU16String(contact.name).contains(typed, Qt::CaseInsensitive)) {
        return true;
    }
    for (const std::u16string& address : contact.addresses) {
        if (QString::fromStdU16String(address).contains(typed, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

} // namespace

ShareDialog::ShareDialog(SharedStoryText text, AddressBook book, MailStores stores, uint32_t emailIndex,
                         QWidget* parent)
    : DialogFrame(kDisplay, DialogKeys::kDoneAndCancel, parent), text_(std::move(text)),
      book_(std::move(book)), stores_(std::move(stores)), emailIndex_(emailIndex) {
    AddHeading(kTextRecipientLabel);
    search_ = &AddLineEdit();
    search_->setPlaceholderText(GetLabelText(kTextSearchHint));
    contacts_ = new QListWidget;
    contacts_->setMinimumHeight(kContactListHeight);
    contacts_->setAlternatingRowColors(true);
    // Every row is a name over its addresses: one height serves them all, which keeps a long
    // address book quick to lay out.
    contacts_->setUniformItemSizes(true);
    AddWidget(contacts_);

    AddHeading(kTextAccountLabel);
    accounts_ = &AddList();
    for (const MailStore& store : stores_.GetStores()) {
        accounts_->addItem(QString::fromStdString(store.name));
    }
    // An e-mail setting past the last account leaves the list with no selection (-1) rather than
    // an index out of range.
    accounts_->setCurrentIndex(emailIndex < uint32_t(accounts_->count()) ? int(emailIndex) : -1);

    sending_ = &AddText(kTextSending);
    progress_ = new QProgressBar;
    // A range of 0 to 0 makes Qt show a busy indicator with no percentage, because the send
    // reports no progress.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    AddWidget(progress_);
    sending_->hide();
    progress_->hide();

    poll_.setInterval(kPollInterval);
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& typed) { ShowMatches(typed); });
    // Enter in the name field, or on a contact, sends as Done does.
    connect(search_, &QLineEdit::returnPressed, this, [this] { PressDone(); });
    connect(contacts_, &QListWidget::itemActivated, this, [this] { PressDone(); });
    // An empty filter lists every contact and selects none.
    ShowMatches(QString());
    search_->setFocus();
}

// The worker captures this, so the dialog must outlive it; joining here covers a dialog destroyed
// before Poll has collected the result.
ShareDialog::~ShareDialog() {
    if (sender_.joinable()) {
        sender_.join();
    }
}

void ShareDialog::ShowMatches(const QString& typed) {
    const QString trimmed = typed.trimmed();
    const QString noAddress = GetLabelText(kTextNoAddress);
    // The list is rebuilt on each keystroke. Each item keeps its contact's index in the book under
    // Qt::UserRole, because row numbers stop matching that index once the list is filtered.
    contacts_->clear();
    const std::vector<Contact>& all = book_.GetContacts();
    for (size_t index = 0; index < all.size(); ++index) {
        // Input that is only whitespace trims to empty and so shows every contact.
        if (trimmed.isEmpty() || Matches(all[index], trimmed)) {
            auto* item = new QListWidgetItem(RowText(all[index], noAddress), contacts_);
            item->setData(Qt::UserRole, qulonglong(index));
        }
    }
    // Typing picks the first contact that fits, so that Done sends to it at once.
    if (!trimmed.isEmpty() && contacts_->count() > 0) {
        contacts_->setCurrentRow(0);
    }
}

bool ShareDialog::OnDone() {
    // A second Done while the worker runs is ignored.
    if (IsSending()) {
        return false;
    }
    const QListWidgetItem* item = contacts_->currentItem();
    const Contact* contact =
        item != nullptr ? &book_.GetContacts()[size_t(item->data(Qt::UserRole).toULongLong())] : nullptr;
    std::u16string address;
    // A null contact (no current row), or any result from ChooseContact other than kContactChosen,
    // shows the error and keeps the dialog open.
    if (ChooseContact(contact, address) != kContactChosen) {
        ShowMessage(QMessageBox::Critical, quillan::GetMessageText(kTextContactNotFound));
        return false;
    }
    SetControlsEnabled(false);
    sending_->show();
    progress_->show();
    sendDone_ = false;
    const uint32_t account =
        accounts_->currentIndex() >= 0 ? uint32_t(accounts_->currentIndex()) : emailIndex_;
    sender_ = std::thread([this, account, address = std::move(address)] {
        MessageStore store;
        // SendMail runs only when the account opened.
        sent_ = store.Open(stores_, account) &&
                store.SendMail(address, u"", u"", text_.subject, text_.body, u"", true);
        sendError_ = store.GetLastError();
        sentPath_ = sent_ ? store.GetLastMessagePath() : std::string();
        // This release store publishes sent_, sendError_ and sentPath_, which are written above;
        // the acquire load in Poll pairs with it.
        sendDone_.store(true, std::memory_order_release);
    });
    poll_.start();
    // Returning false keeps the dialog open; Poll closes it once the send succeeds.
    return false;
}

void ShareDialog::done(int result) {
    // Cancel and any other close request do nothing while the worker runs.
    if (!IsSending()) {
        DialogFrame::done(result);
    }
}

void ShareDialog::Poll() {
    if (!sendDone_.load(std::memory_order_acquire)) {
        return;
    }
    poll_.stop();
    // The join must come before done(): IsSending stays true until sender_ is joined, and until
    // then done() would refuse to close.
    sender_.join();
    sending_->hide();
    progress_->hide();
    SetControlsEnabled(true);
    // A failure re-enables the controls, so the user can choose another contact or account and try
    // again.
    if (!sent_) {
        ShowMessage(QMessageBox::Critical, quillan::GetMessageText(kTextMessageStoreFailed));
        return;
    }
    done(QDialog::Accepted);
}

void ShareDialog::SetControlsEnabled(bool enabled) {
    search_->setEnabled(enabled);
    contacts_->setEnabled(enabled);
    accounts_->setEnabled(enabled);
    GetDoneButton().setEnabled(enabled);
    // The frame may have no Cancel button, so a null pointer is skipped.
    if (QPushButton* cancel = GetCancelButton()) {
        cancel->setEnabled(enabled);
    }
}

void OpenShareDialog(QWidget* parent, const RssNewsObject& story, const RssChannelObject& channel,
                     const Settings& settings, const std::string& home) {
    ShareDialog dialog(ComposeSharedStory(story, channel),
                       AddressBook::LoadFolder(AddressBook::GetFolder(settings, home)),
                       MailStores::Load(home), settings.GetEmailIndex(), parent);
    // exec blocks until the dialog closes; the destructor then joins any worker that is still
    // pending.
    dialog.exec();
}

} // namespace quillan
