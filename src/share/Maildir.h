#pragma once

#include <string>
#include <string_view>

namespace quillan {

// A mail folder in the Maildir layout (tmp/, new/, cur/): messages are written into tmp/ and
// moved into new/ only when complete, so that a reader never sees half a message.
class Maildir {
public:
    // The folder at the path (ending with '/').
    explicit Maildir(std::string path) : path_(std::move(path)) {}

    // Makes the folder and its three subfolders; existing ones are fine.
    bool Create(std::string& error) const;
    // Writes the message into tmp/, syncs it and moves it into new/. The file name (unique within
    // the folder) comes back in `name`.
    bool Deliver(std::string_view message, std::string& name, std::string& error) const;
    // Moves a delivered message from new/ to cur/ with the "seen" flag: it has been dealt with.
    bool MarkSeen(const std::string& name, std::string& error) const;

    const std::string& GetPath() const { return path_; }

private:
    std::string path_;
};

} // namespace quillan
