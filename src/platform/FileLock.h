#pragma once

#include <string>

namespace quillan {

// An exclusive advisory lock on a lock file, held across threads and processes until the object
// goes. The lock file itself is left in place.
class FileLock {
public:
    enum class Wait { Block, Try };

    FileLock(const std::string& path, Wait wait);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool IsHeld() const { return held_; }

private:
    int descriptor_ = -1;
    bool held_ = false;
};

} // namespace quillan
