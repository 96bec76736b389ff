/*
 * Opens, creating it if needed, the lock file and takes an exclusive flock on that descriptor; the
 * descriptor stays open for the object's life, so the lock does too.
 */
#include "platform/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quillan {

FileLock::FileLock(const std::string& path, Wait wait) {
    descriptor_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor_ < 0) {
        return;
    }
    const int operation = LOCK_EX | (wait == Wait::Try ? LOCK_NB : 0);
    int result = 0;
    do {
        result = flock(descriptor_, operation);
    } while (result != 0 && errno == EINTR);
    held_ = result == 0;
}

FileLock::~FileLock() {
    if (descriptor_ >= 0) {
        close(descriptor_); // closing releases the lock
    }
}

} // namespace quillan
