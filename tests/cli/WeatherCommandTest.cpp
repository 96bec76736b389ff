/*
 * Tests "weather add" against a home whose store is saved with no channels added. The current
 * DeploymentSettings point the weather host at weather.example.com, and the previous settings are
 * restored on TearDown before the base fixture's TearDown runs. The tests check how the channel's
 * link is built from the host and the code, how --zip picks ZipCode over PostalCode, where the
 * channel is placed, and that refusals leave the saved store unchanged.
 */
#include "cli/ChannelHome.h"
#include "config/DeploymentSettings.h"

#include <gtest/gtest.h>

namespace quillan::cli {
namespace {

using test::CliRun;

// A home with an empty weather folder, on an installation whose weather service is at
// weather.example.com.
class WeatherCommandTest : public test::ChannelHomeTest {
protected:
    void SetUp() override {
        ChannelHomeTest::SetUp();
        SaveStore();
        DeploymentSettings deployment;
        deployment.SetWeatherHost("weather.example.com");
        DeploymentSettings::SetCurrent(deployment);
    }
    void TearDown() override {
        DeploymentSettings::SetCurrent(previous_);
        ChannelHomeTest::TearDown();
    }

    // The member initializer runs when the fixture is constructed, before SetUp replaces the
    // current settings, so it captures the settings that were in force before.
    const DeploymentSettings previous_ = DeploymentSettings::Current();
};

TEST_F(WeatherCommandTest, AddsASwitchedOnChannelNamedByTheCode) {
    // The code becomes the channel's title; "#-" means the channel has no number yet.
    CliRun run = Run({"weather", "add", "62701", "--zip"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, "Added weather for 62701 (#-) to Weather.\n");
    // Without --zip the code is a postal code, and its space is kept as it is in the link.
    run = Run({"weather", "add", "K1A 0B1", "--into", "News & RSS"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, "Added weather for K1A 0B1 (#-) to News & RSS.\n");

    const nlohmann::json root = List();
    // The root's third child is the Weather folder. It holds only the zip channel, because the
    // second one went into News & RSS.
    const nlohmann::json& weather = root["children"][2]["children"];
    ASSERT_EQ(weather.size(), 1u);
    EXPECT_EQ(weather[0]["title"], "62701");
    EXPECT_EQ(weather[0]["link"], "http://weather.example.com/GetXml.aspx?ZipCode=62701");
    EXPECT_EQ(weather[0]["flags"], 0x22);
    EXPECT_EQ(root["children"][0]["children"].back()["link"],
              "http://weather.example.com/GetXml.aspx?PostalCode=K1A 0B1");
}

TEST_F(WeatherCommandTest, RefusesWhatItCannotAdd) {
    ASSERT_EQ(Run({"weather", "add", "62701", "--zip"}).status, kExitOk);
    const std::string saved = SavedStore();
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string error;
    };
    const std::string usage = "quillan-cli: usage: weather add CODE [--zip] [--into FOLDER]\n";
    // A code already in Weather with the same kind fails with kExitFailure. An unknown folder, a
    // 35-character code and an empty code (1 to 34 are allowed) are usage errors. So are a missing
    // subcommand or code, an unknown subcommand, a second code, an unknown option and --into with
    // no value.
    const Case cases[] = {
        {{"weather", "add", "62701", "--zip"},
         kExitFailure,
         "quillan-cli: 62701 is already in Weather as 62701 (#-); nothing was added\n"},
        {{"weather", "add", "62701", "--into", "Nowhere"},
         kExitUsage,
         "quillan-cli: there is no folder 'Nowhere'\n"},
        {{"weather", "add", std::string(35, '1')},
         kExitUsage,
         "quillan-cli: a weather code has 1 to 34 characters; nothing was added\n"},
        {{"weather", "add", ""},
         kExitUsage,
         "quillan-cli: a weather code has 1 to 34 characters; nothing was added\n"},
        {{"weather"}, kExitUsage, usage},
        {{"weather", "add"}, kExitUsage, usage},
        {{"weather", "remove", "62701"}, kExitUsage, usage},
        {{"weather", "add", "62701", "10115"}, kExitUsage, usage},
        {{"weather", "add", "62701", "--metric"}, kExitUsage, usage},
        {{"weather", "add", "62701", "--into"}, kExitUsage, usage},
    };
    for (const Case& testCase : cases) {
        const CliRun run = Run(testCase.arguments);
        EXPECT_EQ(run.status, testCase.status) << testCase.arguments.back();
        EXPECT_EQ(run.err, testCase.error);
        EXPECT_EQ(run.out, "");
    }
    // None of the refused adds wrote to the store.
    EXPECT_EQ(SavedStore(), saved);
    // The same code as a postal code is another location.
    EXPECT_EQ(Run({"weather", "add", "62701"}).status, kExitOk);
}

TEST_F(WeatherCommandTest, SaysSoWhenTheInstallationHasNoWeatherService) {
    // Default settings have no weather host, so the add fails with kExitFailure and the store
    // stays as saved.
    DeploymentSettings::SetCurrent(DeploymentSettings());
    const std::string saved = SavedStore();
    const CliRun run = Run({"weather", "add", "62701", "--zip"});
    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_EQ(run.err,
              "quillan-cli: the weather service is not set up for this installation (weather.host in "
              "deployment.conf)\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(SavedStore(), saved);
}

} // namespace
} // namespace quillan::cli
