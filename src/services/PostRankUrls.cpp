/*
 * Builds the two PostRank addresses, the feed-identifier lookup and the filtered feed, on a shared
 * prefix of host, path and encoded application key. Each is built only when the deployment enables
 * the PostRank feature.
 */
#include "services/PostRankUrls.h"

#include "net/UrlEncoding.h"
#include "platform/Utf.h"

namespace quillan {

namespace {

// "http://<host>/<path>?appkey=<key>": the start of both of the service's addresses.
std::string MakeServiceAddress(const DeploymentSettings& settings, std::string_view path) {
    std::string address = "http://" + settings.GetPostRankHost() + "/";
    address += path;
    address += "?appkey=";
    // The key is a plain word; encoding it keeps a stray '&' or space from splitting the query.
    address += UrlEncode(ToUtf16(settings.GetPostRankApplicationKey())).value_or("");
    return address;
}

} // namespace

std::u16string_view GetPostRankLevelWord(uint32_t level) {
    switch (level) {
    case 1:
        return u"best";
    case 2:
        return u"great";
    case 3:
        return u"good";
    // Level 0, level 4 and every larger level all read as "all".
    default:
        return u"all";
    }
}

std::optional<std::u16string> MakePostRankLookupUrl(const DeploymentSettings& settings,
                                                    std::u16string_view feedUrl) {
    if (!settings.IsEnabled(DeploymentFeature::kPostRank)) {
        return std::nullopt;
    }
    const std::optional<std::string> encodedUrl = UrlEncode(feedUrl);
    // A feed URL the encoder refuses yields no address at all, unlike a refused key.
    if (!encodedUrl) {
        return std::nullopt;
    }
    return ToUtf16(MakeServiceAddress(settings, "feed_id") + "&format=xml&priority=70&link=" + *encodedUrl);
}

std::u16string MakePostRankFeedUrl(const DeploymentSettings& settings, uint64_t feedId, uint32_t level,
                                   uint32_t maxStories) {
    if (!settings.IsEnabled(DeploymentFeature::kPostRank)) {
        return {};
    }
    std::u16string url = ToUtf16(MakeServiceAddress(settings, "feed") +
                                 "&format=rss&feed_id=" + std::to_string(feedId) + "&level=");
    url += GetPostRankLevelWord(level);
    url += ToUtf16("&num=" + std::to_string(maxStories));
    return url;
}

} // namespace quillan
