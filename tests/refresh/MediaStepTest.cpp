/*
 * Tests for choosing and syncing a channel's media. SelectMedia keeps records by a MediaChoice of
 * audio limit and images flag. RunMediaStep brings a Media directory in line with the kept list:
 * it downloads missing or wrong-sized files under MakeCacheName names, deletes unlisted ones and
 * reports progress in percent. The fixture runs it against a loopback server in a temporary
 * channel directory, recording each percent, and the later tests show that a stalled download or a
 * failing write leaves the earlier file in place.
 */
#include "refresh/MediaStep.h"

#include "feeds/CacheName.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "refresh/RefreshTestSupport.h"
#include "refresh/RequestWait.h"
#include "support/LoopbackServer.h"
#include "support/TemporaryDirectory.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace quillan::test {
namespace {

// The timestamp is left empty; a length of 0 means no declared length, which makes any existing
// file count as complete.
MediaRecord Record(std::u16string url, std::u16string type, uint64_t length = 0) {
    return {std::move(url), std::move(type), Timestamp(), length};
}

// The name a downloaded file gets inside the media directory.
std::string CacheFileName(const std::string& url) {
    std::u16string name;
    EXPECT_TRUE(MakeCacheName(ToUtf16(url), name));
    return ToUtf8(name);
}

std::vector<std::string> ListDirectory(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overload makes a missing directory list as empty instead of throwing; names
    // are sorted so the result compares directly.
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SelectMediaTest, KeepsTheFirstAudioUpToTheLimitAndImagesWhenWanted) {
    // Type matching is case-sensitive: "AUDIO/MPEG" is never counted as audio, so A4, like the
    // video v1, is kept in every case.
    const std::vector<MediaRecord> media{
        Record(u"a1", u"audio/mpeg"), Record(u"i1", u"image/png"),  Record(u"a2", u"audio/ogg"),
        Record(u"v1", u"video/mp4"),  Record(u"a3", u"audio/mpeg"), Record(u"A4", u"AUDIO/MPEG"),
    };
    struct Case {
        MediaChoice choice;
        std::vector<std::u16string> kept;
    };
    // With {1, true}, a1 is the first audio and stays, a2 and a3 pass the limit and go, and the
    // image i1 stays because images are on.
    const Case cases[] = {
        {{0, false}, {u"v1", u"A4"}},
        {{2, false}, {u"a1", u"a2", u"v1", u"A4"}},
        {{1, true}, {u"a1", u"i1", u"v1", u"A4"}},
        {{9, true}, {u"a1", u"i1", u"a2", u"v1", u"a3", u"A4"}},
    };
    for (const Case& test : cases) {
        std::vector<std::u16string> kept;
        for (const MediaRecord& record : SelectMedia(media, test.choice)) {
            kept.push_back(record.url);
        }
        EXPECT_EQ(kept, test.kept) << test.choice.audioLimit << " " << test.choice.images;
    }
}

class MediaStepTest : public ::testing::Test {
protected:
    bool Run(const std::vector<MediaRecord>& media, MediaChoice choice,
             std::chrono::milliseconds idleLimit = std::chrono::seconds(60)) {
        // The progress callback appends each reported percent so the first and last can be
        // checked.
        return RunMediaStep(mediaDirectory_, media, choice, wait_, idleLimit,
                            [this](uint32_t percent) { progress_.push_back(percent); });
    }
    std::u16string Url(const std::string& path) const { return ToUtf16(server_.Url(path)); }

    TemporaryDirectory channel_;
    const std::string mediaDirectory_ = channel_.Path() + "Media/";
    LoopbackServer server_;
    RequestWait wait_{[] { return false; }, std::chrono::milliseconds(50)};
    std::vector<uint32_t> progress_;
};

TEST_F(MediaStepTest, DownloadsWhatIsMissingAndDeletesWhatIsNoLongerListed) {
    server_.ServeBytes("/one.mp3", std::string(1000, '1'), "audio/mpeg");
    server_.ServeBytes("/two.mp3", std::string(500, '2'), "audio/mpeg");
    server_.ServeBytes("/pic.png", "png", "image/png");
    // Neither leftover file is listed, so both are deleted, including the one without an
    // extension.
    ASSERT_TRUE(WriteTestFile(mediaDirectory_ + "OLD0000000000000000000000000000000000000000000.mp3", "old"));
    ASSERT_TRUE(WriteTestFile(mediaDirectory_ + "noextension", "old"));

    const std::vector<MediaRecord> media{Record(Url("/one.mp3"), u"audio/mpeg", 1000),
                                         Record(Url("/two.mp3"), u"audio/mpeg"),
                                         Record(Url("/pic.png"), u"image/png")};
    // With an audio limit of 1 and images off, two.mp3 and pic.png are not kept, so only one.mp3
    // ends up in the directory.
    ASSERT_TRUE(Run(media, {1, false}));
    EXPECT_EQ(ListDirectory(mediaDirectory_),
              std::vector<std::string>{CacheFileName(server_.Url("/one.mp3"))});
    EXPECT_EQ(ReadWholeFile(mediaDirectory_ + CacheFileName(server_.Url("/one.mp3"))),
              std::string(1000, '1'));
    ASSERT_FALSE(progress_.empty());
    // Progress starts at 0 and ends at 100.
    EXPECT_EQ(progress_.front(), 0u);
    EXPECT_EQ(progress_.back(), 100u);

    // Images switched on: the picture comes, the audio file already complete is not asked for again.
    ASSERT_TRUE(Run(media, {1, true}));
    EXPECT_EQ(ListDirectory(mediaDirectory_).size(), 2u);
    size_t audioRequests = 0;
    for (const ReceivedRequest& request : server_.GetRequests()) {
        audioRequests += request.path == "/one.mp3" ? 1 : 0;
    }
    // one.mp3 has a declared length of 1000 and its file already holds 1000 bytes, so the second
    // run does not request it.
    EXPECT_EQ(audioRequests, 1u);
}

TEST_F(MediaStepTest, AFileOfTheWrongSizeIsFetchedAgain) {
    server_.ServeBytes("/one.mp3", std::string(1000, '1'), "audio/mpeg");
    const std::string path = mediaDirectory_ + CacheFileName(server_.Url("/one.mp3"));
    ASSERT_TRUE(WriteTestFile(path, "partial"));
    // The stored 7 bytes differ from the declared 1000, so the file is downloaded again.
    ASSERT_TRUE(Run({Record(Url("/one.mp3"), u"audio/mpeg", 1000)}, {1, false}));
    EXPECT_EQ(ReadWholeFile(path), std::string(1000, '1'));
    // Without a declared length the partial file counts as complete.
    ASSERT_TRUE(WriteTestFile(path, "partial"));
    ASSERT_TRUE(Run({Record(Url("/one.mp3"), u"audio/mpeg")}, {1, false}));
    EXPECT_EQ(ReadWholeFile(path), "partial");
}

TEST_F(MediaStepTest, NothingLeftToKeepDeletesTheDirectory) {
    ASSERT_TRUE(WriteTestFile(mediaDirectory_ + "file.mp3", "old"));
    // An audio limit of 0 drops the only record, so the unreachable address is never tried and the
    // now empty directory is removed.
    ASSERT_TRUE(Run({Record(u"http://127.0.0.1:1/a.mp3", u"audio/mpeg")}, {0, false}));
    EXPECT_FALSE(std::filesystem::exists(mediaDirectory_));
    // An empty directory path with nothing to keep makes the step return false.
    EXPECT_FALSE(RunMediaStep("", {}, {0, false}, wait_, std::chrono::seconds(1), [](uint32_t) {}));
}

TEST_F(MediaStepTest, ADownloadThatStopsGrowingIsCancelledAndTheOldFileSurvives) {
    // The server sends 100 of 100000 bytes and then stops sending, so the 300 ms idle limit
    // cancels the download.
    server_.ServeBrokenOff("/stall.mp3", std::string(100, 's'), 100000, BreakOff::Stall);
    const std::string path = mediaDirectory_ + CacheFileName(server_.Url("/stall.mp3"));
    ASSERT_TRUE(WriteTestFile(path, "previous"));
    ASSERT_TRUE(
        Run({Record(Url("/stall.mp3"), u"audio/mpeg", 100000)}, {1, false}, std::chrono::milliseconds(300)));
    EXPECT_EQ(ReadWholeFile(path), "previous");
    // The cancelled download leaves no partial file beside the old one.
    EXPECT_EQ(ListDirectory(mediaDirectory_).size(), 1u);
}

TEST_F(MediaStepTest, AFullDiskDuringADownloadLeavesThePreviousFile) {
    server_.ServeBytes("/big.mp3", std::string(200000, 'b'), "audio/mpeg");
    const std::string path = mediaDirectory_ + CacheFileName(server_.Url("/big.mp3"));
    ASSERT_TRUE(WriteTestFile(path, "previous"));
    // A file size limit makes every write past it fail as a full disk would.
    rlimit saved{};
    // Under RLIMIT_FSIZE a write past the soft limit fails, and SIGXFSZ is ignored because its
    // default action ends the process.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 50000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool ran = Run({Record(Url("/big.mp3"), u"audio/mpeg", 200000)}, {1, false});
    // The limit and handler are put back before asserting, since a failed ASSERT returns early and
    // would leave the process limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
    ASSERT_TRUE(ran);
    EXPECT_EQ(ReadWholeFile(path), "previous");
    EXPECT_EQ(ListDirectory(mediaDirectory_).size(), 1u);
}

} // namespace
} // namespace quillan::test
