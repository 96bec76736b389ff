#include "net/HttpExchange.h"

#include "net/HttpRequest.h"
#include "net/HttpThreadBlock.h"
#include "net/HttpThreads.h"
#include "net/RequestUrl.h"
#include "platform/Event.h"
#include "platform/Utf.h"

#include <algorithm>
#include <cstdio>

namespace quillan {

namespace {

constexpr long kMaximumRedirects = 10;
constexpr char kWebProtocols[] = "http,https";
// The longest the transfer sleeps without looking at its limits; Cancel wakes it earlier.
constexpr std::chrono::milliseconds kLongestPoll{1000};

long ToMilliseconds(std::chrono::milliseconds duration) {
    return static_cast<long>(duration.count());
}

} // namespace

HttpExchange::HttpExchange(HttpThreadBlock& block)
    : block_(block), owner_(*block.owner), lock_(HttpThreads::Get().GetLock()),
      contentType_(ToUtf8(block.contentType)), verb_(ToUtf8(block.verb)), multipart_(block.multipart),
      bodySize_(block.bodySize), conditions_(block.conditions), options_(block.options),
      lastActivity_(std::chrono::steady_clock::now()), easy_(curl_easy_init()), multi_(curl_multi_init()) {
    urlAccepted_ = ParseUrl(EscapeRequestUrl(ToUtf8(block.url)));
    block.exchange = this;
    block.running = true;
    // From here on Start may return, and the block is touched only under the HTTP lock.
    block.startEvent->Set();
}

HttpExchange::~HttpExchange() {
    if (attached_) {
        curl_multi_remove_handle(multi_.Get(), easy_.Get());
    }
}

void HttpExchange::Run() {
    const bool transferred = urlAccepted_ && SetUpTransfer() && Transfer();
    Conclude(transferred);
}

void HttpExchange::Abandon() {
    abandoned_ = true;
    if (multi_) {
        curl_multi_wakeup(multi_.Get());
    }
}

bool HttpExchange::ParseUrl(const std::string& url) {
    url_ = CurlUrl(curl_url());
    // Without a guessing flag, a URL must name its scheme.
    if (!url_ || curl_url_set(url_.Get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return false;
    }
    char* scheme = nullptr;
    if (curl_url_get(url_.Get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
        return false;
    }
    const CurlString ownedScheme(scheme);
    const std::string_view name = ownedScheme.Get();
    return name == "http" || name == "https";
}

bool HttpExchange::SetUpTransfer() {
    CURL* easy = easy_.Get();
    if (!easy || !multi_) {
        return false;
    }
    bool ok =
        curl_easy_setopt(easy, CURLOPT_CURLU, url_.Get()) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kWebProtocols) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaximumRedirects) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_USERAGENT, std::string(HttpRequest::kUserAgent).c_str()) == CURLE_OK &&
        // Every encoding libcurl can decode is accepted; the callbacks see the decoded body.
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ToMilliseconds(options_.connectTimeLimit)) ==
            CURLE_OK &&
        // A proxy's own answer to CONNECT is not the server's answer.
        curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpExchange::ReceiveHeader) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpExchange::ReceiveBody) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpExchange::ReportProgress) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this) == CURLE_OK &&
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
    // Proxies: libcurl reads http_proxy, https_proxy, all_proxy and no_proxy from the environment
    // by itself; nothing here changes that.
    if (ok && !options_.certificateAuthorities.empty()) {
        ok = curl_easy_setopt(easy, CURLOPT_CAINFO, options_.certificateAuthorities.c_str()) == CURLE_OK;
    }
    return ok && AddHeaders() && SetUpBody();
}

bool HttpExchange::AddHeaders() {
    // Only "*/*" is accepted, and caches on the way are asked for a fresh answer.
    if (!AppendHeaderLine(headerLines_, "Accept: */*") ||
        !AppendHeaderLine(headerLines_, "Pragma: no-cache")) {
        return false;
    }
    if (multipart_) {
        if (!AppendHeaderLine(headerLines_, "Content-Type: multipart/form-data; boundary=" +
                                                std::string(HttpRequest::kMultipartBoundary))) {
            return false;
        }
    } else if (!contentType_.empty()) {
        if (!AppendHeaderLine(headerLines_, "Content-Type: " + contentType_)) {
            return false;
        }
    } else if (bodySize_ > 0 && !AppendHeaderLine(headerLines_, "Content-Type:")) {
        // A body without a content type goes without the one libcurl would add for a POST.
        return false;
    }
    if (IsSendableHeaderValue(conditions_.entityTag) &&
        !AppendHeaderLine(headerLines_, "If-None-Match: " + conditions_.entityTag)) {
        return false;
    }
    if (IsSendableHeaderValue(conditions_.lastModified) &&
        !AppendHeaderLine(headerLines_, "If-Modified-Since: " + conditions_.lastModified)) {
        return false;
    }
    return curl_easy_setopt(easy_.Get(), CURLOPT_HTTPHEADER, headerLines_.Get()) == CURLE_OK;
}

bool HttpExchange::SetUpBody() {
    CURL* easy = easy_.Get();
    const bool isPost = verb_ == "POST";
    if (bodySize_ > 0 || isPost) {
        // The body is read through the request's ReadBody; its size is known, so it is not chunked.
        if (curl_easy_setopt(easy, CURLOPT_POST, 1L) != CURLE_OK ||
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bodySize_)) !=
                CURLE_OK ||
            curl_easy_setopt(easy, CURLOPT_READFUNCTION, &HttpExchange::SendBody) != CURLE_OK ||
            curl_easy_setopt(easy, CURLOPT_READDATA, this) != CURLE_OK ||
            curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, &HttpExchange::RewindBody) != CURLE_OK ||
            curl_easy_setopt(easy, CURLOPT_SEEKDATA, this) != CURLE_OK) {
            return false;
        }
    }
    // Any verb but the two that libcurl's options already say is sent as it is (a GET that carries
    // a form body among them).
    if ((!isPost && bodySize_ > 0) || (!isPost && verb_ != "GET")) {
        return curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, verb_.c_str()) == CURLE_OK;
    }
    return true;
}

bool HttpExchange::Transfer() {
    if (curl_multi_add_handle(multi_.Get(), easy_.Get()) != CURLM_OK) {
        return false;
    }
    attached_ = true;
    int active = 1;
    while (true) {
        if (curl_multi_perform(multi_.Get(), &active) != CURLM_OK) {
            return false;
        }
        if (active == 0) {
            break;
        }
        if (IsAbandoned()) {
            return false;
        }
        const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - lastActivity_);
        if (idle >= options_.stallTimeLimit) {
            return false;
        }
        const auto wait = std::min(options_.stallTimeLimit - idle, kLongestPoll);
        if (curl_multi_poll(multi_.Get(), nullptr, 0, static_cast<int>(wait.count()), nullptr) != CURLM_OK) {
            return false;
        }
    }
    int remaining = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_.Get(), &remaining)) {
        if (message->msg == CURLMSG_DONE) {
            return message->data.result == CURLE_OK;
        }
    }
    return false;
}

void HttpExchange::Conclude(bool transferred) {
    std::lock_guard guard(lock_);
    if (abandoned_) {
        return;
    }
    switch (phase_) {
    case Phase::WaitingForAnswer:
        owner_.OnResponse(false);
        break;
    case Phase::Accepted:
        block_.completed = owner_.OnFinished(transferred) && transferred;
        break;
    case Phase::Refused:
        break;
    }
    block_.running = false;
    HttpThreads::Get().GetExchangeEnded().notify_all();
}

bool HttpExchange::TakeAnswer(long status) {
    std::lock_guard guard(lock_);
    if (abandoned_) {
        return false;
    }
    block_.statusCode = status;
    block_.validators = headers_.GetValidators();
    if (status >= 200 && status < 300) {
        phase_ = Phase::Accepted;
        block_.responseReceived = true;
        owner_.OnResponse(true);
        return true;
    }
    phase_ = Phase::Refused;
    block_.notModified = status == 304;
    owner_.OnResponse(false);
    return false;
}

bool HttpExchange::IsAbandoned() {
    std::lock_guard guard(lock_);
    return abandoned_;
}

size_t HttpExchange::ReceiveHeader(char* bytes, size_t size, size_t count, void* exchange) {
    auto& self = *static_cast<HttpExchange*>(exchange);
    const size_t length = size * count;
    self.NoteActivity();
    // Lines after the final answer's headers are trailers of its body.
    if (self.phase_ != Phase::WaitingForAnswer || !self.headers_.AddLine(std::string_view(bytes, length))) {
        return length;
    }
    long status = 0;
    curl_easy_getinfo(self.easy_.Get(), CURLINFO_RESPONSE_CODE, &status);
    const bool isInterim = status < 200;
    // libcurl follows a redirect that names where to go (304 names nothing to follow); a loop or
    // a scheme other than http and https makes it fail instead.
    const bool isFollowedRedirect =
        status >= 300 && status < 400 && status != 304 && self.headers_.HasLocation();
    if (isInterim || isFollowedRedirect) {
        std::lock_guard guard(self.lock_);
        if (!self.abandoned_) {
            self.block_.statusCode = status;
        }
        return length;
    }
    return self.TakeAnswer(status) ? length : 0;
}

size_t HttpExchange::ReceiveBody(char* bytes, size_t size, size_t count, void* exchange) {
    auto& self = *static_cast<HttpExchange*>(exchange);
    const size_t length = size * count;
    self.NoteActivity();
    std::lock_guard guard(self.lock_);
    if (self.abandoned_ || self.phase_ != Phase::Accepted) {
        return CURL_WRITEFUNC_ERROR;
    }
    return self.owner_.OnData(bytes, length) ? length : CURL_WRITEFUNC_ERROR;
}

size_t HttpExchange::SendBody(char* buffer, size_t size, size_t count, void* exchange) {
    auto& self = *static_cast<HttpExchange*>(exchange);
    self.NoteActivity();
    std::lock_guard guard(self.lock_);
    size_t filled = 0;
    if (self.abandoned_ || !self.owner_.ReadBody(buffer, size * count, filled)) {
        return CURL_READFUNC_ABORT;
    }
    return filled;
}

int HttpExchange::RewindBody(void* exchange, curl_off_t offset, int origin) {
    auto& self = *static_cast<HttpExchange*>(exchange);
    std::lock_guard guard(self.lock_);
    if (self.abandoned_ || origin != SEEK_SET || offset < 0 ||
        !self.owner_.RewindBody(static_cast<size_t>(offset))) {
        return CURL_SEEKFUNC_FAIL;
    }
    return CURL_SEEKFUNC_OK;
}

int HttpExchange::ReportProgress(void* exchange, curl_off_t, curl_off_t downloaded, curl_off_t,
                                 curl_off_t uploaded) {
    // Bytes libcurl moved without a callback (the body of a redirect it skips) count as activity.
    auto& self = *static_cast<HttpExchange*>(exchange);
    if (downloaded != self.downloaded_ || uploaded != self.uploaded_) {
        self.downloaded_ = downloaded;
        self.uploaded_ = uploaded;
        self.NoteActivity();
    }
    return 0;
}

} // namespace quillan
