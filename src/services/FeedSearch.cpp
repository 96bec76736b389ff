#include "services/FeedSearch.h"

#include "net/UrlEncoding.h"
#include "platform/Utf.h"
#include "services/FeedCandidates.h"

namespace quillan {

FeedSearch::FeedSearch(const DeploymentSettings& settings)
    : baseAddress_(settings.GetFeedSearchBaseAddress()) {}

bool FeedSearch::Search(std::u16string_view query, uint32_t count) {
    if (!IsConfigured()) {
        return false;
    }
    std::optional<std::u16string> url = MakeSearchUrl(baseAddress_, query, count);
    if (!url) {
        return false;
    }
    // No callback runs once Cancel has returned, so the previous answer's stories can go: an
    // answer without a channel element would otherwise add to them.
    request_.Cancel();
    headlines_.Clear();
    return request_.Fetch(std::move(*url));
}

bool FeedSearch::Wait(const std::function<bool()>& keepWaiting) {
    while (request_.WaitWhileRunning(kPollInterval)) {
        if (keepWaiting && !keepWaiting()) {
            request_.Cancel();
            break;
        }
    }
    return request_.Succeeded();
}

std::vector<std::unique_ptr<RssChannelObject>> FeedSearch::MakeCandidates() const {
    if (request_.IsRunning() || !request_.Succeeded()) {
        return {};
    }
    return MakeFeedCandidates(headlines_);
}

std::optional<std::u16string> FeedSearch::MakeSearchUrl(std::string_view baseAddress,
                                                        std::u16string_view query, uint32_t count) {
    const std::optional<std::string> encodedQuery = UrlEncode(query);
    if (!encodedQuery) {
        return std::nullopt;
    }
    // A base address written with a final slash still gives a single one before the path.
    std::string url(baseAddress.ends_with('/') ? baseAddress.substr(0, baseAddress.size() - 1) : baseAddress);
    url += "/feeds/results.aspx?format=rss&count=" + std::to_string(count) + "&q=" + *encodedQuery;
    return ToUtf16(url);
}

} // namespace quillan
