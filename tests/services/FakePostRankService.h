#pragma once

#include "config/DeploymentSettings.h"
#include "support/LoopbackServer.h"

#include <string>
#include <vector>

namespace quillan::test {

// The PostRank service on the loopback, as the lookup meets it: "/feed_id" answers with a
// "results" document (or whatever a test sets), "/feed" would serve the filtered feeds.
class FakePostRankService {
public:
    static constexpr const char* kApplicationKey = "QuillanTest";

    // Settings that send PostRank requests here.
    DeploymentSettings GetSettings() const {
        DeploymentSettings settings;
        settings.SetPostRankHost("127.0.0.1:" + std::to_string(server_.GetPort()));
        settings.SetPostRankApplicationKey(kApplicationKey);
        return settings;
    }

    // The service knows the feed by this identifier (the text as the answer spells it).
    void AnswerFeedId(const std::string& feedId, const std::string& link = "http://news.example/feed") {
        AnswerResults("<feed_id>" + feedId + "</feed_id><link>" + link + "</link>");
    }
    // The service knows no such feed.
    void AnswerError(const std::string& message) { AnswerResults("<error>" + message + "</error>"); }
    void AnswerResults(const std::string& content) {
        Answer({200, "<?xml version=\"1.0\"?>\n<results>" + content + "</results>\n", "text/xml", {}});
    }
    void Answer(LoopbackAnswer answer) { server_.Serve("/feed_id", std::move(answer)); }
    void NeverAnswer() { server_.NeverAnswer("/feed_id"); }

    std::vector<ReceivedRequest> GetRequests() const { return server_.GetRequests(); }

private:
    LoopbackServer server_;
};

} // namespace quillan::test
