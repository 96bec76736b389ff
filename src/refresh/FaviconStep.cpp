/*
 * Builds a site's favicon address from a feed URL and downloads it once into a channel's icon
 * file.
 */
#include "refresh/FaviconStep.h"

#include "net/FileDownloadRequest.h"
#include "net/UrlHost.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "refresh/RequestWait.h"

namespace quillan {

std::optional<std::u16string> MakeFaviconUrl(std::u16string_view feedUrl) {
    const std::optional<std::string> host = FindUrlHost(ToUtf8(feedUrl));
    if (!host || host->empty()) {
        return std::nullopt;
    }
    const bool ipv6 = host->find(':') != std::string::npos;
    return ToUtf16("http://" + (ipv6 ? "[" + *host + "]" : *host) + "/favicon.ico");
}

bool RunFaviconStep(const std::string& iconPath, const std::u16string& iconUrl, const RequestWait& wait,
                    std::chrono::milliseconds timeLimit) {
    if (PathExists(iconPath)) {
        return true;
    }
    FileDownloadRequest request;
    if (!request.FetchToFile(iconUrl, {}, iconPath)) {
        return false;
    }
    if (!wait.WaitForEnd(request, timeLimit)) {
        return false;
    }
    const long status = request.GetStatusCode();
    // An unsuccessful request with status 300 or above leaves an empty file, so the existence
    // check above skips this site next time.
    if (!request.Succeeded() && status >= 300) {
        WriteFileAtomically(iconPath, {});
    }
    return true;
}

} // namespace quillan
