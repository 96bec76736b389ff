/*
 * Joins the HttpRequest callbacks to a DownloadFile and the caller's XML parser: each chunk of the
 * answer is parsed first and then written, so a chunk the parser rejects is never written. The
 * file opens only once the response is accepted.
 */
#include "net/FeedDownloadRequest.h"

#include "xml/XmlTextParser.h"

namespace quillan {

FeedDownloadRequest::~FeedDownloadRequest() {
    Cancel();
}

bool FeedDownloadRequest::FetchToFile(std::u16string url, const FormFields& fields, std::string path) {
    Cancel();
    // Cancel runs first so that no exchange is feeding the parser while Create remakes it.
    if (!parser_.Create()) {
        return false;
    }
    PrepareExchange(std::move(url), fields);
    file_.SetTarget(std::move(path));
    return Start();
}

uint64_t FeedDownloadRequest::GetBytesWritten() const {
    const auto guard = LockState();
    return file_.GetBytesWritten();
}

bool FeedDownloadRequest::OnData(const char* bytes, size_t count) {
    return file_.IsOpen() && parser_.Parse(bytes, count, false) && file_.Write(bytes, count);
}

void FeedDownloadRequest::OnResponse(bool ok) {
    if (ok) {
        file_.Open();
    }
}

bool FeedDownloadRequest::OnFinished(bool ok) {
    // The final Parse with true ends the document; a document cut short fails here and the target
    // file stays as it was.
    if (ok && file_.IsOpen() && parser_.Parse("", 0, true) && file_.Commit()) {
        return true;
    }
    file_.Discard();
    return false;
}

void FeedDownloadRequest::OnCancel() {
    file_.Discard();
}

} // namespace quillan
