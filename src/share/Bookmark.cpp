/*
 * Posts a link to the bookmarking host named by the deployment settings, through one form request
 * kept for the whole process.
 */
#include "share/Bookmark.h"

#include "config/DeploymentSettings.h"
#include "net/FormPostRequest.h"
#include "platform/Utf.h"

namespace quillan {

FormPostRequest& GetBookmarkRequest() {
    // A function-local static is built on first use, so every post and every waiting caller share
    // this one request.
    static FormPostRequest request;
    return request;
}

bool PostBookmark(std::u16string_view link) {
    const DeploymentSettings settings = DeploymentSettings::Current();
    if (!settings.IsEnabled(DeploymentFeature::kBookmarks)) {
        return false;
    }
    const std::u16string url =
        u"http://" + ToUtf16(settings.GetBookmarkHost()) + std::u16string(kBookmarkPath);
    return GetBookmarkRequest().Fetch(url, {{u"op", u"basic"}, {u"url", std::u16string(link)}});
}

} // namespace quillan
