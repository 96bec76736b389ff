#pragma once

#include "net/DownloadFile.h"
#include "net/HttpRequest.h"

#include <cstdint>
#include <string>

namespace quillan {

class XmlTextParser;

// A GET of a feed whose bytes go to a file and a parser at once (the feed refresh writes feed.xml
// while the scan parser reads it). The file is replaced only when the answer came whole with a 2xx
// status and the parser accepted the whole document. The parser is the caller's; it must outlive
// the request, and the caller reads it only while no exchange runs.
class FeedDownloadRequest : public HttpRequest {
public:
    explicit FeedDownloadRequest(XmlTextParser& parser) : parser_(parser) {}
    ~FeedDownloadRequest() override;

    // Re-creates the parser and downloads the URL into the file at path (UTF-8). False, without
    // starting, when the parser cannot be created or no exchange could be started.
    bool FetchToFile(std::u16string url, const FormFields& fields, std::string path);
    // Bytes of the answer written so far in the running or last exchange.
    uint64_t GetBytesWritten() const;
    XmlTextParser& GetParser() { return parser_; }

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
    XmlTextParser& parser_;
    DownloadFile file_;
};

} // namespace quillan
