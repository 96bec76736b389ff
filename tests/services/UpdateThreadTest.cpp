/*
 * Drives an update thread end to end against a fake update service on loopback, with the test's
 * own message loop standing in for the window. Each test sets up the service, calls Start with the
 * home directory and version-file URL, then Wake to begin a pass. The thread posts offer and done
 * messages, which Handle answers, and reports each pass's result through the callback that fills
 * results_. Stop is given a pump so that messages sent while stopping are still served. Outcomes,
 * offers, done codes and the home directory's files are then checked.
 */
#include "services/UpdateThread.h"

#include "config/Settings.h"
#include "platform/Files.h"
#include "platform/MessageLoop.h"
#include "services/FakeUpdateService.h"
#include "services/UpdateCheck.h"
#include "services/UpdateCheckMessages.h"
#include "support/TemporaryDirectory.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quillan::test {
namespace {

// Far longer than any check of these tests takes; reaching it means something hangs.
constexpr std::chrono::seconds kHangLimit{60};

// Lists the plain names of the directory's entries without recursing, so tests can prove that
// nothing but the expected package, such as a half-written file, was left behind.
std::vector<std::string> FilesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// An update thread whose window is a message loop on the test's thread, answering offers as told
// and recording the offers and download results; and the maker's site on loopback.
class UpdateThreadTest : public testing::Test {
protected:
    // window_ and thread_ are declared last, so both lambdas capture members that already exist,
    // and thread_ is destroyed before window_. PassCount and RunOneCheck read results_ under
    // lock_, so the callback pushes under it too and then wakes the loop, so that a waiting
    // PumpUntil checks its condition again.
    UpdateThreadTest()
        : window_([this](const Message& message) { return Handle(message); }),
          thread_(ShortLimits(), [this](const UpdatePassResult& result) {
              {
                  std::lock_guard guard(lock_);
                  results_.push_back(result);
              }
              window_.Wake();
          }) {}

    // Stopping while pumping lets the thread's last messages reach Handle instead of holding up
    // the stop, and it happens before any member is destroyed.
    ~UpdateThreadTest() override {
        thread_.Stop([this] { window_.Pump(); });
    }

    // Only the poll interval is shortened, to 20 ms, so passes react quickly; other limits keep
    // their defaults.
    static UpdateTimeLimits ShortLimits() {
        UpdateTimeLimits limits;
        limits.poll = std::chrono::milliseconds(20);
        return limits;
    }

    // An offer's wParam carries a pointer to the UpdateOffer, whose accept field is the answer. A
    // done message's wParam is recorded as is: 1 after a good download and 0 after a failed one in
    // these tests.
    intptr_t Handle(const Message& message) {
        if (message.number == UpdateMessage::kUpdateOffer) {
            auto* offer = reinterpret_cast<UpdateOffer*>(message.wParam);
            offers_.push_back(offer->version);
            offer->accept = accept_;
        } else if (message.number == UpdateMessage::kUpdateDone) {
            done_.push_back(message.wParam);
        }
        return 0;
    }

    // Starts the thread, wakes it once and serves the window until the check has ended.
    UpdatePassResult RunOneCheck() {
        EXPECT_TRUE(thread_.Start(window_, home_.Path(), service_.VersionFileUrl()));
        EXPECT_TRUE(thread_.Wake());
        EXPECT_TRUE(window_.PumpUntil([this] { return PassCount() > 0; }, kHangLimit));
        // A final pump serves messages still queued when the result arrived, such as the done
        // message.
        window_.Pump();
        std::lock_guard guard(lock_);
        // A default result stands in when PumpUntil gave up without any pass.
        return results_.empty() ? UpdatePassResult{} : results_.front();
    }

    size_t PassCount() {
        std::lock_guard guard(lock_);
        return results_.size();
    }

    std::string PackagePath() const { return home_.Path() + kUpdatePackageName; }

    TemporaryDirectory home_;
    FakeUpdateService service_;
    bool accept_ = true;
    std::vector<std::u16string> offers_;
    std::vector<uintptr_t> done_;
    std::mutex lock_;
    std::vector<UpdatePassResult> results_;
    MessageLoop window_;
    UpdateThread thread_;
};

TEST_F(UpdateThreadTest, AnAcceptedOfferDownloadsThePackageAndSaysSo) {
    service_.Offer("1.3.0.1");

    const UpdatePassResult result = RunOneCheck();

    EXPECT_EQ(result.outcome, UpdatePassOutcome::kDownloaded);
    EXPECT_EQ(offers_, std::vector<std::u16string>{u"1.3.0.1"});
    EXPECT_EQ(done_, std::vector<uintptr_t>{1});
    // The whole package is present and is the only file, so no temporary file survived the
    // download.
    EXPECT_EQ(ReadWholeFile(PackagePath()), FakeUpdateService::PackageBytes());
    EXPECT_EQ(FilesIn(home_.Path()), std::vector<std::string>{kUpdatePackageName});
}

TEST_F(UpdateThreadTest, ADeclinedOfferDownloadsNothing) {
    service_.Offer("1.3.0.1");
    accept_ = false;

    const UpdatePassResult result = RunOneCheck();

    EXPECT_EQ(result.outcome, UpdatePassOutcome::kDeclined);
    EXPECT_EQ(offers_, std::vector<std::u16string>{u"1.3.0.1"});
    EXPECT_TRUE(done_.empty());
    // A declined offer ends the pass before the package is even requested.
    EXPECT_FALSE(service_.PackageRequested());
    EXPECT_TRUE(FilesIn(home_.Path()).empty());
}

TEST_F(UpdateThreadTest, ACutDownloadLeavesNoPackageAndIsNeverInstalled) {
    // With true, the package is requested but its download fails; a done message with 0 is still
    // posted and no partial file stays.
    service_.Offer("1.3.0.1", true);

    const UpdatePassResult result = RunOneCheck();

    EXPECT_EQ(result.outcome, UpdatePassOutcome::kDownloadFailed);
    EXPECT_EQ(done_, std::vector<uintptr_t>{0});
    EXPECT_TRUE(service_.PackageRequested());
    EXPECT_TRUE(FilesIn(home_.Path()).empty());

    // The window stored the offer as the announced version; the next start finds no package.
    Settings settings(home_.Path());
    settings.SetLastRunVersion(u"1.2.0.1");
    settings.SetCurrentVersion(u"1.3.0.1");
    VersionCheckSetup setup;
    setup.productVersion = u"1.2.0.1";
    setup.programDirectory = home_.Path();
    setup.channelStorePath = home_.Path() + "MyChannels.xml";
    setup.contentPath = home_.Path() + "Content/";
    bool opened = false;
    setup.openPackage = [&opened](const std::string&) { return opened = true; };
    EXPECT_EQ(CheckVersionAtStartup(settings, setup), kStartNormally);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(IsUpdateCheckArmed());
}

TEST_F(UpdateThreadTest, AVersionFileWithoutLocationOffersNothing) {
    // A version file naming the program and version but no location is not an offer, so no message
    // reaches the window.
    service_.ServeVersionFile(
        R"(<versionInfo><application name="quillan" version="1.3.0.1"/></versionInfo>)");

    const UpdatePassResult result = RunOneCheck();

    EXPECT_EQ(result.outcome, UpdatePassOutcome::kNoOffer);
    EXPECT_TRUE(offers_.empty());
    EXPECT_TRUE(done_.empty());
}

TEST_F(UpdateThreadTest, AnUnreachableVersionFileOffersNothing) {
    // A 404 for the version file also ends the pass without an offer.
    service_.server.Serve("/products/smartphone/quillan/version.xml", {404, "", "text/plain", {}});

    EXPECT_EQ(RunOneCheck().outcome, UpdatePassOutcome::kNoOffer);
    EXPECT_TRUE(offers_.empty());
}

TEST_F(UpdateThreadTest, AWaitingPackageIsNotFetchedAgain) {
    service_.Offer("1.3.0.1");
    // A package already in the home directory ends the pass at once: not even the version file is
    // requested, and the earlier file stays untouched.
    ASSERT_TRUE(WriteFileAtomically(PackagePath(), "earlier package"));

    EXPECT_EQ(RunOneCheck().outcome, UpdatePassOutcome::kPackageWaiting);
    EXPECT_TRUE(service_.server.GetRequests().empty());
    EXPECT_EQ(ReadWholeFile(PackagePath()), "earlier package");
}

TEST_F(UpdateThreadTest, StopCancelsAVersionFileThatNeverComes) {
    service_.server.NeverAnswer("/products/smartphone/quillan/version.xml");
    ASSERT_TRUE(thread_.Start(window_, home_.Path(), service_.VersionFileUrl()));
    ASSERT_TRUE(thread_.Wake());
    // Waiting for the request ensures Stop lands while the thread is blocked on a version file
    // that never comes; the pass still reports exactly one result, kStopped.
    ASSERT_TRUE(service_.server.WaitForRequest("/products/smartphone/quillan/version.xml"));

    thread_.Stop([this] { window_.Pump(); });

    EXPECT_FALSE(thread_.IsRunning());
    ASSERT_EQ(PassCount(), 1u);
    EXPECT_EQ(results_.front().outcome, UpdatePassOutcome::kStopped);
    EXPECT_TRUE(offers_.empty());
}

TEST_F(UpdateThreadTest, StopDuringThePackageDownloadLeavesNoPackage) {
    service_.ServeVersionFile(service_.VersionFile("1.3.0.1"));
    // The package response sends a few bytes and then stalls, so the download is in progress when
    // Stop comes; a stopped download posts no done message and leaves no partial file.
    service_.server.ServeBrokenOff(FakeUpdateService::kPackagePath, "the first bytes", 100'000,
                                   BreakOff::Stall);
    ASSERT_TRUE(thread_.Start(window_, home_.Path(), service_.VersionFileUrl()));
    ASSERT_TRUE(thread_.Wake());
    ASSERT_TRUE(window_.PumpUntil([this] { return !offers_.empty(); }, kHangLimit));
    ASSERT_TRUE(service_.server.WaitForRequest(FakeUpdateService::kPackagePath));

    thread_.Stop([this] { window_.Pump(); });

    ASSERT_EQ(PassCount(), 1u);
    EXPECT_EQ(results_.front().outcome, UpdatePassOutcome::kStopped);
    EXPECT_TRUE(done_.empty());
    EXPECT_TRUE(FilesIn(home_.Path()).empty());
}

TEST_F(UpdateThreadTest, StopAnswersAnOfferTheWindowHasNotServedYet) {
    service_.Offer("1.3.0.1");
    accept_ = false;
    ASSERT_TRUE(thread_.Start(window_, home_.Path(), service_.VersionFileUrl()));
    ASSERT_TRUE(thread_.Wake());
    // The window is not pumped after Wake, so the offer can still be waiting when Stop starts; the
    // pump given to Stop serves it, here with a decline, and the thread ends without writing a
    // package.
    ASSERT_TRUE(service_.server.WaitForRequest("/products/smartphone/quillan/version.xml"));

    thread_.Stop([this] { window_.Pump(); });

    EXPECT_FALSE(thread_.IsRunning());
    EXPECT_FALSE(PathExists(PackagePath()));
}

TEST_F(UpdateThreadTest, WithoutAVersionFileTheCheckIsOff) {
    // An empty version-file URL turns the check off: Start still succeeds, but no thread runs and
    // Wake reports false.
    EXPECT_TRUE(thread_.Start(window_, home_.Path(), u""));
    EXPECT_FALSE(thread_.IsRunning());
    EXPECT_FALSE(thread_.Wake());
}

TEST_F(UpdateThreadTest, EachWakeRunsOneCheck) {
    service_.Offer("1.3.0.1");
    accept_ = false;
    RunOneCheck();
    // A second Wake after a finished pass runs a whole new check, which offers the same version
    // again.
    ASSERT_TRUE(thread_.Wake());
    ASSERT_TRUE(window_.PumpUntil([this] { return PassCount() == 2; }, kHangLimit));

    EXPECT_EQ(offers_.size(), 2u);
}

} // namespace
} // namespace quillan::test
