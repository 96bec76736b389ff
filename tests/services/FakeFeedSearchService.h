#pragma once

#include "config/DeploymentSettings.h"
#include "support/LoopbackServer.h"

#include <string>
#include <vector>

namespace quillan::test {

// The feed search service on the loopback: "/feeds/results.aspx" answers with an RSS document
// whose items are the feeds found (or whatever a test sets).
class FakeFeedSearchService {
public:
    static constexpr const char* kPath = "/feeds/results.aspx";

    // One feed found, as an item of the answer; empty fields are left out of it.
    struct Found {
        std::string title;
        std::string link;
        std::string description;
        std::string pubDate;
    };

    // Settings that send searches here.
    DeploymentSettings GetSettings() const {
        DeploymentSettings settings;
        settings.SetFeedSearchBaseAddress(server_.Url(""));
        return settings;
    }

    void AnswerFeeds(const std::vector<Found>& feeds) {
        std::string body =
            "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>Feed search</title>\n";
        for (const Found& feed : feeds) {
            body += "<item>";
            AppendElement(body, "title", feed.title);
            AppendElement(body, "link", feed.link);
            AppendElement(body, "description", feed.description);
            AppendElement(body, "pubDate", feed.pubDate);
            body += "</item>\n";
        }
        Answer({200, body + "</channel></rss>\n", "application/rss+xml", {}});
    }
    void Answer(LoopbackAnswer answer) { server_.Serve(kPath, std::move(answer)); }
    void NeverAnswer() { server_.NeverAnswer(kPath); }

    std::vector<ReceivedRequest> GetRequests() const { return server_.GetRequests(); }
    LoopbackServer& GetServer() { return server_; }

private:
    static void AppendElement(std::string& body, const std::string& name, const std::string& text) {
        if (!text.empty()) {
            body += "<" + name + ">" + text + "</" + name + ">";
        }
    }

    LoopbackServer server_;
};

} // namespace quillan::test
