/*
 * Tests ImageCache with a FakeDecoder in place of real file decoding. The fixture starts the cache
 * on a temporary directory. Lookup gives the default image at once and queues the key for the
 * loader thread, and Load and WaitFor poll until the loader has stored the result. Closing the
 * FakeDecoder keeps the loader blocked inside a decode, which lets tests inspect the pending list,
 * the hold and Stop while work is under way. Tests cover the order in which file names are tried,
 * the dropping of missing files, the loaded list's size limit with its eviction and promotion
 * rules, the pending list's limit and one run through the real decoder.
 */
#include "ui/ImageCache.h"

#include "feeds/CacheName.h"
#include "platform/Utf.h"
#include "support/TemporaryDirectory.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillan {
namespace {

// Waits for the predicate; false if it still does not hold after a generous limit.
bool WaitFor(const std::function<bool()>& done) {
    // Polls every 2 milliseconds, so a hung loader fails the test after 20 seconds instead of
    // blocking it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Whether the path's file name starts with the 48 hexadecimal digits of a cache name.
bool IsCacheName(const std::string& path) {
    // With no '/' rfind gives npos, and npos + 1 wraps to 0, so the whole path is checked.
    const std::string name = path.substr(path.rfind('/') + 1);
    return name.size() >= 48 &&
           std::all_of(name.begin(), name.begin() + 48, [](char c) { return std::isxdigit(c); });
}

// Stands in for the file decoder: makes a small picture for every path it is asked about (or none
// when told so), records the paths, and can be held shut so that the loader stays in a decoding.
class FakeDecoder {
public:
    ImageCache::Decoder Function() {
        // The lambda captures this, so the FakeDecoder must outlive the cache that calls it.
        return [this](const std::string& path, bool icon) { return Decode(path, icon); };
    }

    void Close() {
        // Calls made after this block in Decode until Open.
        std::lock_guard guard(lock_);
        open_ = false;
    }
    void Open() {
        std::lock_guard guard(lock_);
        // notify_all wakes every decode that is waiting, and the wait predicate rechecks open_
        // under the lock.
        open_ = true;
        changed_.notify_all();
    }
    // Written without the lock, so tests set it before any lookup starts the loader.
    void RefuseCacheNames() { refuseCacheNames_ = true; }
    size_t Calls() const {
        // Counts every call, including one still blocked, because Decode records the path before
        // waiting.
        std::lock_guard guard(lock_);
        return paths_.size();
    }
    size_t Finished() const {
        // Counts only the calls that got past the wait.
        std::lock_guard guard(lock_);
        return finished_;
    }
    std::vector<std::string> Paths() const {
        std::lock_guard guard(lock_);
        return paths_;
    }
    bool SawIcon() const {
        std::lock_guard guard(lock_);
        return sawIcon_;
    }

private:
    SharedImage Decode(const std::string& path, bool icon) {
        std::unique_lock guard(lock_);
        // Recording first lets a test see, through Calls, that the loader is inside a decode while
        // the decoder is closed.
        paths_.push_back(path);
        sawIcon_ = sawIcon_ || icon;
        // The wait releases lock_ while blocked, so Open and the getters can still take it.
        changed_.wait(guard, [&] { return open_; });
        ++finished_;
        // Refusing only hexadecimal cache names makes the cache fall back to the plain key path.
        if (refuseCacheNames_ && IsCacheName(path)) {
            return nullptr;
        }
        auto image = std::make_shared<CachedImage>();
        // A 2 by 2 bitmap is enough for IsLoaded to hold.
        image->bitmap.CreateCompatible(2, 2);
        return image;
    }

    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool open_ = true;
    bool refuseCacheNames_ = false;
    bool sawIcon_ = false;
    size_t finished_ = 0;
    std::vector<std::string> paths_;
};

std::u16string Key(int number) {
    // Key(3) is "media/3.png".
    return ToUtf16("media/" + std::to_string(number) + ".png");
}

class ImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(cache_.Start(directory_.Path())); }

    // Asks for the key and waits until the loader has stored it; gives the stored image.
    SharedImage Load(const std::u16string& key) {
        // The first Lookup queues the key, and the loop looks it up again until the stored image
        // replaces the default; a key that never loads therefore fails after the WaitFor limit.
        SharedImage image = cache_.Lookup(key);
        EXPECT_TRUE(WaitFor([&] { return (image = cache_.Lookup(key)) != cache_.GetDefaultImage(); }));
        return image;
    }

    bool Idle() { return cache_.GetPendingKeys().empty(); }

    test::TemporaryDirectory directory_;
    FakeDecoder decoder_;
    // Declared after decoder_ and directory_, so it is built after them and destroyed before them,
    // which keeps the captured decoder alive for the loader.
    ImageCache cache_{decoder_.Function()};
};

TEST_F(ImageCacheTest, AMissingKeyGivesTheDefaultAndIsQueuedThenTheLoadedImageAndTheChangedFlag) {
    // With the decoder closed the key stays pending, so the changed flag is still clear when
    // checked below.
    decoder_.Close();
    ASSERT_NE(cache_.GetDefaultImage(), nullptr);
    EXPECT_TRUE(cache_.GetDefaultImage()->IsIcon());
    EXPECT_EQ(cache_.Lookup(Key(1)), cache_.GetDefaultImage());
    EXPECT_EQ(cache_.GetPendingKeys(), std::vector<std::u16string>{Key(1)});
    EXPECT_FALSE(cache_.IsChanged());
    decoder_.Open();
    ASSERT_TRUE(WaitFor([&] { return Idle(); }));
    // Storing the image sets the changed flag, and only ClearChanged resets it.
    EXPECT_TRUE(cache_.IsChanged());
    const SharedImage image = cache_.Lookup(Key(1));
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image, cache_.GetDefaultImage());
    EXPECT_TRUE(image->bitmap.IsLoaded());
    cache_.ClearChanged();
    EXPECT_FALSE(cache_.IsChanged());
    EXPECT_EQ(cache_.Lookup(Key(1)), image);
    // Later lookups come from the loaded list without a second decode.
    EXPECT_EQ(decoder_.Calls(), 1u);
}

TEST_F(ImageCacheTest, TheCacheNameOfTheKeyIsTriedFirstThenTheKeyItselfWhenThatFileExists) {
    decoder_.RefuseCacheNames();
    std::filesystem::create_directories(directory_.Path() + "00007");
    std::ofstream(directory_.Path() + "00007/fav.ico") << "icon";
    const std::u16string key = u"00007/fav.ico";
    Load(key);
    std::u16string cacheName;
    ASSERT_TRUE(MakeCacheName(key, cacheName));
    // The cache name is decoded first and refused, and then the plain key path is decoded because
    // that file exists.
    EXPECT_EQ(decoder_.Paths(), (std::vector<std::string>{directory_.Path() + ToUtf8(cacheName),
                                                          directory_.Path() + "00007/fav.ico"}));
    EXPECT_TRUE(decoder_.SawIcon());
}

TEST_F(ImageCacheTest, AKeyWhoseFileIsMissingIsDroppedAndAskedForAgainOnTheNextLookup) {
    decoder_.RefuseCacheNames();
    EXPECT_EQ(cache_.Lookup(u"00009/fav.ico"), cache_.GetDefaultImage());
    ASSERT_TRUE(WaitFor([&] { return Idle(); }));
    // Only the cache name was tried: no file exists under the key itself.
    EXPECT_EQ(decoder_.Calls(), 1u);
    EXPECT_TRUE(cache_.GetLoadedKeys().empty());
    EXPECT_FALSE(cache_.IsChanged());
    EXPECT_EQ(cache_.Lookup(u"00009/fav.ico"), cache_.GetDefaultImage());
    ASSERT_TRUE(WaitFor([&] { return decoder_.Calls() == 2; }));
}

TEST_F(ImageCacheTest, TheSeventeenthImageEvictsTheOneAtTheBackAndNewImagesComeFirst) {
    const SharedImage first = Load(Key(1));
    for (int number = 2; number <= 16; ++number) {
        Load(Key(number));
    }
    // Sixteen loads fill the list, and the oldest key sits at the back because each new image goes
    // in front.
    ASSERT_EQ(cache_.GetLoadedKeys().size(), ImageCache::kLoadedLimit);
    EXPECT_EQ(cache_.GetLoadedKeys().back(), Key(1));
    Load(Key(17));
    const std::vector<std::u16string> keys = cache_.GetLoadedKeys();
    ASSERT_EQ(keys.size(), ImageCache::kLoadedLimit);
    EXPECT_EQ(keys.front(), Key(17));
    EXPECT_EQ(keys.back(), Key(2));
    // The seventeenth image pushes out Key(1) at the back, and Key(2) becomes the new back.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), Key(1)), 0);
    // A view that still draws the evicted image keeps its picture.
    EXPECT_TRUE(first->bitmap.IsLoaded());
}

TEST_F(ImageCacheTest, AHitInTheBackHalfSwapsWithTheFirstEntryAndOneInTheFrontHalfStays) {
    for (int number = 1; number <= 4; ++number) {
        Load(Key(number));
    }
    ASSERT_EQ(cache_.GetLoadedKeys(), (std::vector<std::u16string>{Key(4), Key(3), Key(2), Key(1)}));
    // Key(3) is at index 1 of four, in the front half, so the order is unchanged.
    cache_.Lookup(Key(3));
    EXPECT_EQ(cache_.GetLoadedKeys(), (std::vector<std::u16string>{Key(4), Key(3), Key(2), Key(1)}));
    // Key(2) is at index 2, in the back half, so it swaps places with Key(4) at the front.
    cache_.Lookup(Key(2));
    EXPECT_EQ(cache_.GetLoadedKeys(), (std::vector<std::u16string>{Key(2), Key(3), Key(4), Key(1)}));
    // Key(1) at index 3 swaps with Key(2), which is now at the front.
    cache_.Lookup(Key(1));
    EXPECT_EQ(cache_.GetLoadedKeys(), (std::vector<std::u16string>{Key(1), Key(3), Key(4), Key(2)}));
}

TEST_F(ImageCacheTest, ThePendingListKeepsTheNewest32KeysNewestFirstAndDropsTheOldest) {
    decoder_.Close();
    cache_.Lookup(Key(0));
    // The loader is now inside the decoding of key 0, which stays listed until it is done.
    ASSERT_TRUE(WaitFor([&] { return decoder_.Calls() == 1; }));
    for (int number = 1; number <= 40; ++number) {
        cache_.Lookup(Key(number));
    }
    // A key already waiting is not queued twice.
    cache_.Lookup(Key(20));
    std::vector<std::u16string> expected;
    // Keys 40 down to 9 are the newest 32; keys 1 to 8 were pushed out of the list.
    for (int number = 40; number >= 9; --number) {
        expected.push_back(Key(number));
    }
    EXPECT_EQ(cache_.GetPendingKeys(), expected);
    decoder_.Open();
    ASSERT_TRUE(WaitFor([&] { return Idle(); }));
    // The newest is loaded first: the loaded list ends with the first key taken after key 0.
    const std::vector<std::u16string> loaded = cache_.GetLoadedKeys();
    ASSERT_EQ(loaded.size(), ImageCache::kLoadedLimit);
    // Key 0 and then keys 40 down to 9 are stored, 33 images in all, and the last 16 of them, keys
    // 24 down to 9, remain with key 9 in front.
    EXPECT_EQ(loaded.back(), Key(24));
    EXPECT_EQ(loaded.front(), Key(9));
}

TEST_F(ImageCacheTest, WhileAViewHoldsTheCacheTheLoaderWaitsAndThenDropsTheImage) {
    cache_.SetHold(true);
    cache_.Lookup(Key(1));
    ASSERT_TRUE(WaitFor([&] { return Idle(); }));
    // While held, the loader still decodes the key but stores nothing, and the changed flag stays
    // clear.
    EXPECT_EQ(decoder_.Finished(), 1u);
    EXPECT_TRUE(cache_.GetLoadedKeys().empty());
    EXPECT_FALSE(cache_.IsChanged());
    cache_.SetHold(false);
    // The image was not kept, so Load queues and decodes the key again.
    Load(Key(1));
    EXPECT_TRUE(cache_.IsChanged());
}

TEST_F(ImageCacheTest, AnImageDecodedDuringAHoldIsStoredWhenTheHoldEndsInTime) {
    cache_.SetHold(true);
    decoder_.Close();
    cache_.Lookup(Key(1));
    ASSERT_TRUE(WaitFor([&] { return decoder_.Calls() == 1; }));
    decoder_.Open();
    // The decode has ended during the hold, yet the image is not stored until the hold is released
    // below.
    ASSERT_TRUE(WaitFor([&] { return decoder_.Finished() == 1; }));
    EXPECT_TRUE(cache_.GetLoadedKeys().empty());
    cache_.SetHold(false);
    ASSERT_TRUE(WaitFor([&] { return Idle(); }));
    EXPECT_EQ(cache_.GetLoadedKeys(), std::vector<std::u16string>{Key(1)});
}

TEST_F(ImageCacheTest, StopJoinsTheLoaderAndAStartEmptiesBothLists) {
    Load(Key(1));
    decoder_.Close();
    cache_.Lookup(Key(2));
    // The loader is now blocked inside the decode of Key(2).
    ASSERT_TRUE(WaitFor([&] { return decoder_.Calls() == 2; }));
    // Stop can only finish once the blocked decode returns, so another thread opens the decoder
    // after a short delay.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        decoder_.Open();
    });
    cache_.Stop();
    opener.join();
    // Restarting empties the loaded and pending lists, and the cache loads keys again afterwards.
    ASSERT_TRUE(cache_.Start(directory_.Path()));
    EXPECT_TRUE(cache_.GetLoadedKeys().empty());
    EXPECT_TRUE(cache_.GetPendingKeys().empty());
    Load(Key(3));
}

// The whole way through the real decoder: a favicon stored as a PNG inside an icon file, and one
// that is an error page.
TEST(ImageCacheFilesTest, FaviconsAreDecodedFromTheContentDirectoryAndAnErrorPageLeavesTheDefault) {
    test::TemporaryDirectory directory;
    std::filesystem::create_directories(directory.Path() + "00001");
    std::filesystem::create_directories(directory.Path() + "00002");
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 200));
    // Qt writes a real icon file here for the cache to read back.
    ASSERT_TRUE(picture.save(QString::fromStdString(directory.Path() + "00001/fav.ico"), "ICO"));
    std::ofstream(directory.Path() + "00002/fav.ico") << "<html>Not Found</html>";
    // Built without a decoder argument, so lookups go through the real file decoder.
    ImageCache cache;
    ASSERT_TRUE(cache.Start(directory.Path()));
    EXPECT_EQ(cache.Lookup(u"00002/fav.ico"), cache.GetDefaultImage());
    EXPECT_EQ(cache.Lookup(u"00001/fav.ico"), cache.GetDefaultImage());
    ASSERT_TRUE(WaitFor([&] { return cache.GetPendingKeys().empty(); }));
    // The error page gives no image, so only the real icon is stored.
    EXPECT_EQ(cache.GetLoadedKeys(), std::vector<std::u16string>{u"00001/fav.ico"});
    const SharedImage icon = cache.Lookup(u"00001/fav.ico");
    ASSERT_TRUE(icon->IsIcon());
    // The colour 10, 20, 200 reads back as 0x0A14C8 once alpha is masked off.
    EXPECT_EQ(icon->icon.GetColorBitmap().pixel(8, 8) & 0xFFFFFFu, 0x0A14C8u);
    EXPECT_EQ(cache.Lookup(u"00002/fav.ico"), cache.GetDefaultImage());
    ASSERT_NE(cache.GetWeatherImage(), nullptr);
    EXPECT_TRUE(cache.GetWeatherImage()->IsIcon());
    // The weather image is an icon of its own, distinct from the default image.
    EXPECT_NE(cache.GetWeatherImage(), cache.GetDefaultImage());
}

} // namespace
} // namespace quillan
