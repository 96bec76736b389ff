#pragma once

#include <optional>
#include <string>
#include <string_view>

// File and directory services: the Quillan home, whole-directory work, and atomic replacement of
// files. Paths are UTF-8; directory paths end with '/'.
namespace quillan {

// The home holds everything a running Quillan keeps: $QUILLAN_HOME, else $XDG_DATA_HOME/quillan/,
// else ~/.local/share/quillan/. It is created on first use. Returns an empty string (and the reason
// in *error when given) when it cannot be created.
std::string GetHomeDirectory(std::string* error = nullptr);

// Makes GetHomeDirectory answer with this directory for the rest of the process (quillan-cli --home).
void SetHomeDirectoryOverride(std::string directory);

bool PathExists(const std::string& path);
bool IsDirectory(const std::string& path);

// Makes every directory along the path that is followed by '/'; existing ones are fine. Fails for a
// path shorter than two characters or when a directory cannot be made.
bool CreatePath(const std::string& path);

// Copies the directory tree below `from` into `to` (both ending with '/'), walking it with a work
// list rather than recursion.
bool CopyTree(const std::string& from, const std::string& to);

// Removes the directory and everything below it, files first, then directories from the deepest up.
bool DeleteTree(const std::string& path);

std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces the file with the bytes: written to a temporary name beside it, flushed, synced and
// renamed over the old file only when every write succeeded. On failure the old file is untouched.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// A file being written to replace another atomically: Write as often as needed (small writes are
// buffered), then Commit. If it
// is destroyed without a successful Commit, the temporary file is removed and the target untouched.
class AtomicFile {
public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool IsOpen() const { return descriptor_ >= 0; }
    bool Write(std::string_view bytes);
    bool Commit();
    const std::string& GetError() const { return error_; }

private:
    void Fail(const char* what);
    void Discard();
    bool Flush();

    std::string path_;
    std::string temporaryPath_;
    std::string pending_;
    std::string error_;
    int descriptor_ = -1;
    bool failed_ = false;
};

} // namespace quillan
