#include "platform/InstanceLock.h"

#include "platform/Files.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace quillan {

InstanceLock::~InstanceLock() {
    Release();
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        Release();
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

InstanceLockStatus InstanceLock::TryAcquire(const std::string& home) {
    Release();
    // Opened without truncating: the holder's process id must survive a refused attempt.
    const int descriptor = open((home + kFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return InstanceLockStatus::kFailed;
    }
    int result;
    do {
        result = flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const bool busy = errno == EWOULDBLOCK;
        close(descriptor);
        return busy ? InstanceLockStatus::kBusy : InstanceLockStatus::kFailed;
    }
    descriptor_ = descriptor;
    const std::string processId = std::to_string(getpid()) + '\n';
    if (ftruncate(descriptor_, 0) == 0) {
        // The id is only informative; the lock holds whether or not it could be written.
        [[maybe_unused]] const auto written = pwrite(descriptor_, processId.data(), processId.size(), 0);
    }
    return InstanceLockStatus::kAcquired;
}

void InstanceLock::Release() {
    if (descriptor_ >= 0) {
        // The file stays (removing it would let a newcomer lock a fresh file while a waiter still
        // holds the old one open); only the holder's id goes.
        [[maybe_unused]] const int truncated = ftruncate(descriptor_, 0);
        close(descriptor_);
        descriptor_ = -1;
    }
}

int InstanceLock::GetHolderProcessId(const std::string& home) {
    const auto text = ReadWholeFile(home + kFileName);
    if (!text) {
        return 0;
    }
    int processId = 0;
    const std::string_view digits(*text);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), processId);
    return error == std::errc() && processId > 0 ? processId : 0;
}

} // namespace quillan
