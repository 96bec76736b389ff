/*
 * Wraps one AtomicFile per download: Open starts it, Write counts bytes, and Commit or Discard
 * ends it, each leaving no file open.
 */
#include "net/DownloadFile.h"

#include <string_view>

namespace quillan {

void DownloadFile::SetTarget(std::string path) {
    Discard();
    target_ = std::move(path);
}

bool DownloadFile::Open() {
    Discard();
    // A file that fails to open is dropped, so IsOpen and Write report false afterwards.
    file_ = std::make_unique<AtomicFile>(target_);
    if (!file_->IsOpen()) {
        file_.reset();
        return false;
    }
    return true;
}

bool DownloadFile::Write(const char* bytes, size_t count) {
    if (!file_ || !file_->Write(std::string_view(bytes, count))) {
        return false;
    }
    bytesWritten_ += count;
    return true;
}

bool DownloadFile::Commit() {
    if (!file_) {
        return false;
    }
    const bool committed = file_->Commit();
    // Released even when the commit fails, so another try must Open again.
    file_.reset();
    return committed;
}

void DownloadFile::Discard() {
    file_.reset();
    bytesWritten_ = 0;
}

} // namespace quillan
