#pragma once

#include "config/DeploymentSettings.h"
#include "feeds/FeedParser.h"
#include "model/HeadlineTree.h"
#include "model/RssChannelObject.h"
#include "net/XmlQueryRequest.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillan {

// Finds feeds by keyword with the feed search service, whose answer is an RSS document with one
// item per feed found. One request serves every search of the object: a new search abandons the
// one still running. The answer goes through the ordinary feed parser, so a body that is not a
// well-formed feed (an HTML error page) fails the search.
// Each item of the answer becomes a candidate channel as MakeFeedCandidates says: the item's title,
// its link as the feed's URL, its description.
class FeedSearch {
public:
    // What the search dialog asks for.
    static constexpr uint32_t kResultCount = 16;
    // How often a waiting owner looks at the request.
    static constexpr std::chrono::milliseconds kPollInterval{50};

    // The service's base address is taken from the settings; empty means not set up.
    explicit FeedSearch(const DeploymentSettings& settings);
    FeedSearch(const FeedSearch&) = delete;
    FeedSearch& operator=(const FeedSearch&) = delete;

    // Whether the deployment names a search service.
    bool IsConfigured() const { return !baseAddress_.empty(); }

    // Starts a search for up to count feeds, abandoning one that still runs. False, with nothing
    // sent, for an empty query, when the search is not set up or when the request does not start;
    // true with the request running.
    bool Search(std::u16string_view query, uint32_t count);
    bool IsRunning() const { return request_.IsRunning(); }
    // Whether the last search took a whole, well-formed answer.
    bool Succeeded() const { return request_.Succeeded(); }
    void Cancel() { request_.Cancel(); }
    // Whether the last search ended with a 2xx answer that is not a feed list (a web page where the
    // service's RSS was due), as against a search that got no answer or an error status.
    bool WasAnsweredWithoutAFeed() const {
        return !request_.IsRunning() && request_.HasResponse() && !request_.Succeeded();
    }

    // Waits while the search runs, looking every kPollInterval and returning as soon as the request
    // ends. keepWaiting, when given, is asked at every look; its false cancels the search. Returns
    // Succeeded.
    bool Wait(const std::function<bool()>& keepWaiting = {});

    // The candidates of the last search, new objects each call; empty while a search runs or when
    // the last one failed.
    std::vector<std::unique_ptr<RssChannelObject>> MakeCandidates() const;

    // "<baseAddress>/feeds/results.aspx?format=rss&count=<count>&q=<query>", the query in the form
    // encoding (spaces as '+'); nothing for an empty query.
    static std::optional<std::u16string> MakeSearchUrl(std::string_view baseAddress,
                                                       std::u16string_view query, uint32_t count);

private:
    std::string baseAddress_;
    // The answer's items, filled by the parser on the request's thread; read only while no
    // request runs.
    HeadlineTree headlines_;
    FeedParser parser_{headlines_, std::string()};
    // Last, so that it goes first: its destructor cancels the exchange that fills the parser.
    XmlQueryRequest request_{parser_};
};

} // namespace quillan
