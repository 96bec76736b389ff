/*
 * Hands each received chunk to the caller's parser as a non-final piece. Fetch and the destructor
 * cancel any running exchange first.
 */
#include "net/XmlQueryRequest.h"

#include "xml/XmlTextParser.h"

namespace quillan {

XmlQueryRequest::~XmlQueryRequest() {
    Cancel();
}

bool XmlQueryRequest::Fetch(std::u16string url, const FormFields& fields) {
    Cancel();
    if (!parser_.Create()) {
        return false;
    }
    PrepareExchange(std::move(url), fields);
    return Start();
}

bool XmlQueryRequest::OnData(const char* bytes, size_t count) {
    return parser_.Parse(bytes, count, false);
}

bool XmlQueryRequest::OnFinished(bool ok) {
    // The final empty parse lets the parser check the document's end. A failed exchange skips it
    // and returns false.
    return ok && parser_.Parse("", 0, true);
}

} // namespace quillan
