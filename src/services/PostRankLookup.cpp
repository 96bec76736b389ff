/*
 * Builds the lookup address and runs the request through a PostRankAnswerParser. It polls the
 * request until it ends, a stop is requested or the time limit passes, then reads the identifier
 * from the parser.
 */
#include "services/PostRankLookup.h"

#include "net/XmlQueryRequest.h"
#include "services/PostRankAnswerParser.h"
#include "services/PostRankUrls.h"

#include <algorithm>

namespace quillan {

namespace {

constexpr std::chrono::milliseconds kPollStep(250);

} // namespace

std::optional<uint64_t> LookUpPostRankFeedId(const DeploymentSettings& settings, std::u16string_view feedUrl,
                                             const std::function<bool()>& stopRequested,
                                             std::chrono::milliseconds timeLimit) {
    std::optional<std::u16string> url = MakePostRankLookupUrl(settings, feedUrl);
    if (!url) {
        return std::nullopt;
    }
    PostRankAnswerParser parser;
    XmlQueryRequest request(parser);
    if (!request.Fetch(std::move(*url))) {
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    while (request.IsRunning()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // An empty stopRequested is never called, and a zero time limit cancels at the first look.
        if (left <= std::chrono::milliseconds::zero() || (stopRequested && stopRequested())) {
            request.Cancel();
            return std::nullopt;
        }
        // Sleeps no longer than what is left: with 100 ms to the deadline it waits 100 ms, not
        // 250.
        request.WaitWhileRunning(std::min(left, kPollStep));
    }
    if (!request.Succeeded() || !parser.IsFound() || parser.GetFeedId() == 0) {
        return std::nullopt;
    }
    return parser.GetFeedId();
}

} // namespace quillan
