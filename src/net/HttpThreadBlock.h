#pragma once

#include "net/HttpOptions.h"
#include "net/HttpValidators.h"

#include <cstddef>
#include <string>

namespace quillan {

class Event;
class HttpExchange;
class HttpRequest;

// What Start hands to a request thread and what the thread reports back. Start fills in the
// request half while the thread is not yet running; from then on every field is read and written
// under the HTTP lock, and the thread writes only while its exchange has not been abandoned.
struct HttpThreadBlock {
    // Owned by Start, which waits for it: the thread sets it once it has copied what it needs.
    Event* startEvent = nullptr;
    // The exchange in the request thread's frame, which holds the thread's cancel flag; Cancel
    // abandons it through this pointer while running is set, and only then.
    HttpExchange* exchange = nullptr;
    HttpRequest* owner = nullptr;
    std::u16string url;
    std::u16string contentType;
    std::u16string verb;
    bool multipart = false;
    size_t bodySize = 0;
    HttpValidators conditions;
    HttpOptions options;

    // Set once a final answer with a 2xx status has its headers.
    bool responseReceived = false;
    // Set when the whole answer was taken and the request kept it.
    bool completed = false;
    bool running = false;
    // Set when the final answer was 304 Not Modified.
    bool notModified = false;
    // The final answer's status (the last one seen when no final answer came), 0 before any.
    long statusCode = 0;
    HttpValidators validators;
};

} // namespace quillan
