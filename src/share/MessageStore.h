#pragma once

#include "share/MailStores.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillan {

// The account a share is sent from, opened: the store the e-mail account index selects, with its
// outbox ready. Messages are composed into the outbox's new/ folder; one that its server accepted
// moves on to cur/ (marked seen), so new/ holds what has not been handed to a server.
class MessageStore {
public:
    // Walks to the store of the index (MailStores::Select) and makes its outbox. False, with the
    // reason in GetLastError, when the walk runs past the last store or the outbox cannot be made.
    bool Open(const MailStores& stores, uint32_t emailIndex);

    // Composes a message in the outbox and, when `submit` is set and `to` is not empty, submits it
    // through the store's server (a store without a server keeps it in the outbox). `to`, `cc` and
    // `bcc` hold addresses separated by ';'; the Bcc ones are only told to the server.
    // `attachments` holds file paths separated by ';'. False, with the reason in GetLastError, when
    // the store is not open, an address or attachment is bad, the outbox cannot be written or the
    // server refused the message (which then stays in new/).
    bool SendMail(std::u16string_view to, std::u16string_view cc, std::u16string_view bcc,
                  std::u16string_view subject, std::u16string_view body, std::u16string_view attachments,
                  bool submit);

    const MailStore& GetStore() const { return store_; }
    const std::string& GetLastError() const { return error_; }
    // Where the last message composed now lies; empty before the first.
    const std::string& GetLastMessagePath() const { return lastMessagePath_; }

private:
    MailStore store_;
    bool open_ = false;
    std::string error_;
    std::string lastMessagePath_;
};

} // namespace quillan
