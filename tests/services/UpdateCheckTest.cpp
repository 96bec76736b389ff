/*
 * Checks the start-up version check. CheckVersionAtStartup compares the running version with the
 * announced one in the settings. When a newer version's package is ready it opens the package, and
 * it decides whether the update check stays armed. The fixture builds a program home with a
 * channel store and one content channel, and records the opener's calls instead of launching
 * anything. Further tests cover the first run after installing, the armed flag, the version file
 * address and major-minor comparison.
 */
#include "services/UpdateCheck.h"

#include "config/DeploymentSettings.h"
#include "config/Settings.h"
#include "platform/Files.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace quillan::test {
namespace {

constexpr const char16_t* kRunning = u"1.2.0.1";

// A home with settings, a channel store, a content directory holding one channel, and an opener
// that records what it was asked to open.
class UpdateCheckTest : public testing::Test {
protected:
    void SetUp() override {
        // The armed flag lives outside the fixture, so it is cleared first; otherwise one test's
        // outcome could carry into the next.
        SetUpdateCheckArmed(false);
        ASSERT_TRUE(WriteFileAtomically(StorePath(), "<channels/>"));
        ASSERT_TRUE(CreatePath(ContentPath() + "00001/"));
        ASSERT_TRUE(WriteFileAtomically(ContentPath() + "00001/feed.xml", "<rss/>"));
    }

    std::string StorePath() const { return home_.Path() + "MyChannels.xml"; }
    std::string ContentPath() const { return home_.Path() + "Content/"; }
    std::string PackagePath() const { return home_.Path() + "QuillanUpdate.CAB"; }

    // Builds the check's inputs from the fixture paths. day goes in as the day of the month, and
    // openerWorks is what the recording opener returns after noting the path.
    VersionCheckSetup Setup(int day = 1, bool openerWorks = true) {
        VersionCheckSetup setup;
        setup.productVersion = kRunning;
        setup.programDirectory = home_.Path();
        setup.channelStorePath = StorePath();
        setup.contentPath = ContentPath();
        setup.dayOfMonth = day;
        setup.openPackage = [this, openerWorks](const std::string& path) {
            opened_.push_back(path);
            return openerWorks;
        };
        return setup;
    }

    TemporaryDirectory home_;
    Settings settings_{home_.Path()};
    std::vector<std::string> opened_;
};

// One start of a program that ran before: what was announced, whether a package lies ready, the
// day, and what the start does.
struct StartCase {
    const char* what;
    std::optional<std::u16string> announced;
    bool packagePresent;
    int day;
    bool openerWorks;
    // result is the start code expected back, armed is the flag afterwards, opened says whether
    // the package reached the opener, and packageLeft says whether its file still exists.
    int result;
    bool armed;
    bool opened;
    bool packageLeft;
};

void PrintTo(const StartCase& testCase, std::ostream* out) {
    *out << testCase.what;
}

class StartUpBranchTest : public UpdateCheckTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartUpBranchTest, DecidesWhatTheStartDoes) {
    const StartCase& testCase = GetParam();
    // A previous run version is recorded, and the closing checks expect the store and content to
    // survive, so none of these starts counts as a first run.
    settings_.SetLastRunVersion(u"1.1.0.1");
    if (testCase.announced) {
        settings_.SetCurrentVersion(*testCase.announced);
    }
    if (testCase.packagePresent) {
        ASSERT_TRUE(WriteFileAtomically(PackagePath(), "package"));
    }

    EXPECT_EQ(CheckVersionAtStartup(settings_, Setup(testCase.day, testCase.openerWorks)), testCase.result);

    EXPECT_EQ(IsUpdateCheckArmed(), testCase.armed);
    EXPECT_EQ(opened_,
              testCase.opened ? std::vector<std::string>{PackagePath()} : std::vector<std::string>{});
    EXPECT_EQ(PathExists(PackagePath()), testCase.packageLeft);
    // Every start records the running version as the last run one, whatever branch it took.
    EXPECT_EQ(settings_.GetLastRunVersion(), kRunning);
    // Only the first run after an installation touches the channels.
    EXPECT_TRUE(PathExists(StorePath()));
    EXPECT_TRUE(PathExists(ContentPath() + "00001/feed.xml"));
}

// Versions compare by major and minor number, so an announced "1.10" beats the running "1.2" and
// the package opens. A newer announcement without a package starts normally. A failing opener lets
// the start go on but leaves the package. When the running version itself is announced, the
// package is removed, and the flag stays armed on the 10th and 30th but not on the 11th.
INSTANTIATE_TEST_SUITE_P(
    Branches, StartUpBranchTest,
    testing::Values(
        StartCase{"nothing announced yet", std::nullopt, false, 1, true, kStartNormally, true, false, false},
        StartCase{"an empty announcement", u"", false, 1, true, kStartNormally, true, false, false},
        StartCase{"the running version newer than the announced one", u"1.1.0.1", true, 1, true,
                  kStartNormally, true, false, true},
        StartCase{"minor numbers compare as numbers", u"1.10.0.1", true, 1, true, kUpdateInstalling, false,
                  true, true},
        StartCase{"a newer version announced and its package ready", u"1.3.0.1", true, 1, true,
                  kUpdateInstalling, false, true, true},
        StartCase{"a newer version announced but not downloaded", u"1.3.0.1", false, 1, true, kStartNormally,
                  true, false, false},
        StartCase{"a package that cannot be opened lets the program start", u"2.0.0.1", true, 1, false,
                  kStartNormally, false, true, true},
        StartCase{"the running version announced, on the 10th", kRunning, true, 10, true, kStartNormally,
                  true, false, false},
        StartCase{"the running version announced, on the 11th", kRunning, true, 11, true, kStartNormally,
                  false, false, false},
        StartCase{"the running version announced, on the 30th", kRunning, false, 30, true, kStartNormally,
                  true, false, false}));

TEST_F(UpdateCheckTest, TheFirstRunAfterInstallingKeepsTheOldStoreAsideAndEmptiesTheContent) {
    // The store is moved to ".old", replacing the older copy there. The content directory is kept
    // but its channel folders are removed.
    ASSERT_TRUE(WriteFileAtomically(StorePath() + ".old", "<older/>"));
    settings_.SetCurrentVersion(kRunning);

    EXPECT_EQ(CheckVersionAtStartup(settings_, Setup()), kStartNormally);

    EXPECT_FALSE(PathExists(StorePath()));
    EXPECT_EQ(ReadWholeFile(StorePath() + ".old"), "<channels/>");
    EXPECT_TRUE(IsDirectory(ContentPath()));
    EXPECT_FALSE(PathExists(ContentPath() + "00001"));
    EXPECT_EQ(settings_.GetLastRunVersion(), kRunning);
}

TEST_F(UpdateCheckTest, TheFirstRunNeverRemovesAContentPathThatHoldsTheHome) {
    VersionCheckSetup setup = Setup();
    // The content path points at the home itself. The first run must then leave both the channel
    // file and the settings file in place.
    setup.contentPath = home_.Path();

    CheckVersionAtStartup(settings_, setup);

    EXPECT_TRUE(PathExists(ContentPath() + "00001/feed.xml"));
    EXPECT_TRUE(PathExists(home_.Path() + "settings.reg"));
}

TEST(UpdateCheck, TheArmedFlagIsTakenOnce) {
    // Taking the flag returns it and clears it, so a second take reads false.
    SetUpdateCheckArmed(true);
    EXPECT_TRUE(TakeUpdateCheckArmed());
    EXPECT_FALSE(TakeUpdateCheckArmed());
    EXPECT_FALSE(IsUpdateCheckArmed());
}

TEST(UpdateCheck, TheVersionFileIsOnTheMakersHost) {
    DeploymentSettings deployment;
    EXPECT_EQ(GetVersionFileUrl(deployment), u"");
    deployment.SetMakerHost("maker.test:8080");
    EXPECT_EQ(GetVersionFileUrl(deployment),
              u"http://maker.test:8080/products/smartphone/quillan/version.xml");
}

TEST(UpdateCheck, VersionsCompareByMajorThenMinorNumber) {
    // Only the first two numbers are read, as integers, so 10 beats 9. Text without digits gives
    // 0.0, and a major part beyond uint32 is clamped to 4294967295.
    EXPECT_GT(ReadMajorMinor(u"1.10.0.1"), ReadMajorMinor(u"1.9.0.1"));
    EXPECT_GT(ReadMajorMinor(u"2.0.0.1"), ReadMajorMinor(u"1.99.0.1"));
    EXPECT_EQ(ReadMajorMinor(u"3.4.0.1"), (MajorMinor{3, 4}));
    EXPECT_EQ(ReadMajorMinor(u"beta"), (MajorMinor{0, 0}));
    EXPECT_EQ(ReadMajorMinor(u"99999999999.7"), (MajorMinor{4294967295u, 7}));
}

} // namespace
} // namespace quillan::test
