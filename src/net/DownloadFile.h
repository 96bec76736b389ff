#pragma once

#include "platform/Files.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace quillan {

// The file a download goes to: the answer is written to a temporary file beside the target, which
// replaces the target only when Commit is called after the whole answer was taken. A failed or
// cancelled download therefore leaves the previous file as it was, and its temporary file is
// removed.
class DownloadFile {
public:
    // Discards a download in progress and names the file of the next one (UTF-8).
    void SetTarget(std::string path);
    const std::string& GetTarget() const { return target_; }

    // Starts the temporary file; false when it cannot be created.
    bool Open();
    bool IsOpen() const { return file_ != nullptr; }
    bool Write(const char* bytes, size_t count);
    // Puts the written file in place of the target; false (and the target untouched) when any
    // write or the replacement failed.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Discard();
    // Bytes written since Open.
    uint64_t GetBytesWritten() const { return bytesWritten_; }

private:
    std::string target_;
    std::unique_ptr<AtomicFile> file_;
    uint64_t bytesWritten_ = 0;
};

} // namespace quillan
