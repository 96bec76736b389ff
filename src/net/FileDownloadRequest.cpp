/*
 * Joins the HttpRequest callbacks to a DownloadFile: the temporary file opens when the response is
 * accepted, each chunk is written as it comes, and the finish commits or discards it.
 */
#include "net/FileDownloadRequest.h"

namespace quillan {

FileDownloadRequest::~FileDownloadRequest() {
    Cancel();
}

bool FileDownloadRequest::FetchToFile(std::u16string url, const FormFields& fields, std::string path) {
    PrepareExchange(std::move(url), fields);
    file_.SetTarget(std::move(path));
    return Start();
}

uint64_t FileDownloadRequest::GetBytesWritten() const {
    const auto guard = LockState();
    return file_.GetBytesWritten();
}

bool FileDownloadRequest::OnData(const char* bytes, size_t count) {
    return file_.Write(bytes, count);
}

void FileDownloadRequest::OnResponse(bool ok) {
    // A rejected response leaves the file closed, so OnData returns false for every chunk.
    if (ok) {
        file_.Open();
    }
}

bool FileDownloadRequest::OnFinished(bool ok) {
    if (ok && file_.Commit()) {
        return true;
    }
    file_.Discard();
    return false;
}

void FileDownloadRequest::OnCancel() {
    file_.Discard();
}

} // namespace quillan
