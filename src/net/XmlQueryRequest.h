#pragma once

#include "net/HttpRequest.h"

#include <string>

namespace quillan {

class XmlTextParser;

// A GET whose answer goes straight into an XML reader: feed search results, the version file,
// PostRank lookups, each with a parser of its own. The exchange succeeds only when the parser
// accepted the whole document. The parser is the caller's; it must outlive the request, and the
// caller reads it only while no exchange runs.
class XmlQueryRequest : public HttpRequest {
public:
    explicit XmlQueryRequest(XmlTextParser& parser) : parser_(parser) {}
    ~XmlQueryRequest() override;

    // Re-creates the parser and requests the URL, with the fields as a form body. False, without
    // starting, when the parser cannot be created or no exchange could be started.
    bool Fetch(std::u16string url, const FormFields& fields);
    bool Fetch(std::u16string url) { return Fetch(std::move(url), {}); }
    XmlTextParser& GetParser() { return parser_; }

    // HttpRequest:
    std::u16string GetContentType() const override { return {}; }
    bool IsMultipart() const override { return false; }
    std::u16string GetVerb() const override { return u"GET"; }

protected:
    // HttpRequest:
    bool OnData(const char* bytes, size_t count) override;
    bool OnFinished(bool ok) override;

private:
    XmlTextParser& parser_;
};

} // namespace quillan
