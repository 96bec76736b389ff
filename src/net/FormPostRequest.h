#pragma once

#include "net/HttpRequest.h"

#include <string>

namespace quillan {

// A form POST whose answer is kept in memory (GetResponse): the bookmarking service.
class FormPostRequest : public HttpRequest {
public:
    ~FormPostRequest() override;

    // Posts the fields, form-encoded, to the URL. False when the exchange could not be started.
    bool Fetch(std::u16string url, const FormFields& fields);

    // HttpRequest:
    std::u16string GetContentType() const override { return u"application/x-www-form-urlencoded"; }
    bool IsMultipart() const override { return false; }
    std::u16string GetVerb() const override { return u"POST"; }
};

} // namespace quillan
