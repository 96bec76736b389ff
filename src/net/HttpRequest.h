#pragma once

#include "net/HttpOptions.h"
#include "net/HttpThreadBlock.h"
#include "net/HttpValidators.h"
#include "net/UrlEncoding.h"

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace quillan {

// One HTTP exchange at a time on a thread of its own: Start hands the request to a new thread,
// which streams the answer into the virtual callbacks while the owner polls IsRunning and then
// reads Succeeded. Subclasses decide where the answer goes (a file, a parser, memory).
//
// Every callback runs on the request thread under the process-wide HTTP lock, and only until
// Cancel: once Cancel has returned, no callback of this object runs again, so it may be destroyed
// at once even while its thread is still winding down. Callbacks must not call into a request
// (the lock is not recursive). A subclass's destructor calls Cancel first, so that no callback
// runs while its members go.
//
// Only http and https URLs are fetched, after redirects too; redirects are followed. An exchange
// succeeds only when its final answer has a 2xx status and the whole body was taken. The proxy
// variables (http_proxy, https_proxy, no_proxy...) are honoured as libcurl honours them.
class HttpRequest {
public:
    static constexpr int kThreadPriority = 5;
    static constexpr std::string_view kUserAgent = "INet_OrvApp";
    static constexpr std::string_view kMultipartBoundary = "ou812--------------8c405ee4e38917c";

    HttpRequest();
    // Cancels a running exchange.
    virtual ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // The virtual operations, in their slot order.

    // Abandons a running exchange and returns at once; IsRunning is false from then on and no
    // callback follows. Does nothing when no exchange runs. Any thread may call it.
    virtual void Cancel();
    // Whether the final answer's headers arrived with a 2xx status.
    virtual bool HasResponse() const;
    // Whether the last exchange took its whole answer and the subclass kept it.
    virtual bool Succeeded() const;
    virtual bool IsRunning() const;
    // Waits until the exchange stops running or the time limit passes; returns IsRunning then.
    bool WaitWhileRunning(std::chrono::milliseconds timeLimit) const;
    // Empty for none.
    virtual std::u16string GetContentType() const = 0;
    virtual bool IsMultipart() const = 0;
    virtual std::u16string GetVerb() const = 0;

protected:
    // A piece of the (decoded) body; false stops the exchange as a failure. The base appends it to
    // the response buffer.
    virtual bool OnData(const char* bytes, size_t count);
    // Fills the buffer from the request body; count 0 means the body is done. False fails.
    virtual bool ReadBody(char* buffer, size_t capacity, size_t& count);
    // True when the final answer's headers arrived with a 2xx status; false when the exchange
    // ended without such an answer (bad URL, no connection, another status, time limit). Nothing
    // else follows a false.
    virtual void OnResponse(bool ok);
    // After OnResponse(true): whether the whole body arrived. The result says whether the
    // subclass kept the answer (a parser accepted it, a file was put in place); only then does the
    // exchange succeed. The base returns ok.
    virtual bool OnFinished(bool ok);

public:
    // Starts an exchange with the URL and body set by a fetch operation, abandoning a running one.
    // False when no thread could be started.
    virtual bool Start();

protected:
    // Called by Cancel, under the HTTP lock, when it abandoned a running exchange: the place to
    // drop what the exchange had begun (a temporary file).
    virtual void OnCancel();

public:
    // Whether the final answer was 304 Not Modified, to conditions set with SetConditions.
    bool NotModified() const;
    // The final answer's status code; 0 before one arrived.
    long GetStatusCode() const;
    // The final answer's ETag and Last-Modified values.
    HttpValidators GetValidators() const;
    // Conditions sent with every following exchange: If-None-Match with the entity tag,
    // If-Modified-Since with the last-modified time (as the server wrote it). Empty values send
    // nothing.
    void SetConditions(HttpValidators conditions);
    void SetOptions(const HttpOptions& options);
    const HttpOptions& GetOptions() const { return options_; }
    // The options that requests made from now on start with.
    static void SetDefaultOptions(const HttpOptions& options);
    static HttpOptions GetDefaultOptions();

    // The answer collected by the base OnData; read it once IsRunning is false.
    const std::string& GetResponse() const { return response_; }
    const std::u16string& GetUrl() const { return url_; }

protected:
    // What every fetch operation does before Start: cancels, stores the URL, and makes the form
    // encoding of the fields the request body (no body for no fields).
    void PrepareExchange(std::u16string url, const FormFields& fields);
    // The HTTP lock, for subclasses' own getters of what the callbacks write.
    std::unique_lock<std::mutex> LockState() const;

private:
    friend class HttpExchange;

    // Moves the upload back to the offset, for libcurl when it must send the body again.
    bool RewindBody(size_t offset);

    std::string uploadBody_;
    size_t uploadPosition_ = 0;
    std::string response_;
    HttpThreadBlock block_;
    std::u16string url_;
    HttpOptions options_;
    HttpValidators conditions_;
};

} // namespace quillan
