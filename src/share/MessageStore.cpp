/*
 * Sends a message through one selected store. Open copies the store the index selects and makes
 * its outbox. SendMail refuses to run until Open has succeeded, then composes the message and
 * delivers it into the outbox. When asked and possible it submits the message over SMTP and marks
 * the outbox copy seen. Each failure leaves its reason in error_.
 */
#include "share/MessageStore.h"

#include "platform/Utf.h"
#include "share/MailMessage.h"
#include "share/Maildir.h"
#include "share/SmtpSubmission.h"
#include "share/VCard.h"

#include <ctime>
#include <functional>

namespace quillan {

namespace {

// Splits a ';'-separated field into trimmed, non-empty UTF-8 entries; the attachment paths go
// through it too.
std::vector<std::string> Utf8Addresses(std::u16string_view field) {
    std::vector<std::string> addresses;
    for (const std::u16string& address : SplitAddresses(field)) {
        addresses.push_back(ToUtf8(address));
    }
    return addresses;
}

} // namespace

bool MessageStore::Open(const MailStores& stores, uint32_t emailIndex) {
    // Cleared first so that a failed reopen does not leave an earlier store usable.
    open_ = false;
    error_.clear();
    if (!stores.Select(emailIndex, store_)) {
        error_ = "there is no e-mail account " + std::to_string(emailIndex) + " (there are " +
                 std::to_string(stores.GetStores().size()) + ", numbered from 0)";
        return false;
    }
    open_ = Maildir(store_.outboxPath).Create(error_);
    return open_;
}

bool MessageStore::SendMail(std::u16string_view to, std::u16string_view cc, std::u16string_view bcc,
                            std::u16string_view subject, std::u16string_view body,
                            std::u16string_view attachments, bool submit) {
    error_.clear();
    if (!open_) {
        error_ = "no message store is open";
        return false;
    }
    OutgoingMail mail;
    mail.from = store_.fromAddress;
    mail.to = Utf8Addresses(to);
    mail.cc = Utf8Addresses(cc);
    mail.subject = std::u16string(subject);
    mail.body = std::u16string(body);
    mail.attachmentPaths = Utf8Addresses(attachments);
    mail.date = std::time(nullptr);
    // The message ID is derived from the same time stored in mail.date.
    mail.messageId = MakeMessageId(mail.from, mail.date);
    const std::vector<std::string> bccAddresses = Utf8Addresses(bcc);
    for (const std::string& address : bccAddresses) {
        // Bcc addresses never reach a header, so they are checked here, as the others are by
        // ComposeMessage.
        if (!IsSendableAddress(GetAddressPart(address))) {
            error_ = "not an e-mail address: " + address;
            return false;
        }
    }
    std::string message;
    if (!ComposeMessage(mail, message, error_)) {
        return false;
    }
    const Maildir outbox(store_.outboxPath);
    std::string name;
    if (!outbox.Deliver(message, name, error_)) {
        return false;
    }
    lastMessagePath_ = store_.outboxPath + "new/" + name;
    // A message with Cc or Bcc but no To stays unsent in the outbox, as does any message of a
    // store without a server URL.
    if (!submit || mail.to.empty() || store_.smtpUrl.empty()) {
        return true;
    }
    std::vector<std::string> recipients;
    // The envelope lists To, then Cc, then Bcc as bare addresses; std::cref lets the three lists
    // be walked without copying them.
    for (const std::vector<std::string>& list :
         {std::cref(mail.to), std::cref(mail.cc), std::cref(bccAddresses)}) {
        for (const std::string& address : list) {
            recipients.push_back(GetAddressPart(address));
        }
    }
    if (!SubmitOverSmtp(store_, GetAddressPart(mail.from), recipients, message, error_)) {
        return false;
    }
    if (outbox.MarkSeen(name, error_)) {
        lastMessagePath_ = store_.outboxPath + "cur/" + name + ":2,S";
    }
    // The server has the message: a copy that could not be marked is no failure of the send.
    error_.clear();
    return true;
}

} // namespace quillan
