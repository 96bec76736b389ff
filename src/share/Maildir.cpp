/*
 * Writes messages into a Maildir folder so that each one appears complete or not at all. Create
 * makes tmp/, new/ and cur/. Deliver writes a file under a fresh unique name in tmp/, syncs it and
 * renames it into new/. MarkSeen renames that same name into cur/ with the seen flag, so it needs
 * the name Deliver returned.
 */
#include "share/Maildir.h"

#include "platform/Files.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quillan {

namespace {

// Maildir's unique name: seconds, then what makes it unique on this host ("M<microseconds>P<pid>Q<n>"),
// then the host name.
std::string UniqueName() {
    // Shared by every call in the process, so two deliveries in the same microsecond still differ.
    // For example, seconds 1000, 42 µs, pid 7 and count 1 on host "box" give "1000.M42P7Q1.box".
    static std::atomic<unsigned> counter{0};
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now);
    const auto microseconds = std::chrono::duration_cast<std::chrono::microseconds>(now - seconds);
    char host[256] = {};
    if (gethostname(host, sizeof(host) - 1) != 0 || host[0] == '\0') {
        std::strcpy(host, "localhost");
    }
    std::string hostName;
    // '/' and ':' cannot stand in the name; Maildir writes them as octal escapes.
    for (const char* character = host; *character; ++character) {
        hostName += *character == '/' ? "\\057" : *character == ':' ? "\\072" : std::string(1, *character);
    }
    return std::to_string(seconds.count()) + ".M" + std::to_string(microseconds.count()) + "P" +
           std::to_string(getpid()) + "Q" + std::to_string(++counter) + "." + hostName;
}

bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        // A short write loops on the rest and an interrupted call is retried; a zero return counts
        // as failure, so the loop cannot spin.
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

std::string Reason(const std::string& what) {
    // Reads errno when called, so it has to follow the failing call directly.
    return what + ": " + std::strerror(errno);
}

} // namespace

bool Maildir::Create(std::string& error) const {
    for (const char* folder : {"tmp/", "new/", "cur/"}) {
        if (!CreatePath(path_ + folder)) {
            error = Reason("cannot make " + path_ + folder);
            return false;
        }
    }
    return true;
}

bool Maildir::Deliver(std::string_view message, std::string& name, std::string& error) const {
    name = UniqueName();
    const std::string temporary = path_ + "tmp/" + name;
    // O_EXCL makes a clash with an existing file fail instead of overwriting it.
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        error = Reason("cannot create " + temporary);
        return false;
    }
    // The fsync comes before the rename, so the contents are on disk before the file shows up in
    // new/.
    bool written = WriteAll(descriptor, message) && fsync(descriptor) == 0;
    if (!written) {
        error = Reason("cannot write " + temporary);
    }
    // A failing close also counts as a write failure, but the first reason is kept when writing
    // already failed; the partial file is then unlinked.
    if (close(descriptor) != 0 && written) {
        error = Reason("cannot write " + temporary);
        written = false;
    }
    if (!written) {
        unlink(temporary.c_str());
        return false;
    }
    const std::string target = path_ + "new/" + name;
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = Reason("cannot move the message to " + target);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool Maildir::MarkSeen(const std::string& name, std::string& error) const {
    const std::string from = path_ + "new/" + name;
    const std::string to = path_ + "cur/" + name + ":2,S";
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        error = Reason("cannot move " + from);
        return false;
    }
    return true;
}

} // namespace quillan
