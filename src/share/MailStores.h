#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillan {

// One account to send from (a "message store"): where its messages are composed and, when it has
// a server, how they are submitted.
struct MailStore {
    std::string name;
    // The From of its messages: "address" or "Display Name <address>".
    std::string fromAddress;
    // "smtp://host[:port]" or "smtps://host[:port]"; empty for a store without a server, whose
    // messages stay in its outbox.
    std::string smtpUrl;
    std::string user;
    std::string password;
    // The Maildir its messages are composed into, ending with '/'.
    std::string outboxPath;
};

// The accounts file of the home, "accounts.conf". Lines are "key = value"; blank lines and lines
// starting with '#' are skipped. Each "[Name]" line starts an account, with the keys "from",
// "smtp", "user" and "password". Keys before the first account belong to the built-in outbox,
// which knows only "from".
inline constexpr const char* kMailAccountsFileName = "accounts.conf";

// The stores in the order the e-mail account setting counts them: the built-in outbox (Maildir
// <home>Mail/Outbox/, From the login name at the host name unless the file says otherwise) first,
// then the accounts of the file in file order, each with the outbox <home>Mail/Accounts/<name>/
// (characters other than letters, digits, '.', '_' and '-' of the name written as '_').
class MailStores {
public:
    // The built-in outbox of the home (ending with '/') alone.
    explicit MailStores(const std::string& home);

    // The stores of the home: the built-in outbox and the accounts of its accounts file, when
    // there is one.
    static MailStores Load(const std::string& home);

    // Applies the lines of an accounts file; false when some line is neither blank, a comment, an
    // account line nor a known key (the other lines are applied all the same).
    bool Read(std::string_view text);

    const std::vector<MailStore>& GetStores() const { return stores_; }

    // The store the e-mail account index selects: the first store, then the next one `index`
    // times. False when the walk runs past the last store.
    bool Select(uint32_t index, MailStore& store) const;

private:
    std::string home_;
    std::vector<MailStore> stores_;
};

} // namespace quillan
