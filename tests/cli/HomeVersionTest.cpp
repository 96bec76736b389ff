/*
 * Checks that a home first made by the command line keeps its tree when the window later runs its
 * start-up version step on it. RunWindowVersionStep feeds CheckVersionAtStartup the version and
 * paths the window uses. The test expects the CLI run to have recorded this program version as the
 * last run, and the version step to leave MyChannels.xml byte for byte as the CLI wrote it.
 */
#include "cli/CliRun.h"
#include "config/Settings.h"
#include "config/SystemInfo.h"
#include "platform/Files.h"
#include "services/UpdateCheck.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace quillan::cli {
namespace {

// The start-up version step of the window, on `home` as this version of the program runs it.
void RunWindowVersionStep(const std::string& home) {
    Settings settings(home);
    VersionCheckSetup setup;
    setup.productVersion = GetProgramVersion();
    setup.programDirectory = home;
    setup.channelStorePath = home + "MyChannels.xml";
    setup.contentPath = home + "Content/";
    CheckVersionAtStartup(settings, setup);
}

TEST(HomeVersionTest, AHomeMadeByTheCommandLineKeepsItsTreeWhenTheWindowFirstOpensIt) {
    quillan::test::TemporaryHome home;
    ASSERT_EQ(test::RunQuillanCli({"--home", home.Path(), "add", "http://127.0.0.1:9/feed.xml"}).status, 0);
    const std::optional<std::string> tree = ReadWholeFile(home.Path() + "MyChannels.xml");
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(Settings(home.Path()).GetLastRunVersion(), GetProgramVersion());

    RunWindowVersionStep(home.Path());
    // Comparing the optional values also fails if the version step removed the file.
    EXPECT_EQ(ReadWholeFile(home.Path() + "MyChannels.xml"), tree);
}

} // namespace
} // namespace quillan::cli
