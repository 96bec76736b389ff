/*
 * Tests FileDownloadRequest, which writes a download to a temporary file beside the target and
 * replaces the target only when the whole answer has arrived. Tests count directory entries to see
 * when the temporary file exists. They cover full and empty answers, a stalled body, cancelling,
 * destroying a running request, a not-modified answer to a conditional request, an unwritable
 * target, and reusing one request.
 */
#include "net/FileDownloadRequest.h"

#include "net/HttpTestSupport.h"
#include "platform/Files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace quillan::test {
namespace {

// Counts entries directly in the directory; while a download runs, its temporary file makes one
// more than the target alone.
size_t CountFiles(const std::string& directory) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) {
        ++count;
    }
    return count;
}

// Letters cycle with step 7 modulo 26, which reaches all 26 letters; for example index 0, 1, 2, 3
// give 'a', 'h', 'o', 'v'. A shifted or truncated copy therefore does not compare equal.
std::string MakeBody(size_t size) {
    std::string body(size, '\0');
    for (size_t index = 0; index < size; ++index) {
        body[index] = static_cast<char>('a' + index * 7 % 26);
    }
    return body;
}

class FileDownloadRequestTest : public testing::Test {
protected:
    std::string Target() const { return directory_.Path() + "episode.mp3"; }

    LoopbackServer server_;
    TemporaryDirectory directory_;
};

TEST_F(FileDownloadRequestTest, AWholeAnswerReplacesTheFile) {
    const std::string body = MakeBody(700'000);
    server_.ServeBytes("/episode.mp3", body, "audio/mpeg");
    ASSERT_TRUE(WriteFileAtomically(Target(), "previous episode"));
    FileDownloadRequest request;
    ASSERT_TRUE(request.FetchToFile(Wide(server_.Url("/episode.mp3")), {}, Target()));
    ASSERT_TRUE(WaitUntilDone(request));

    EXPECT_TRUE(request.Succeeded());
    EXPECT_EQ(ReadWholeFile(Target()), body);
    EXPECT_EQ(request.GetBytesWritten(), body.size());
    // One file left means no temporary file survives the replacement.
    EXPECT_EQ(CountFiles(directory_.Path()), 1u);
}

TEST_F(FileDownloadRequestTest, AnEmptyAnswerLeavesAnEmptyFile) {
    server_.ServeBytes("/fav.ico", "");
    ASSERT_TRUE(WriteFileAtomically(Target(), "previous icon"));
    FileDownloadRequest request;
    ASSERT_TRUE(request.FetchToFile(Wide(server_.Url("/fav.ico")), {}, Target()));
    ASSERT_TRUE(WaitUntilDone(request));

    EXPECT_TRUE(request.Succeeded());
    // An empty answer still succeeds and empties the file rather than keeping the old content.
    EXPECT_EQ(ReadWholeFile(Target()), "");
}

TEST_F(FileDownloadRequestTest, ProgressCountsTheBytesWrittenBesideTheUntouchedFile) {
    const std::string part = MakeBody(150'000);
    // 150,000 of the 1,000,000 bytes that the server announces are sent, and then the server
    // stalls, so the download stays running.
    server_.ServeBrokenOff("/episode.mp3", part, 1'000'000, BreakOff::Stall);
    ASSERT_TRUE(WriteFileAtomically(Target(), "previous episode"));
    FileDownloadRequest request;
    ASSERT_TRUE(request.FetchToFile(Wide(server_.Url("/episode.mp3")), {}, Target()));
    ASSERT_TRUE(WaitFor([&] { return request.GetBytesWritten() == part.size(); }));

    EXPECT_TRUE(request.IsRunning());
    EXPECT_EQ(ReadWholeFile(Target()), "previous episode");
    // Two entries: the untouched target and the temporary file that is receiving the body.
    EXPECT_EQ(CountFiles(directory_.Path()), 2u);

    // Cancelling drops the temporary file at once.
    request.Cancel();
    EXPECT_EQ(CountFiles(directory_.Path()), 1u);
    EXPECT_EQ(ReadWholeFile(Target()), "previous episode");
}

TEST_F(FileDownloadRequestTest, DestroyingARunningDownloadDropsItsTemporaryFile) {
    server_.ServeSlowly("/episode.mp3", MakeBody(2'000'000), 400'000);
    {
        FileDownloadRequest request;
        ASSERT_TRUE(request.FetchToFile(Wide(server_.Url("/episode.mp3")), {}, Target()));
        // The request is destroyed once the first bytes are written, while most of the 2,000,000
        // bytes are still to come.
        ASSERT_TRUE(WaitFor([&] { return request.GetBytesWritten() > 0; }));
    }
    // Zero files: the temporary file is gone, and no target was created because none existed
    // before.
    EXPECT_EQ(CountFiles(directory_.Path()), 0u);
}

TEST_F(FileDownloadRequestTest, ANotModifiedAnswerLeavesTheFileUntouched) {
    server_.ServeWithValidators("/episode.mp3", "new episode", "\"e2\"", "Thu, 13 Jun 2024 08:00:00 GMT");
    ASSERT_TRUE(WriteFileAtomically(Target(), "previous episode"));
    struct stat before {};
    ASSERT_EQ(stat(Target().c_str(), &before), 0);
    FileDownloadRequest request;
    // The entity tag matches the one the server holds; the second condition is left empty.
    request.SetConditions({"\"e2\"", ""});
    ASSERT_TRUE(request.FetchToFile(Wide(server_.Url("/episode.mp3")), {}, Target()));
    ASSERT_TRUE(WaitUntilDone(request));

    EXPECT_TRUE(request.NotModified());
    EXPECT_FALSE(request.Succeeded());
    EXPECT_EQ(ReadWholeFile(Target()), "previous episode");
    struct stat after {};
    ASSERT_EQ(stat(Target().c_str(), &after), 0);
    // The same inode shows the target was not even replaced by an identical copy.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(CountFiles(directory_.Path()), 1u);
}

TEST_F(FileDownloadRequestTest, ATargetThatCannotBeWrittenFailsTheDownload) {
    server_.ServeBytes("/episode.mp3", "episode");
    for (const std::string& body : {std::string("episode"), std::string()}) {
        server_.ServeBytes("/episode.mp3", body);
        FileDownloadRequest request;
        ASSERT_TRUE(
            request.FetchToFile(Wide(server_.Url("/episode.mp3")), {}, directory_.Path() + "missing/x.mp3"));
        ASSERT_TRUE(WaitUntilDone(request));
        EXPECT_TRUE(request.HasResponse());
        EXPECT_FALSE(request.Succeeded());
    }
    EXPECT_EQ(CountFiles(directory_.Path()), 0u);
}

TEST_F(FileDownloadRequestTest, ARequestCanBeUsedAgain) {
    server_.ServeBytes("/one", "first");
    server_.ServeBytes("/two", "second");
    FileDownloadRequest request;
    // The same request object fetches twice in turn, each result replacing the target.
    for (const auto& [path, body] : {std::pair{"/one", "first"}, std::pair{"/two", "second"}}) {
        ASSERT_TRUE(request.FetchToFile(Wide(server_.Url(path)), {}, Target()));
        ASSERT_TRUE(WaitUntilDone(request));
        EXPECT_TRUE(request.Succeeded());
        EXPECT_EQ(ReadWholeFile(Target()), body);
    }
}

} // namespace
} // namespace quillan::test
