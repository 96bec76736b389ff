#pragma once

#include "platform/WorkerThread.h"
#include "ui/CachedImage.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillan {

// The icons and pictures the list and story views draw, loaded from the files below the content
// directory by the cache's own thread, so that no view ever decodes an image on the window thread.
// A small list of loaded images and a small list of keys waiting to be loaded, under one lock.
class ImageCache {
public:
    // Decodes the file at a path as an icon (flag set) or a picture; null when it cannot.
    using Decoder = std::function<SharedImage(const std::string& path, bool icon)>;

    static constexpr size_t kLoadedLimit = 16;
    static constexpr size_t kPendingLimit = 32;
    static constexpr int kLoaderPriority = 5;

    explicit ImageCache(Decoder decoder = nullptr);
    // Stops and joins the loader.
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // Makes the two default images, empties both lists and starts the loader, which reads the keys
    // below `cacheDirectory`. False when the loader runs already.
    bool Start(std::string cacheDirectory);
    // The key of a channel's favicon: its directory number and the icon's file, "00001/fav.ico".
    static std::u16string GetFaviconKey(uint32_t channelNumber);
    // Stops and joins the loader; a decoding under way is finished first. Safe to call again.
    void Stop();

    // The image for a key (a path relative to the cache directory, such as "00001/fav.ico" or
    // "00001/Media/" and a cache name; an .ico name is an icon). When it is not loaded the key is
    // queued for the loader and the default image comes back meanwhile. A hit in the back half of
    // the loaded list moves the image to the front.
    SharedImage Lookup(std::u16string_view key);
    // Shown while an image is not loaded, and for a channel without a favicon. Null before Start.
    SharedImage GetDefaultImage() const;
    // The weather channel's list icon.
    SharedImage GetWeatherImage() const;

    // A view sets the hold while it draws from the cache; the loader waits for it to end before it
    // adds an image, and drops the image when the hold lasts too long.
    void SetHold(bool hold);
    // Set when the loader added an image since the last ClearChanged: time for the views to redraw.
    bool IsChanged() const { return changed_.load(); }
    void ClearChanged() { changed_ = false; }

    // The keys of the loaded images, front first, and of the waiting keys, newest first.
    std::vector<std::u16string> GetLoadedKeys() const;
    std::vector<std::u16string> GetPendingKeys() const;

private:
    void RunLoader(WorkerThread& thread);
    SharedImage LoadKey(const std::u16string& key) const;
    // Adds a loaded image once no view holds the cache; false when the hold outlasted the wait.
    bool Store(const std::u16string& key, SharedImage image, const WorkerThread& thread);

    Decoder decoder_;
    std::string cacheDirectory_;
    SharedImage defaultImage_;
    SharedImage weatherImage_;

    mutable std::mutex lock_;
    std::vector<std::pair<std::u16string, SharedImage>> loaded_;
    std::deque<std::u16string> pending_;
    bool hold_ = false;
    std::atomic<bool> changed_{false};

    WorkerThread loader_;
};

} // namespace quillan
