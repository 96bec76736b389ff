#pragma once

#include "net/CurlHandle.h"
#include "net/HttpHeaderReader.h"
#include "net/HttpOptions.h"
#include "net/HttpValidators.h"

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>

namespace quillan {

class HttpRequest;
struct HttpThreadBlock;

// One exchange as its request thread runs it: copies what Start handed over, drives libcurl, and
// calls the request's callbacks under the HTTP lock for as long as the exchange is not abandoned.
// It lives in the request thread's frame, and so does its cancel flag: Cancel raises the flag
// (under the HTTP lock) and wakes the transfer, after which the exchange never touches its
// request again.
class HttpExchange {
public:
    // Copies the request's parameters, publishes itself in the block, marks the request running
    // and sets the start event. Runs on the request thread while Start holds the HTTP lock.
    explicit HttpExchange(HttpThreadBlock& block);
    ~HttpExchange();
    HttpExchange(const HttpExchange&) = delete;
    HttpExchange& operator=(const HttpExchange&) = delete;

    // The whole exchange: the transfer, then the callbacks that conclude it.
    void Run();
    // For Cancel, under the HTTP lock: raises the cancel flag and wakes the transfer.
    void Abandon();

private:
    // Where the exchange stands with its final answer.
    enum class Phase { WaitingForAnswer, Accepted, Refused };

    // Parses the URL; false when libcurl refuses it or its scheme is not http or https.
    bool ParseUrl(const std::string& url);
    bool SetUpTransfer();
    bool AddHeaders();
    bool SetUpBody();
    // Runs libcurl until the transfer ends, fails, stalls or is abandoned; true when it ended well.
    bool Transfer();
    // The callbacks that end the exchange, and the running flag cleared.
    void Conclude(bool transferred);
    // The final answer's headers are in: tells the request and says whether to take the body.
    bool TakeAnswer(long status);
    bool IsAbandoned();
    void NoteActivity() { lastActivity_ = std::chrono::steady_clock::now(); }

    static size_t ReceiveHeader(char* bytes, size_t size, size_t count, void* exchange);
    static size_t ReceiveBody(char* bytes, size_t size, size_t count, void* exchange);
    static size_t SendBody(char* buffer, size_t size, size_t count, void* exchange);
    static int RewindBody(void* exchange, curl_off_t offset, int origin);
    static int ReportProgress(void* exchange, curl_off_t downloadTotal, curl_off_t downloaded,
                              curl_off_t uploadTotal, curl_off_t uploaded);

    HttpThreadBlock& block_;
    HttpRequest& owner_;
    std::mutex& lock_;
    std::string contentType_;
    std::string verb_;
    bool multipart_;
    size_t bodySize_;
    HttpValidators conditions_;
    HttpOptions options_;

    // The cancel flag: written by Cancel and read here, both under the HTTP lock.
    bool abandoned_ = false;
    Phase phase_ = Phase::WaitingForAnswer;
    HttpHeaderReader headers_;
    std::chrono::steady_clock::time_point lastActivity_;
    curl_off_t downloaded_ = 0;
    curl_off_t uploaded_ = 0;

    CurlUrl url_;
    bool urlAccepted_ = false;
    CurlHeaderList headerLines_;
    CurlEasy easy_;
    CurlMulti multi_;
    bool attached_ = false;
};

} // namespace quillan
