/*
 * Keeps images keyed by relative path and loads them on a worker thread. Lookup returns a loaded
 * image at once or queues the key and returns the default icon. The loader takes the newest queued
 * key, decodes it from the cache directory, and puts the result at the front of the loaded list.
 * lock_ guards the loaded list, the queue and the hold flag, which both threads touch. Start must
 * run first: it sets the directory and the default images, clears both lists and starts the
 * loader. While a view holds the cache, the loader waits briefly before storing and then drops the
 * image.
 */
#include "ui/ImageCache.h"

#include "feeds/CacheName.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "ui/DefaultIcons.h"
#include "ui/ImageFileLoader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace quillan {

namespace {

// How long the loader waits for a view's hold to end before it gives up on an image: ten waits,
// 25 ms apart.
constexpr int kHoldWaits = 10;
constexpr auto kHoldInterval = std::chrono::milliseconds(25);
// With no Wake the loader still looks at the queue every 250 ms.
constexpr auto kIdleWait = std::chrono::milliseconds(250);

// The ".ico" suffix is matched without regard to ASCII case, and the key must have something
// before it, so ".ico" alone is not an icon key.
bool IsIconKey(std::u16string_view key) {
    constexpr std::u16string_view kExtension = u".ico";
    if (key.size() <= kExtension.size()) {
        return false;
    }
    const std::u16string_view tail = key.substr(key.size() - kExtension.size());
    return std::equal(tail.begin(), tail.end(), kExtension.begin(), [](char16_t left, char16_t right) {
        return (left >= u'A' && left <= u'Z' ? char16_t(left + 32) : left) == right;
    });
}

SharedImage ShareIcon(IconImage icon) {
    auto image = std::make_shared<CachedImage>();
    image->icon = std::move(icon);
    return image;
}

} // namespace

// An empty decoder falls back to LoadCachedImage.
ImageCache::ImageCache(Decoder decoder) : decoder_(decoder ? std::move(decoder) : Decoder(LoadCachedImage)) {}

ImageCache::~ImageCache() {
    Stop();
}

bool ImageCache::Start(std::string cacheDirectory) {
    if (loader_.IsRunning()) {
        return false;
    }
    // A trailing slash lets keys be appended to the directory by plain concatenation; an empty
    // directory stays empty.
    if (!cacheDirectory.empty() && cacheDirectory.back() != '/') {
        cacheDirectory.push_back('/');
    }
    cacheDirectory_ = std::move(cacheDirectory);
    defaultImage_ = ShareIcon(MakeDefaultChannelIcon());
    weatherImage_ = ShareIcon(MakeWeatherIcon());
    {
        std::lock_guard guard(lock_);
        loaded_.clear();
        pending_.clear();
        hold_ = false;
    }
    changed_ = false;
    // The loader does not start a second time: a running loader makes Start return false above.
    return loader_.Start([this](WorkerThread& thread) { RunLoader(thread); }, kLoaderPriority);
}

void ImageCache::Stop() {
    loader_.Stop();
}

SharedImage ImageCache::Lookup(std::u16string_view key) {
    {
        std::lock_guard guard(lock_);
        const auto found = std::find_if(loaded_.begin(), loaded_.end(),
                                        [&](const auto& entry) { return entry.first == key; });
        if (found != loaded_.end()) {
            SharedImage image = found->second;
            // Only a hit in the back half moves forward, by swapping with the front entry. With 8
            // entries, a hit at position 5 swaps with position 0, while one at position 2 stays
            // put.
            if (size_t(found - loaded_.begin()) >= loaded_.size() / 2) {
                std::iter_swap(found, loaded_.begin());
            }
            return image;
        }
        // A key already queued is not added twice. New keys go to the front and the oldest are
        // dropped from the back when the queue is full, so the latest requests load first.
        if (std::find(pending_.begin(), pending_.end(), key) == pending_.end()) {
            while (pending_.size() >= kPendingLimit) {
                pending_.pop_back();
            }
            pending_.emplace_front(key);
        }
    }
    loader_.Wake();
    return defaultImage_;
}

SharedImage ImageCache::GetDefaultImage() const {
    return defaultImage_;
}

SharedImage ImageCache::GetWeatherImage() const {
    return weatherImage_;
}

void ImageCache::SetHold(bool hold) {
    std::lock_guard guard(lock_);
    hold_ = hold;
}

std::vector<std::u16string> ImageCache::GetLoadedKeys() const {
    std::lock_guard guard(lock_);
    std::vector<std::u16string> keys;
    for (const auto& entry : loaded_) {
        keys.push_back(entry.first);
    }
    return keys;
}

std::vector<std::u16string> ImageCache::GetPendingKeys() const {
    std::lock_guard guard(lock_);
    return {pending_.begin(), pending_.end()};
}

void ImageCache::RunLoader(WorkerThread& thread) {
    while (!thread.ShouldStop()) {
        thread.WaitForWork(kIdleWait);
        while (!thread.ShouldStop()) {
            std::u16string key;
            {
                std::lock_guard guard(lock_);
                if (pending_.empty()) {
                    break;
                }
                // The key is copied, not removed, so Lookups made during the load still find it
                // pending. It leaves the queue only after the attempt, loaded or not, and a failed
                // key is queued again by the next Lookup.
                key = pending_.front();
            }
            // Decoding runs outside the lock so Lookups are not blocked by file reads.
            if (SharedImage image = LoadKey(key)) {
                Store(key, std::move(image), thread);
            }
            std::lock_guard guard(lock_);
            std::erase(pending_, key);
        }
    }
}

SharedImage ImageCache::LoadKey(const std::u16string& key) const {
    const bool icon = IsIconKey(key);
    std::u16string cacheName;
    // The name made by MakeCacheName is tried first; the key as a plain path is read only if that
    // fails and the file exists.
    if (MakeCacheName(key, cacheName)) {
        if (SharedImage image = decoder_(cacheDirectory_ + ToUtf8(cacheName), icon)) {
            return image;
        }
    }
    const std::string path = cacheDirectory_ + ToUtf8(key);
    return PathExists(path) ? decoder_(path, icon) : nullptr;
}

bool ImageCache::Store(const std::u16string& key, SharedImage image, const WorkerThread& thread) {
    for (int check = 0;; ++check) {
        {
            std::lock_guard guard(lock_);
            if (!hold_) {
                // New images go to the front; the back holds the one that has gone longest without
                // being added or drawn from the back half, and it is the one to go.
                if (loaded_.size() >= kLoadedLimit) {
                    loaded_.pop_back();
                }
                loaded_.emplace(loaded_.begin(), key, std::move(image));
                changed_ = true;
                return true;
            }
        }
        // The hold is checked 11 times with 10 sleeps between, about 250 ms. After that the image
        // is dropped.
        if (check >= kHoldWaits || thread.ShouldStop()) {
            return false;
        }
        std::this_thread::sleep_for(kHoldInterval);
    }
}

std::u16string ImageCache::GetFaviconKey(uint32_t channelNumber) {
    char key[32];
    // The channel number is zero-padded to five digits, so 42 gives "00042/fav.ico"; larger
    // numbers take more digits.
    std::snprintf(key, sizeof key, "%05u/fav.ico", channelNumber);
    return std::u16string(key, key + std::char_traits<char>::length(key));
}

} // namespace quillan
