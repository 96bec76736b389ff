#pragma once

#include "net/DownloadFile.h"
#include "net/HttpRequest.h"

#include <cstdint>
#include <string>

namespace quillan {

// A GET whose answer goes to a file: favicons, media and the update package. The file is replaced
// only by a whole answer with a 2xx status; until then the answer grows in a temporary file beside
// it, whose size GetBytesWritten tells for progress.
class FileDownloadRequest : public HttpRequest {
public:
    ~FileDownloadRequest() override;

    // Downloads the URL (with the fields as a form body, none when empty) into the file at path
    // (UTF-8). False when the exchange could not be started.
    bool FetchToFile(std::u16string url, const FormFields& fields, std::string path);
    // Bytes of the answer written so far in the running or last exchange.
    uint64_t GetBytesWritten() const;

    // HttpRequest:
    std::u16string GetContentType() const override { return {}; }
    bool IsMultipart() const override { return false; }
    std::u16string GetVerb() const override { return u"GET"; }

protected:
    // HttpRequest:
    bool OnData(const char* bytes, size_t count) override;
    void OnResponse(bool ok) override;
    bool OnFinished(bool ok) override;
    void OnCancel() override;

private:
    DownloadFile file_;
};

} // namespace quillan
