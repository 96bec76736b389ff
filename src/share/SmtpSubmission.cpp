/*
 * Submits one composed message over SMTP with a single blocking libcurl transfer. It first checks
 * the account URL and recipients. It then configures a fresh easy handle with the envelope, the
 * upload callback, the HTTP client's time limits and the TLS policy, and lets curl_easy_perform
 * run the whole exchange. The message is streamed from memory by ReadUpload, which consumes the
 * view held in UploadSource.
 */
#include "share/SmtpSubmission.h"

#include "net/CurlHandle.h"
#include "net/HttpRequest.h"
#include "net/HttpThreads.h"
#include "share/MailStores.h"

#include <algorithm>
#include <cstring>

namespace quillan {

namespace {

// The message as libcurl reads it for the DATA command.
struct UploadSource {
    std::string_view remaining;
};

// Copies as much of the rest as fits in libcurl's buffer and advances the view; returning 0 once
// nothing remains tells libcurl the message has ended.
size_t ReadUpload(char* buffer, size_t size, size_t count, void* userData) {
    auto* source = static_cast<UploadSource*>(userData);
    const size_t taken = std::min(size * count, source->remaining.size());
    std::memcpy(buffer, source->remaining.data(), taken);
    source->remaining.remove_prefix(taken);
    return taken;
}

bool IsSmtpUrl(std::string_view url) {
    return url.starts_with("smtp://") || url.starts_with("smtps://");
}

} // namespace

bool SubmitOverSmtp(const MailStore& store, std::string_view envelopeFrom,
                    const std::vector<std::string>& recipients, std::string_view message,
                    std::string& error) {
    if (!IsSmtpUrl(store.smtpUrl)) {
        error = "the account's server is not an smtp:// or smtps:// URL: " + store.smtpUrl;
        return false;
    }
    if (recipients.empty()) {
        error = "the message has no recipient";
        return false;
    }
    // libcurl's global set-up is the HTTP client's.
    HttpThreads::Get();
    const HttpOptions options = HttpRequest::GetDefaultOptions();
    CurlEasy easy(curl_easy_init());
    if (!easy) {
        error = "libcurl could not make a handle";
        return false;
    }
    CurlHeaderList recipientList;
    for (const std::string& recipient : recipients) {
        // Each recipient goes into the list as "<address>", one RCPT TO apiece.
        if (!AppendHeaderLine(recipientList, "<" + recipient + ">")) {
            error = "out of memory";
            return false;
        }
    }
    const std::string from = "<" + std::string(envelopeFrom) + ">";
    UploadSource source{message};
    // Zeroed so that an empty buffer after a failure shows libcurl wrote no detail; the
    // curl_easy_strerror text is used instead.
    char reason[CURL_ERROR_SIZE] = {};
    CURL* handle = easy.Get();
    // The chain stops at the first option libcurl refuses. source, from, reason and recipientList
    // are locals that outlive curl_easy_perform. The stall limit is converted to seconds below one
    // byte per second: 30000 ms gives 30, and anything under 1000 ms rounds up to 1.
    bool ok = curl_easy_setopt(handle, CURLOPT_URL, store.smtpUrl.c_str()) == CURLE_OK &&
              curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps") == CURLE_OK &&
              curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
              curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, reason) == CURLE_OK &&
              curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.c_str()) == CURLE_OK &&
              curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipientList.Get()) == CURLE_OK &&
              curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L) == CURLE_OK &&
              curl_easy_setopt(handle, CURLOPT_READFUNCTION, ReadUpload) == CURLE_OK &&
              curl_easy_setopt(handle, CURLOPT_READDATA, &source) == CURLE_OK &&
              curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size())) ==
                  CURLE_OK &&
              curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                               static_cast<long>(options.connectTimeLimit.count())) == CURLE_OK &&
              curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK &&
              curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME,
                               std::max(1L, static_cast<long>(options.stallTimeLimit.count() / 1000))) ==
                  CURLE_OK &&
              curl_easy_setopt(handle, CURLOPT_USE_SSL,
                               store.user.empty() ? static_cast<long>(CURLUSESSL_TRY)
                                                  : static_cast<long>(CURLUSESSL_ALL)) == CURLE_OK;
    // Credentials are set only when there is a user name, which is also what made TLS mandatory
    // above.
    if (ok && !store.user.empty()) {
        ok = curl_easy_setopt(handle, CURLOPT_USERNAME, store.user.c_str()) == CURLE_OK &&
             curl_easy_setopt(handle, CURLOPT_PASSWORD, store.password.c_str()) == CURLE_OK;
    }
    if (ok && !options.certificateAuthorities.empty()) {
        ok = curl_easy_setopt(handle, CURLOPT_CAINFO, options.certificateAuthorities.c_str()) == CURLE_OK;
    }
    if (!ok) {
        error = "libcurl refused an option of the SMTP exchange";
        return false;
    }
    const CURLcode result = curl_easy_perform(handle);
    if (result != CURLE_OK) {
        error = reason[0] != '\0' ? std::string(reason) : std::string(curl_easy_strerror(result));
        return false;
    }
    return true;
}

} // namespace quillan
