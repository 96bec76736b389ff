/*
 * Holds the file-system helpers for the program's home and data: finding and creating the home
 * directory, creating, copying and deleting directory trees, reading whole files and writing them
 * atomically. AtomicFile buffers writes into a uniquely named temporary file beside the target;
 * Commit flushes, syncs, closes and renames it over the target, and destruction without a
 * successful Commit removes it. The home override is the only shared state, guarded by its own
 * mutex.
 */
#include "platform/Files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillan {

namespace {

// Guards g_homeOverride, which SetHomeDirectoryOverride writes and GetHomeDirectory reads.
std::mutex g_homeLock;
// Empty means no override, and GetHomeDirectory falls back to the environment.
std::string g_homeOverride;

std::string WithTrailingSlash(std::string path) {
    // An empty path becomes "/".
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path;
}

// Reads errno when called, so it must run right after the failing call, before anything else can
// change errno.
std::string ErrorText(const char* what, const std::string& path) {
    return std::string(what) + " '" + path + "': " + std::strerror(errno);
}

// Lists the entries of a directory, without "." and "..".
bool ListDirectory(const std::string& directory, std::vector<std::string>& files,
                   std::vector<std::string>& directories) {
    // `directory` must end with '/', because entry paths are formed by plain concatenation.
    DIR* handle = opendir(directory.c_str());
    if (!handle) {
        return false;
    }
    while (dirent* entry = readdir(handle)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        struct stat info {};
        // An entry that vanished or cannot be examined is skipped rather than failing the listing.
        if (lstat((directory + name).c_str(), &info) != 0) {
            continue;
        }
        // lstat does not follow links, so a link to a directory is listed as a file and tree walks
        // never descend through it.
        if (S_ISDIR(info.st_mode)) {
            directories.push_back(name);
        } else {
            files.push_back(name);
        }
    }
    closedir(handle);
    return true;
}

// Copies one file with the platform's own copy, which handles empty files (a stream copy that
// inserts nothing reports failure) and replaces a file already at the target.
bool CopyFile(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    return !error;
}

} // namespace

// An empty directory clears the override.
void SetHomeDirectoryOverride(std::string directory) {
    std::lock_guard lock(g_homeLock);
    g_homeOverride = std::move(directory);
}

// Tries, in order, the override, QUILLAN_HOME, XDG_DATA_HOME plus "quillan", then HOME plus
// ".local/share/quillan"; with only HOME=/home/u the result is /home/u/.local/share/quillan/. The
// directory is created on every call.
std::string GetHomeDirectory(std::string* error) {
    std::string home;
    {
        std::lock_guard lock(g_homeLock);
        // The value is copied under the lock and the lock released, so the environment lookups and
        // directory creation run without holding it.
        home = g_homeOverride;
    }
    if (home.empty()) {
        if (const char* variable = std::getenv("QUILLAN_HOME"); variable && *variable) {
            home = variable;
        } else if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
            home = WithTrailingSlash(data) + "quillan";
        } else if (const char* user = std::getenv("HOME"); user && *user) {
            home = WithTrailingSlash(user) + ".local/share/quillan";
        } else {
            if (error) {
                *error = "cannot find a home for Quillan: set QUILLAN_HOME or HOME";
            }
            return {};
        }
    }
    // CreatePath only creates components that a '/' follows, so the slash must be added first or
    // the last directory would be skipped.
    home = WithTrailingSlash(home);
    if (!CreatePath(home)) {
        if (error) {
            *error = ErrorText("cannot create the Quillan home", home);
        }
        return {};
    }
    return home;
}

bool PathExists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates each prefix that ends just before a '/': "/a/b" creates only "/a", while "/a/b/" creates
// both. The search starts at index 1 so the root "/" itself is never passed to mkdir; "" and "/"
// fail.
bool CreatePath(const std::string& path) {
    if (path.size() < 2) {
        return false;
    }
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string directory = path.substr(0, slash);
        // An existing directory is accepted; an existing file of that name fails.
        if (mkdir(directory.c_str(), 0755) != 0 && !(errno == EEXIST && IsDirectory(directory))) {
            return false;
        }
    }
    return true;
}

// Both paths must end with '/'. Walks depth-first with a stack of relative paths ending in '/', ""
// being the root; each target directory is created before its files are copied. The first failure
// stops the walk and leaves a partial copy.
bool CopyTree(const std::string& from, const std::string& to) {
    std::vector<std::string> pending{""};
    while (!pending.empty()) {
        const std::string relative = pending.back();
        pending.pop_back();
        if (!CreatePath(to + relative)) {
            return false;
        }
        std::vector<std::string> files;
        std::vector<std::string> directories;
        if (!ListDirectory(from + relative, files, directories)) {
            return false;
        }
        for (const auto& file : files) {
            if (!CopyFile(from + relative + file, to + relative + file)) {
                return false;
            }
        }
        for (const auto& directory : directories) {
            pending.push_back(relative + directory + '/');
        }
    }
    return true;
}

// Files are unlinked during the walk and directories removed only afterwards, once empty; a
// failure is recorded but the rest is still attempted.
bool DeleteTree(const std::string& path) {
    const std::string root = WithTrailingSlash(path);
    std::vector<std::string> pending{root};
    std::vector<std::string> visited;
    bool success = true;
    while (!pending.empty()) {
        const std::string directory = pending.back();
        pending.pop_back();
        visited.push_back(directory);
        std::vector<std::string> files;
        std::vector<std::string> directories;
        if (!ListDirectory(directory, files, directories)) {
            success = false;
            continue;
        }
        for (const auto& file : files) {
            // The call comes before `&& success` so that an earlier failure does not short-circuit
            // away the remaining deletions.
            success = unlink((directory + file).c_str()) == 0 && success;
        }
        for (const auto& child : directories) {
            pending.push_back(directory + child + '/');
        }
    }
    // Every directory was visited after its parent, so removing in reverse goes from the deepest up.
    for (auto directory = visited.rbegin(); directory != visited.rend(); ++directory) {
        success = rmdir(directory->c_str()) == 0 && success;
    }
    return success;
}

// Binary mode keeps the bytes unchanged. An empty file gives an empty string: copying no
// characters marks only `contents` as failed, and only `input` is checked.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream input(path, std::ios::binary);
    if (!input) {
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << input.rdbuf();
    if (input.bad()) {
        return std::nullopt;
    }
    // Moving the stream lets str() take its buffer without copying.
    return std::move(contents).str();
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    AtomicFile file(path);
    // Commit runs only after a successful Write; otherwise the destructor's Discard removes the
    // temporary file.
    const bool written = file.Write(bytes) && file.Commit();
    if (!written && error) {
        *error = file.GetError();
    }
    return written;
}

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
    // mkstemps replaces the six X's and keeps the 4-character ".tmp" suffix, e.g.
    // "feeds.xml.a1B2c3.tmp". Staying beside the target keeps the later rename on one file system.
    temporaryPath_ = path_ + ".XXXXXX.tmp";
    std::vector<char> pattern(temporaryPath_.begin(), temporaryPath_.end());
    pattern.push_back('\0');
    descriptor_ = mkstemps(pattern.data(), 4);
    if (descriptor_ < 0) {
        Fail("cannot create a file beside");
        return;
    }
    // mkstemps wrote the chosen name into the pattern, so it is read back.
    temporaryPath_ = pattern.data();
    // mkstemps creates the file readable only by its owner; the target should get ordinary
    // permissions once renamed.
    fchmod(descriptor_, 0644);
}

AtomicFile::~AtomicFile() {
    Discard();
}

void AtomicFile::Fail(const char* what) {
    // Only the first failure's message is kept; later ones just leave failed_ set.
    if (!failed_) {
        error_ = ErrorText(what, path_);
    }
    failed_ = true;
}

void AtomicFile::Discard() {
    // After Commit the descriptor is -1, so the destructor neither closes twice nor touches the
    // renamed file.
    if (descriptor_ >= 0) {
        close(descriptor_);
        descriptor_ = -1;
        unlink(temporaryPath_.c_str());
    }
}

bool AtomicFile::Write(std::string_view bytes) {
    // Data appended here only reaches disk at 64 KiB or at Commit: eight 8 KiB writes fill 65536
    // bytes, and the eighth flushes.
    if (failed_ || descriptor_ < 0) {
        return false;
    }
    constexpr size_t kBufferSize = 64 * 1024;
    pending_.append(bytes);
    return pending_.size() < kBufferSize || Flush();
}

bool AtomicFile::Flush() {
    std::string_view bytes = pending_;
    // write may take fewer bytes than asked, so the loop repeats until everything is written.
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("cannot write");
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    pending_.clear();
    return true;
}

bool AtomicFile::Commit() {
    // Order matters: flush, fsync, close, then rename, so the data is on disk before the name
    // points at it and a reader sees the old file or the complete new one.
    if (failed_ || descriptor_ < 0 || !Flush()) {
        Discard();
        return false;
    }
    if (fsync(descriptor_) != 0) {
        Fail("cannot sync");
    }
    if (close(descriptor_) != 0) {
        Fail("cannot close");
    }
    // Cleared even when close failed, because a failed close must not be retried on the same
    // descriptor.
    descriptor_ = -1;
    if (!failed_ && rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
        Fail("cannot replace");
    }
    if (failed_) {
        // On any failure the target is left as it was and the temporary file is removed.
        unlink(temporaryPath_.c_str());
        return false;
    }
    return true;
}

} // namespace quillan
