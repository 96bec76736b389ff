/*
 * Tests DeploymentSettings: its defaults with every feature off, parsing of key = value text, host
 * normalisation, the shipped file in the data directory, overlaying a home file through
 * LoadInstalled, replacing the process-wide current settings, and a string-table message for each
 * feature that is off. Tests that check features loop over kFeatures.
 */
#include "config/DeploymentSettings.h"

#include "config/StringTable.h"
#include "platform/DataDirectory.h"
#include "platform/Files.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace quillan {

namespace {

// The feature loops cover only these five values.
constexpr DeploymentFeature kFeatures[] = {DeploymentFeature::kWeather, DeploymentFeature::kPostRank,
                                           DeploymentFeature::kFeedSearch, DeploymentFeature::kBookmarks,
                                           DeploymentFeature::kUpdateCheck};

} // namespace

// Default-constructed settings enable no feature and have an empty weather base URL and PostRank
// key, but the weather partner id has a built-in value.
TEST(DeploymentSettingsTest, DefaultsTurnEveryServiceOff) {
    const DeploymentSettings settings;
    for (const auto feature : kFeatures) {
        EXPECT_FALSE(settings.IsEnabled(feature)) << static_cast<int>(feature);
    }
    EXPECT_EQ(settings.GetWeatherBaseUrl(), "");
    EXPECT_EQ(settings.GetWeatherPartnerId(), "3f0c9a2e-5d71-4b8e-9c06-e2a4b7d1f853");
    EXPECT_EQ(settings.GetPostRankApplicationKey(), "");
}

TEST(DeploymentSettingsTest, ReadsKeysValuesAndComments) {
    DeploymentSettings settings;
    // The text mixes a '#' comment, a blank line, CRLF and LF endings, whitespace around key and
    // value, no spaces around '=', and a last line with no newline; every key must still be read.
    EXPECT_TRUE(settings.Read("# a comment\r\n"
                              "\n"
                              "   weather.host   =  127.0.0.1:8080  \r\n"
                              "weather.partner_id=partner\n"
                              "postrank.host = rank.example.org\n"
                              "postrank.application_key = 0123456789a\n"
                              "feed_search.base_address = https://search.example.org/\n"
                              "bookmark.host = marks.example.org\n"
                              "maker.host = www.example.org"));
    EXPECT_EQ(settings.GetWeatherHost(), "127.0.0.1:8080");
    EXPECT_EQ(settings.GetWeatherBaseUrl(), "http://127.0.0.1:8080");
    EXPECT_EQ(settings.GetWeatherPartnerId(), "partner");
    EXPECT_EQ(settings.GetPostRankHost(), "rank.example.org");
    EXPECT_EQ(settings.GetPostRankApplicationKey(), "0123456789a");
    // The trailing slash of the feed search address is dropped.
    EXPECT_EQ(settings.GetFeedSearchBaseAddress(), "https://search.example.org");
    EXPECT_EQ(settings.GetBookmarkHost(), "marks.example.org");
    EXPECT_EQ(settings.GetMakerHost(), "www.example.org");
    // With every key given, all five features are on.
    for (const auto feature : kFeatures) {
        EXPECT_TRUE(settings.IsEnabled(feature)) << static_cast<int>(feature);
    }
}

TEST(DeploymentSettingsTest, BadLinesAreReportedAndTheGoodOnesStillApply) {
    // An unknown key, a key with no '=', a missing key and a key in the wrong case are each
    // refused. Read returns false, but the lines before and after the bad one still apply.
    const std::string badLines[] = {"unknown.key = 1", "weather.host", "= value", "Maker.Host = x"};
    for (const auto& bad : badLines) {
        DeploymentSettings settings;
        EXPECT_FALSE(settings.Read("maker.host = good.example.org\n" + bad + "\nbookmark.host = b\n")) << bad;
        EXPECT_EQ(settings.GetMakerHost(), "good.example.org") << bad;
        EXPECT_EQ(settings.GetBookmarkHost(), "b") << bad;
    }
}

TEST(DeploymentSettingsTest, HostsGivenAsAddressesKeepOnlyTheHost) {
    struct Case {
        std::string value;
        std::string host;
    };
    // A scheme and a path are stripped and a port is kept; "/path?q" goes along with the path. An
    // empty value stays empty.
    const Case cases[] = {
        {"http://weather.example.org/", "weather.example.org"},
        {"https://weather.example.org:81/path?q", "weather.example.org:81"},
        {"weather.example.org/GetXml.aspx", "weather.example.org"},
        {"", ""},
    };
    for (const auto& testCase : cases) {
        DeploymentSettings settings;
        settings.SetWeatherHost(testCase.value);
        EXPECT_EQ(settings.GetWeatherHost(), testCase.host) << testCase.value;
    }
    DeploymentSettings settings;
    settings.SetFeedSearchBaseAddress("search.example.org");
    EXPECT_EQ(settings.GetFeedSearchBaseAddress(), "http://search.example.org");
}

TEST(DeploymentSettingsTest, ShippedFileIsCompleteAndTurnsEveryServiceOff) {
    const std::string path = GetDataDirectory() + DeploymentSettings::kFileName;
    const auto text = ReadWholeFile(path);
    ASSERT_TRUE(text) << path;
    DeploymentSettings settings;
    // The maker host set before Read must be overwritten by the shipped file, since afterwards no
    // feature, the update check included, is on.
    settings.SetMakerHost("before.example.org");
    EXPECT_TRUE(settings.Read(*text));
    for (const auto feature : kFeatures) {
        EXPECT_FALSE(settings.IsEnabled(feature)) << static_cast<int>(feature);
    }
    EXPECT_EQ(settings.GetWeatherPartnerId(), DeploymentSettings::kDefaultWeatherPartnerId);
    // Every key is written in the shipped file, so that it documents them all.
    for (const char* key : {"weather.host", "weather.partner_id", "postrank.host", "postrank.application_key",
                            "feed_search.base_address", "bookmark.host", "maker.host"}) {
        // Each key must start a line after a newline and be followed by " =", so a key on the
        // file's very first line would not match.
        EXPECT_NE(text->find(std::string("\n") + key + " ="), std::string::npos) << key;
    }
}

TEST(DeploymentSettingsTest, HomeFileReplacesTheShippedKeysItNames) {
    test::TemporaryHome home;
    ASSERT_TRUE(WriteFileAtomically(home.Path() + DeploymentSettings::kFileName,
                                    "weather.host = 127.0.0.1:9000\nmaker.host = www.example.org\n"));
    // Keys named in the home file replace the shipped values; the rest, such as the partner id and
    // the disabled PostRank, keep the shipped values.
    const DeploymentSettings settings = DeploymentSettings::LoadInstalled();
    EXPECT_EQ(settings.GetWeatherHost(), "127.0.0.1:9000");
    EXPECT_EQ(settings.GetMakerHost(), "www.example.org");
    EXPECT_EQ(settings.GetWeatherPartnerId(), DeploymentSettings::kDefaultWeatherPartnerId);
    EXPECT_FALSE(settings.IsEnabled(DeploymentFeature::kPostRank));
}

TEST(DeploymentSettingsTest, MissingHomeFileKeepsTheShippedSettings) {
    test::TemporaryHome home;
    DeploymentSettings settings;
    // Reading a home file that does not exist succeeds and leaves the settings as they were.
    EXPECT_TRUE(settings.ReadFile(home.Path() + DeploymentSettings::kFileName));
    EXPECT_EQ(settings.GetWeatherPartnerId(), DeploymentSettings::kDefaultWeatherPartnerId);
    const DeploymentSettings installed = DeploymentSettings::LoadInstalled();
    EXPECT_FALSE(installed.IsEnabled(DeploymentFeature::kWeather));
}

TEST(DeploymentSettingsTest, CurrentSettingsCanBeReplaced) {
    DeploymentSettings settings;
    settings.SetBookmarkHost("127.0.0.1:1234");
    DeploymentSettings::SetCurrent(settings);
    EXPECT_EQ(DeploymentSettings::Current().GetBookmarkHost(), "127.0.0.1:1234");
    // Resetting to defaults turns bookmarking off again, so later tests do not see this host.
    DeploymentSettings::SetCurrent(DeploymentSettings());
    EXPECT_FALSE(DeploymentSettings::Current().IsEnabled(DeploymentFeature::kBookmarks));
}

TEST(DeploymentSettingsTest, EveryFeatureHasAMessageForWhenItIsOff) {
    for (const auto feature : kFeatures) {
        std::u16string text;
        // Each feature's message number must load from the string table, and the text must point
        // the reader to deployment.conf.
        EXPECT_TRUE(LoadStringTableText(DeploymentSettings::GetDisabledMessageNumber(feature), text));
        EXPECT_NE(text.find(u"deployment.conf"), std::u16string::npos);
    }
}

} // namespace quillan
