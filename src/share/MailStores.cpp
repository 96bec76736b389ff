/*
 * Builds the ordered list of stores a share can be sent from. The constructor puts the built-in
 * outbox at index 0, and Read appends one store per account line, so the file's k-th account
 * (counting from 0) sits at index k+1. Load reads the home's accounts file into that list when the
 * file can be read. Select turns an e-mail account index into a copy of one store.
 */
#include "share/MailStores.h"

#include "platform/Files.h"

#include <cctype>
#include <pwd.h>
#include <unistd.h>

namespace quillan {

namespace {

// Strips every character isspace accepts at both ends; since '\r' is one of them, lines of a CR LF
// file come out the same as LF ones.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// The local user's address: the login name at the host name.
std::string LocalAddress() {
    std::string user;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name) {
        user = entry->pw_name;
    }
    char host[256] = {};
    if (gethostname(host, sizeof(host) - 1) != 0 || host[0] == '\0') {
        std::string_view("localhost").copy(host, sizeof(host) - 1);
    }
    return (user.empty() ? std::string("quillan") : user) + "@" + host;
}

std::string FolderName(std::string_view name) {
    std::string folder;
    for (const char character : name) {
        const bool kept = std::isalnum(static_cast<unsigned char>(character)) || character == '.' ||
                          character == '_' || character == '-';
        // Each byte outside the kept set becomes '_', so "Work Mail/1" gives "Work_Mail_1"; an
        // empty name gives "_", because the check below finds no byte other than '.'.
        folder.push_back(kept ? character : '_');
    }
    // "." and ".." must not lead out of the accounts' folder.
    if (folder.find_first_not_of('.') == std::string::npos) {
        folder.insert(0, "_");
    }
    return folder;
}

} // namespace

MailStores::MailStores(const std::string& home) : home_(home) {
    MailStore outbox;
    outbox.name = "Outbox";
    outbox.fromAddress = LocalAddress();
    outbox.outboxPath = home + "Mail/Outbox/";
    stores_.push_back(std::move(outbox));
}

MailStores MailStores::Load(const std::string& home) {
    MailStores stores(home);
    // A missing or unreadable file leaves only the built-in outbox. Read's result is dropped, so a
    // file with unknown lines still yields every account it names.
    if (const std::optional<std::string> text = ReadWholeFile(home + kMailAccountsFileName)) {
        stores.Read(*text);
    }
    return stores;
}

bool MailStores::Read(std::string_view text) {
    bool valid = true;
    // The store the keys go to: the built-in outbox until the first account line.
    size_t current = 0;
    size_t position = 0;
    while (position < text.size()) {
        size_t end = text.find('\n', position);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = Trim(text.substr(position, end - position));
        position = end + 1;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // Needs at least one character between the brackets. "[]" falls through and, having no
        // '=', marks the text invalid, while "[ ]" makes an account with an empty name.
        if (line.front() == '[' && line.back() == ']' && line.size() > 2) {
            MailStore account;
            account.name = std::string(Trim(line.substr(1, line.size() - 2)));
            account.outboxPath = home_ + "Mail/Accounts/" + FolderName(account.name) + "/";
            stores_.push_back(std::move(account));
            current = stores_.size() - 1;
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            valid = false;
            continue;
        }
        const std::string_view key = Trim(line.substr(0, equals));
        std::string value(Trim(line.substr(equals + 1)));
        MailStore& store = stores_[current];
        if (key == "from") {
            store.fromAddress = std::move(value);
        } else if (current > 0 && key == "smtp") {
            store.smtpUrl = std::move(value);
        } else if (current > 0 && key == "user") {
            store.user = std::move(value);
        } else if (current > 0 && key == "password") {
            store.password = std::move(value);
        } else {
            valid = false;
        }
    }
    return valid;
}

bool MailStores::Select(uint32_t index, MailStore& store) const {
    // The handheld opens the first store and then moves on one row at a time; a move past the
    // last row fails the walk.
    size_t position = 0;
    // With three stores, indexes 0 and 2 give stores 0 and 2; index 3 makes the third move reach
    // position 3 and fails, leaving `store` untouched.
    for (uint32_t moves = 0; moves < index; ++moves) {
        if (++position >= stores_.size()) {
            return false;
        }
    }
    store = stores_[position];
    return true;
}

} // namespace quillan
