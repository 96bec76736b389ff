#pragma once

#include "model/RssChannelObject.h"
#include "platform/Files.h"
#include "platform/MessageLoop.h"
#include "refresh/FeedMessages.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quillan::test {

// A window for the refresh tests: a message loop on the test's thread that records what the
// workers and the loader tell it and answers as the controller would where a worker waits.
class RecordingWindow {
public:
    // A kFeedParsed message as it arrived.
    struct Parsed {
        RssChannelObject* channel = nullptr;
        uint32_t count = 0;
        Timestamp timestamp;
        std::optional<std::u16string> title;
        std::optional<PreviousStoryIndexes> previousIndexes;
    };

    RecordingWindow() : loop_([this](const Message& message) { return Handle(message); }) {}

    MessageLoop& GetLoop() { return loop_; }
    // Whether kFeedParsed answers that the feed is unchanged.
    void AnswerUnchanged(bool unchanged) { answerUnchanged_ = unchanged; }

    // Pumps until the predicate holds; false after a minute.
    template <typename Predicate> bool PumpUntil(Predicate done) {
        return loop_.PumpUntil(done, std::chrono::seconds(60));
    }
    // Pumps until `count` jobs have ended (fetched or failed).
    bool PumpUntilJobsEnded(size_t count) {
        return PumpUntil(
            [&] { return CountStatus(FeedStatus::kFetched) + CountStatus(FeedStatus::kFailed) >= count; });
    }

    size_t CountStatus(uint32_t status) const {
        size_t count = 0;
        for (const Message& message : messages_) {
            count += message.number == FeedMessage::kFeedStatus && message.wParam == status ? 1 : 0;
        }
        return count;
    }
    // The feed status codes posted with this tag, in order.
    std::vector<uint32_t> StatusesOf(intptr_t tag) const {
        std::vector<uint32_t> statuses;
        for (const Message& message : messages_) {
            if (message.number == FeedMessage::kFeedStatus && message.lParam == tag) {
                statuses.push_back(static_cast<uint32_t>(message.wParam));
            }
        }
        return statuses;
    }
    const std::vector<Message>& GetMessages() const { return messages_; }
    const std::vector<Parsed>& GetParsed() const { return parsed_; }
    const std::vector<uint32_t>& GetDirectoryNumbers() const { return directories_; }

private:
    intptr_t Handle(const Message& message) {
        messages_.push_back(message);
        if (message.number == FeedMessage::kChannelDirectory) {
            auto* notice = reinterpret_cast<ChannelDirectoryNotice*>(message.wParam);
            notice->channel->SetId(notice->number);
            directories_.push_back(notice->number);
        } else if (message.number == FeedMessage::kFeedParsed) {
            auto* result = reinterpret_cast<FeedResult*>(message.wParam);
            Parsed parsed;
            parsed.channel = ChannelFromTag(message.lParam);
            parsed.count = result->count;
            parsed.timestamp = result->timestamp;
            if (result->title != nullptr) {
                parsed.title = *result->title;
            }
            if (result->previousIndexes != nullptr) {
                parsed.previousIndexes = *result->previousIndexes;
            }
            parsed_.push_back(parsed);
            result->unchanged = answerUnchanged_;
        }
        return 1;
    }

    std::vector<Message> messages_;
    std::vector<Parsed> parsed_;
    std::vector<uint32_t> directories_;
    bool answerUnchanged_ = false;
    MessageLoop loop_;
};

// Writes a file for a test, with the directories above it.
inline bool WriteTestFile(const std::string& path, std::string_view bytes) {
    return CreatePath(path.substr(0, path.rfind('/') + 1)) && WriteFileAtomically(path, bytes);
}

// An RSS document with one item per title; each item's link is derived from its title.
inline std::string MakeRss(const std::vector<std::string>& titles, const std::string& extraItemXml = "") {
    std::string xml = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>T</title>"
                      "<description>Test channel</description>";
    for (const std::string& title : titles) {
        xml += "<item><title>" + title + "</title><link>http://example.com/" + title +
               "</link><pubDate>Sat, 12 Dec 2026 10:00:00 GMT</pubDate>" + extraItemXml + "</item>";
    }
    return xml + "</channel></rss>";
}

} // namespace quillan::test
