#pragma once

#include <string>

namespace quillan {

// What TryAcquire found.
enum class InstanceLockStatus {
    kAcquired, // this object now holds the home for writing
    kBusy,     // another process (or another lock object) holds it
    kFailed,   // the lock file cannot be made or locked
};

// The single-instance lock of a Quillan home: whoever changes the home (the GUI for its whole run,
// a changing quillan-cli command) holds it, so that two writers never work on the same files. It is
// an advisory lock on the file ".lock" in the home, dropped by the system when the holder ends, so a
// crash never leaves the home locked. The file also names the holder's process id.
class InstanceLock {
public:
    static constexpr const char* kFileName = ".lock";

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock of the home (a directory path ending with '/'), without waiting. A lock this
    // object already holds is released first.
    InstanceLockStatus TryAcquire(const std::string& home);
    bool IsHeld() const { return descriptor_ >= 0; }
    void Release();

    // The process id the lock file names, or 0 when there is none; meant for messages only.
    static int GetHolderProcessId(const std::string& home);

private:
    int descriptor_ = -1;
};

} // namespace quillan
