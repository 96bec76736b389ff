/*
 * Runs each request worker's thread and carries out one refresh job. Run alternates between
 * waiting up to 24 hours for a wake-up and taking jobs through TakeJob until the queue is empty.
 * RunJob posts a fetching status and brings up a data connection, one worker at a time. It then
 * fills in a missing PostRank feed id or channel directory by sending messages to the window.
 * FetchFeed downloads feed.xml while parsing it. It makes the request conditional with the
 * validators from feed.state, and keeps the old feed as a hard link so stories can be matched.
 * Every job that gets past the connection ends with a fetched or failed status posted to the
 * window.
 */
#include "refresh/RequestWorker.h"

#include "config/Paths.h"
#include "feeds/FeedScanParser.h"
#include "net/DataConnection.h"
#include "net/FeedDownloadRequest.h"
#include "platform/Files.h"
#include "platform/Message.h"
#include "refresh/FaviconStep.h"
#include "refresh/FeedFile.h"
#include "refresh/FeedMessages.h"
#include "refresh/MediaStep.h"
#include "refresh/RequestServices.h"
#include "refresh/RequestWait.h"
#include "refresh/StoredFeedState.h"

#include <algorithm>
#include <filesystem>

namespace quillan {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kStoredFeedBlockSize = 65536;

std::chrono::milliseconds Since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// Keeps the feed about to be replaced under a second name (a hard link, so nothing is copied),
// for matching its stories with the new feed's.
bool KeepPreviousFeed(const std::string& feedPath, const std::string& previousPath) {
    // The old link is removed first, because create_hard_link fails when its target already
    // exists.
    std::error_code error;
    std::filesystem::remove(previousPath, error);
    std::filesystem::create_hard_link(feedPath, previousPath, error);
    return !error;
}

void RemoveFile(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
}

// Where each story of the new feed stood in the previous one.
PreviousStoryIndexes MatchWithPreviousFeed(const std::string& previousPath, const FeedScanParser& current) {
    FeedScanParser previous;
    // When the previous feed cannot be parsed, each story of the new feed gets kNoPreviousStory,
    // one entry per story.
    if (ReadFeedFile(previousPath, previous, kStoredFeedBlockSize) != FeedFileRead::Parsed) {
        return PreviousStoryIndexes(current.GetCount(), kNoPreviousStory);
    }
    return MatchStories(previous.GetStoryIdentities(), current.GetStoryIdentities());
}

} // namespace

RequestWorker::RequestWorker(RequestSystem& system) : system_(system) {}

bool RequestWorker::Start() {
    // Cleared before the thread exists, so HasEnded stays false until Run returns.
    ended_ = false;
    return thread_.Start([this](WorkerThread&) { Run(); }, RequestSystem::kWorkerPriority);
}

void RequestWorker::Stop() {
    thread_.Stop();
}

void RequestWorker::RequestStop() {
    thread_.RequestStop();
}

void RequestWorker::Run() {
    const RequestWait wait([this] { return thread_.ShouldStop(); }, system_.limits_.poll);
    while (!thread_.ShouldStop()) {
        // The busy mark is cleared before every wait, including after a drain that a stop request
        // cut short.
        system_.ClearBusy(*this);
        thread_.WaitForWork(std::chrono::hours(24));
        RequestSystem::QueuedJob job;
        // The stop check comes before each take, so after RequestStop no new job starts. Jobs left
        // queued are cleared by Stop.
        while (!thread_.ShouldStop() && system_.TakeJob(*this, job)) {
            RunJob(job, wait);
        }
    }
    system_.ClearBusy(*this);
    // Set last, after ClearBusy, so Stop's wait sees the end only once this thread no longer needs
    // the request lock.
    ended_ = true;
}

void RequestWorker::RunJob(RequestSystem::QueuedJob& job, const RequestWait& wait) {
    // The same start goes to Connect and FetchFeed. A connection that takes 40 s of a 120 s
    // download limit leaves 80 s for the feed.
    const Clock::time_point start = Clock::now();
    Post(job.job, FeedStatus::kFetching);
    DataConnection connection;
    if (!Connect(connection, job, wait, start)) {
        return;
    }
    if (job.job.postRank && job.job.feedId == 0) {
        if (std::optional<uint64_t> feedId =
                system_.services_.LookUpPostRankFeedId(job.url, [&wait] { return wait.StopRequested(); })) {
            job.job.feedId = *feedId;
            job.job.window->Send(FeedMessage::kPostRankFeedId, reinterpret_cast<uintptr_t>(&job.job.feedId),
                                 job.job.tag);
        } else {
            // When the lookup fails, the job falls back to the channel's own address, because
            // MakeRequestUrl then skips the filtered feed.
            job.job.postRank = false;
        }
    }
    const std::string contentPath = system_.GetContentPath();
    // Directory 0 means the channel has none yet. A new number is allocated, the window is told
    // which channel owns it, and the job keeps the number for the paths below.
    if (job.directory == 0) {
        unsigned number = 0;
        if (!AllocateChannelDirectory(system_.settings_, contentPath, number)) {
            Post(job.job, FeedStatus::kFailed);
            return;
        }
        ChannelDirectoryNotice notice{job.job.channel, number};
        job.job.window->Send(FeedMessage::kChannelDirectory, reinterpret_cast<uintptr_t>(&notice), 0);
        job.directory = number;
    }
    const std::string directory = GetChannelDirectory(contentPath, job.directory);
    // When the directory cannot be created, the job fails without downloading.
    const bool fetched = CreatePath(directory) && FetchFeed(job, directory, wait, start);
    Post(job.job, fetched ? FeedStatus::kFetched : FeedStatus::kFailed);
}

bool RequestWorker::Connect(DataConnection& connection, const RequestSystem::QueuedJob& job,
                            const RequestWait& wait, Clock::time_point start) {
    // Connections come up one at a time; the downloads then run side by side.
    std::unique_lock setup(system_.connectionSetupLock_);
    // The setup lock is held through Establish and the connecting wait. It is released before any
    // failure is posted.
    connection.Reset();
    if (!connection.Establish(job.url, 0)) {
        setup.unlock();
        Post(job.job, FeedStatus::kFailed);
        ReportConnectionError(FeedStatus::kConnectionNotSetUp);
        return false;
    }
    DataConnection::Status status = DataConnection::kConnecting;
    // The loop ends on a stop request, at the connection deadline, or on any status other than
    // connecting. A status still kConnecting counts as failure.
    while (!wait.StopRequested()) {
        const auto remaining = system_.limits_.connection - Since(start);
        if (remaining.count() <= 0) {
            break;
        }
        status = connection.WaitWhileConnecting(std::min(remaining, wait.GetPoll()));
        if (status != DataConnection::kConnecting) {
            break;
        }
    }
    setup.unlock();
    if (status == DataConnection::kConnected) {
        return true;
    }
    Post(job.job, FeedStatus::kFailed);
    // A stop request ends the wait without an error report, since cancelling is not a network
    // fault.
    if (!wait.StopRequested()) {
        ReportConnectionError(FeedStatus::kNetworkError);
    }
    connection.Release();
    return false;
}

std::u16string RequestWorker::MakeRequestUrl(const RequestSystem::QueuedJob& job) const {
    RequestServices& services = system_.services_;
    if (job.job.postRank) {
        return services.GetPostRankFeedUrl(job.job.feedId, job.job.level, job.job.maxStories);
    }
    if (services.IsWeatherUrl(job.url)) {
        // The weather suffix depends only on whether units is non-zero.
        return job.url + services.GetWeatherQuerySuffix(job.job.units != 0);
    }
    return job.url;
}

bool RequestWorker::FetchFeed(RequestSystem::QueuedJob& job, const std::string& directory,
                              const RequestWait& wait, Clock::time_point start) {
    const std::string feedPath = directory + "feed.xml";
    const std::string previousPath = directory + "feed.xml.previous";
    const std::u16string url = MakeRequestUrl(job);
    const bool haveFeed = PathExists(feedPath);
    StoredFeedState stored = haveFeed ? ReadStoredFeedState(directory) : StoredFeedState();
    // Validators hold only for the address they came with. If the request URL changed, for example
    // a different PostRank level, nothing stored is used: no conditions are sent and the count is
    // unknown.
    if (stored.url != url) {
        stored = StoredFeedState();
    }

    FeedScanParser parser;
    FeedDownloadRequest request(parser);
    request.SetConditions(stored.validators);
    // The link is made before FetchToFile starts overwriting feed.xml.
    const bool keptPrevious = haveFeed && KeepPreviousFeed(feedPath, previousPath);
    const bool started = request.FetchToFile(url, {}, feedPath);
    // The time left is the download limit minus the time spent so far. If the connection used it
    // all, WaitForEnd cancels at once and the job fails.
    const bool ended = started && wait.WaitForEnd(request, system_.limits_.download - Since(start));
    FeedResult result;
    PreviousStoryIndexes previousIndexes;
    if (ended && request.Succeeded()) {
        result.timestamp = parser.GetTimestamp();
        result.count = parser.GetCount();
        // Stories are matched against the previous feed only when the count or timestamp differs
        // from the stored figures.
        const bool sameAsStored = stored.count == result.count && stored.timestamp == result.timestamp;
        if (keptPrevious && !sameAsStored) {
            previousIndexes = MatchWithPreviousFeed(previousPath, parser);
            result.previousIndexes = &previousIndexes;
        }
        // The new validators and figures replace feed.state, so the next refresh can ask
        // conditionally.
        WriteStoredFeedState(directory, {url, request.GetValidators(), result.count, result.timestamp});
    } else if (ended && request.NotModified() && haveFeed) {
        // The stored feed is still the server's: it is read again only when its figures are not
        // known or the window finds them changed.
        if (!stored.count) {
            if (ReadFeedFile(feedPath, parser, kStoredFeedBlockSize) != FeedFileRead::Parsed) {
                RemoveFile(previousPath);
                return false;
            }
            stored.count = parser.GetCount();
            stored.timestamp = parser.GetTimestamp();
            WriteStoredFeedState(directory, stored);
        }
        result.timestamp = stored.timestamp;
        result.count = *stored.count;
    } else {
        // No usable answer: the link is removed and the job fails.
        RemoveFile(previousPath);
        return false;
    }
    RemoveFile(previousPath);
    if (!parser.GetChannelText().empty()) {
        result.title = &parser.GetChannelText();
    }
    job.job.window->Send(FeedMessage::kFeedParsed, reinterpret_cast<uintptr_t>(&result), job.job.tag);

    // After a not-modified answer whose figures were already known, the parser is still empty. If
    // the window did not mark the feed unchanged, the file is read now so that its media list is
    // known.
    if (request.NotModified() && !result.unchanged && parser.GetMediaList().empty()) {
        ReadFeedFile(feedPath, parser, kStoredFeedBlockSize);
    }
    // An unchanged feed with no media skips the favicon and media steps.
    if (result.unchanged && parser.GetMediaList().empty()) {
        return true;
    }
    const std::optional<std::u16string> iconUrl = MakeFaviconUrl(job.url);
    // Without an icon URL, or when the favicon step fails, the media step is skipped too, and the
    // job still counts as fetched.
    if (!iconUrl || !RunFaviconStep(directory + "fav.ico", *iconUrl, wait, system_.limits_.media)) {
        return true;
    }
    const MediaChoice choice = system_.GetMediaChoice();
    const intptr_t tag = job.job.tag;
    MessageTarget* window = job.job.window;
    RunMediaStep(
        directory + "Media/", parser.GetMediaList(), choice, wait, system_.limits_.media,
        [window, tag](uint32_t percent) { window->Post(FeedMessage::kMediaProgress, percent, tag); });
    return true;
}

void RequestWorker::Post(const RequestJob& job, uint32_t status) {
    job.window->Post(FeedMessage::kFeedStatus, status, job.tag);
}

void RequestWorker::ReportConnectionError(uint32_t status) {
    // Only the first connection error of a run reaches the window. It goes with tag 0 to the
    // window given to Start.
    if (system_.TakeErrorReport()) {
        system_.window_->Post(FeedMessage::kFeedStatus, status, 0);
    }
}

} // namespace quillan
