/*
 * Decides which of a feed's media a channel keeps and makes its media directory match: unwanted
 * files are deleted first, then each missing or incomplete file is downloaded in turn, watched by
 * FollowDownload until it ends, stalls or a stop is requested. The RequestWait supplies both the
 * stop flag and the timed waits on a request.
 */
#include "refresh/MediaStep.h"

#include "feeds/CacheName.h"
#include "net/FileDownloadRequest.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "refresh/RequestWait.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace quillan {

namespace {

// Type checks are substring tests, so audio/mpeg counts as audio and image/png as an image.
bool Contains(std::u16string_view text, std::u16string_view part) {
    return text.find(part) != std::u16string_view::npos;
}

// Deletes every file of the directory whose name is not among those kept.
void DeleteUnlisted(const std::string& directory, const std::set<std::string>& kept) {
    std::error_code error;
    std::vector<std::filesystem::path> unlisted;
    // Paths are collected before removal so the directory is not changed while it is iterated;
    // errors land in error, so nothing throws.
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (!kept.contains(entry.path().filename().string())) {
            unlisted.push_back(entry.path());
        }
    }
    for (const auto& path : unlisted) {
        std::filesystem::remove_all(path, error);
    }
}

bool IsComplete(const std::string& path, uint64_t declaredLength) {
    std::error_code error;
    const uint64_t size = std::filesystem::file_size(path, error);
    // With no declared length any file whose size can be read counts as complete.
    return !error && (declaredLength == 0 || size == declaredLength);
}

// Follows one download until it ends, or its file stops growing for the idle limit.
void FollowDownload(FileDownloadRequest& request, uint64_t declaredLength, const RequestWait& wait,
                    std::chrono::milliseconds idleLimit, const std::function<void(uint32_t)>& progress) {
    uint64_t lastSize = 0;
    uint32_t lastPercent = 0;
    auto lastGrowth = std::chrono::steady_clock::now();
    while (true) {
        const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - lastGrowth);
        if (wait.StopRequested() || idle > idleLimit) {
            request.Cancel();
            return;
        }
        // Waits no longer than the rest of the idle limit plus 1 ms: with a 30 s limit and 10 s
        // idle it waits at most 20.001 s, so the next pass sees the limit exceeded.
        const bool running = wait.WaitWhileRunning(request, idleLimit - idle + std::chrono::milliseconds(1));
        const uint64_t size = request.GetBytesWritten();
        if (size > lastSize) {
            lastSize = size;
            lastGrowth = std::chrono::steady_clock::now();
            if (declaredLength != 0) {
                // Clamped at 100 for files larger than declared; 150 of 200 bytes gives 75.
                const auto percent =
                    static_cast<uint32_t>(std::min<uint64_t>(size * 100 / declaredLength, 100));
                if (percent != lastPercent) {
                    lastPercent = percent;
                    progress(percent);
                }
            }
        }
        if (!running) {
            return;
        }
    }
}

} // namespace

std::vector<MediaRecord> SelectMedia(std::span<const MediaRecord> media, MediaChoice choice) {
    std::vector<MediaRecord> selected;
    uint32_t audioKept = 0;
    for (const MediaRecord& record : media) {
        if (Contains(record.type, u"audio")) {
            // With a limit of 2 the third and later audio records are dropped; a limit of 0 keeps
            // no audio.
            if (audioKept < choice.audioLimit) {
                ++audioKept;
                selected.push_back(record);
            }
        } else if (!Contains(record.type, u"image") || choice.images) {
            selected.push_back(record);
        }
    }
    return selected;
}

bool RunMediaStep(const std::string& mediaDirectory, std::span<const MediaRecord> media, MediaChoice choice,
                  const RequestWait& wait, std::chrono::milliseconds idleLimit,
                  const std::function<void(uint32_t percent)>& progress) {
    if (mediaDirectory.empty()) {
        return false;
    }
    const std::vector<MediaRecord> selected = SelectMedia(media, choice);
    if (selected.empty()) {
        DeleteTree(mediaDirectory);
        return true;
    }
    // A directory that cannot be created ends the step with true and nothing downloaded.
    if (!CreatePath(mediaDirectory)) {
        return true;
    }
    std::vector<std::pair<const MediaRecord*, std::string>> files;
    std::set<std::string> kept;
    for (const MediaRecord& record : selected) {
        std::u16string cacheName;
        // A record whose URL gets no cache name is left out of both lists.
        if (MakeCacheName(record.url, cacheName)) {
            files.emplace_back(&record, ToUtf8(cacheName));
            kept.insert(files.back().second);
        }
    }
    DeleteUnlisted(mediaDirectory, kept);
    for (const auto& [record, name] : files) {
        if (wait.StopRequested()) {
            break;
        }
        const std::string path = mediaDirectory + name;
        if (PathExists(path) && IsComplete(path, record->length)) {
            continue;
        }
        FileDownloadRequest request;
        if (!request.FetchToFile(record->url, {}, path)) {
            continue;
        }
        if (record->length != 0) {
            // Announces 0 per cent before a download whose length is known.
            progress(0);
        }
        FollowDownload(request, record->length, wait, idleLimit, progress);
    }
    return true;
}

} // namespace quillan
