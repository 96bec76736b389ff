/*
 * Posts form fields through the HttpRequest base, which keeps the answer in memory.
 */
#include "net/FormPostRequest.h"

namespace quillan {

FormPostRequest::~FormPostRequest() {
    Cancel();
}

bool FormPostRequest::Fetch(std::u16string url, const FormFields& fields) {
    PrepareExchange(std::move(url), fields);
    return Start();
}

} // namespace quillan
