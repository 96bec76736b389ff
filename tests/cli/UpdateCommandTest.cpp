/*
 * Tests the update command against a FakeUpdateService on loopback. SetUp installs the service's
 * host as the maker host in the process-wide DeploymentSettings, and TearDown restores the
 * settings that were current before. Update() runs "--home HOME update" plus the given arguments.
 * The tests check the offered, running and newer report, that --check downloads nothing, that a
 * full update writes QuillanUpdate.CAB into the home, and the failures for a cut download, an
 * unreadable version file, a missing maker host and an unknown argument.
 */
#include "cli/CliCommand.h"
#include "cli/CliRun.h"
#include "config/DeploymentSettings.h"
#include "config/Settings.h"
#include "platform/BuildConfig.h"
#include "platform/Files.h"
#include "services/FakeUpdateService.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <string>

namespace quillan::cli::test {
namespace {

using quillan::test::FakeUpdateService;
using quillan::test::TemporaryDirectory;

// quillan-cli update in a fresh home, with the maker's site on loopback.
class UpdateCommandTest : public testing::Test {
protected:
    void SetUp() override {
        // The settings that were current are kept so TearDown can put them back for later tests.
        previous_ = DeploymentSettings::Current();
        DeploymentSettings deployment;
        deployment.SetMakerHost(service_.Host());
        DeploymentSettings::SetCurrent(deployment);
    }
    void TearDown() override { DeploymentSettings::SetCurrent(previous_); }

    // The arguments are taken by value, so the inserted prefix does not change the caller's
    // vector.
    CliRun Update(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--home", home_.Path(), "update"});
        return RunQuillanCli(arguments);
    }

    std::string PackagePath() const { return home_.Path() + "QuillanUpdate.CAB"; }

    DeploymentSettings previous_;
    FakeUpdateService service_;
    TemporaryDirectory home_;
};

TEST_F(UpdateCommandTest, CheckSaysWhatIsOfferedAndDownloadsNothing) {
    service_.Offer("99.0.0.1");

    const CliRun run = Update({"--check"});

    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, "offered: 99.0.0.1\nrunning: " + std::string(build::kVersion) + "\nnewer: yes\n");
    EXPECT_FALSE(service_.PackageRequested());
    EXPECT_FALSE(PathExists(PackagePath()));
    // Even a check-only run stores the offered version in the home's Settings.
    EXPECT_EQ(Settings(home_.Path()).GetCurrentVersion(), u"99.0.0.1");
}

TEST_F(UpdateCommandTest, TheRunningVersionOfferedIsNotNewer) {
    // Offering exactly the running version gives "newer: no", and no package is requested.
    service_.Offer(build::kVersion);

    const CliRun run = Update({});

    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_NE(run.out.find("newer: no\nQuillan is up to date.\n"), std::string::npos) << run.out;
    EXPECT_FALSE(service_.PackageRequested());
}

TEST_F(UpdateCommandTest, UpdateDownloadsThePackageAndPrintsHowToInstallIt) {
    service_.Offer("99.0.0.1");

    const CliRun run = Update({});

    EXPECT_EQ(run.status, kExitOk) << run.err;
    // The install hint wraps the package path in single quotes after xdg-open.
    EXPECT_NE(run.out.find("package: " + PackagePath() + "\ninstall: xdg-open '" + PackagePath() + "'\n"),
              std::string::npos)
        << run.out;
    // The saved file must match the fake's package bytes exactly.
    EXPECT_EQ(ReadWholeFile(PackagePath()), FakeUpdateService::PackageBytes());
}

TEST_F(UpdateCommandTest, ACutDownloadFailsAndLeavesNoPackage) {
    // With true as the second argument, the run must fail and leave no partial file at
    // PackagePath.
    service_.Offer("99.0.0.1", true);

    const CliRun run = Update({});

    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_NE(run.err.find("the update package could not be downloaded"), std::string::npos) << run.err;
    EXPECT_FALSE(PathExists(PackagePath()));
}

TEST_F(UpdateCommandTest, AnUnreadableVersionFileFails) {
    service_.ServeVersionFile(
        "<versionInfo><application name=\"quillan\" version=\"99.0.0.1\"/></versionInfo>");

    const CliRun run = Update({"--check"});

    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("no update offer could be read from http://"), std::string::npos) << run.err;
}

TEST_F(UpdateCommandTest, WithoutAMakerHostTheCheckIsNotSetUp) {
    // Default settings have no maker host, so the check fails before any request reaches the fake
    // server.
    DeploymentSettings::SetCurrent(DeploymentSettings());

    const CliRun run = Update({"--check"});

    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_EQ(run.err, "quillan-cli: the update check is not set up for this installation (maker.host in "
                       "deployment.conf)\n");
    EXPECT_TRUE(service_.server.GetRequests().empty());
}

TEST_F(UpdateCommandTest, AnUnknownArgumentIsAUsageError) {
    EXPECT_EQ(Update({"--now"}).status, kExitUsage);
}

} // namespace
} // namespace quillan::cli::test
