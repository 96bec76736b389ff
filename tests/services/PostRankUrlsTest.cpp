/*
 * Checks the two addresses built from DeploymentSettings: MakePostRankFeedUrl for a filtered feed
 * and MakePostRankLookupUrl for finding a feed's identifier. Both use the host as given, port
 * included, and form-encode the application key. The lookup sends the whole feed address as one
 * link value. Without a host, neither gives an address.
 */
#include "services/PostRankUrls.h"

#include <gtest/gtest.h>
#include <string>

namespace quillan::test {
namespace {

// Settings with a host and port and a key of plain letters and digits, shared by the tests below.
DeploymentSettings RankSettings() {
    DeploymentSettings settings;
    settings.SetPostRankHost("rank.example:8080");
    settings.SetPostRankApplicationKey("Ab3dE6gH9jK");
    return settings;
}

TEST(PostRankUrlsTest, TheFilteredFeedNamesIdentifierLevelWordAndCount) {
    // Level picks the word: 0 gives "all", 1 "best", 2 "great" and 3 "good". Any other level, such
    // as 4 or 4294967295, falls back to "all". The identifier and count are written as plain
    // decimals up to their types' maximums, and a count of 0 is kept.
    const struct {
        uint64_t feedId;
        uint32_t level;
        uint32_t maxStories;
        std::u16string expected;
    } cases[] = {
        {17, 0, 10,
         u"http://rank.example:8080/feed?appkey=Ab3dE6gH9jK&format=rss&feed_id=17&level=all&num=10"},
        {17, 1, 10,
         u"http://rank.example:8080/feed?appkey=Ab3dE6gH9jK&format=rss&feed_id=17&level=best&num=10"},
        {17, 2, 25,
         u"http://rank.example:8080/feed?appkey=Ab3dE6gH9jK&format=rss&feed_id=17&level=great&num=25"},
        {17, 3, 0,
         u"http://rank.example:8080/feed?appkey=Ab3dE6gH9jK&format=rss&feed_id=17&level=good&num=0"},
        {17, 4, 10,
         u"http://rank.example:8080/feed?appkey=Ab3dE6gH9jK&format=rss&feed_id=17&level=all&num=10"},
        {18446744073709551615u, 4294967295u, 4294967295u,
         u"http://rank.example:8080/feed?appkey=Ab3dE6gH9jK&format=rss&feed_id=18446744073709551615&level=all"
         u"&num=4294967295"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.level);
        EXPECT_EQ(MakePostRankFeedUrl(RankSettings(), testCase.feedId, testCase.level, testCase.maxStories),
                  testCase.expected);
    }
}

TEST(PostRankUrlsTest, TheLookupSendsTheFeedUrlAsOneQueryValue) {
    // The feed address is form-encoded whole: ":", "/", "?", "=", "&" and "#" become percent
    // codes, and a space becomes "+". Non-ASCII letters become their UTF-8 bytes. As a result,
    // nothing in the address is read as part of the outer query.
    const struct {
        std::u16string feedUrl;
        std::u16string expected;
    } cases[] = {
        {u"http://news.example/rss.xml",
         u"http://rank.example:8080/feed_id?appkey=Ab3dE6gH9jK&format=xml&priority=70&link="
         u"http%3A%2F%2Fnews.example%2Frss.xml"},
        {u"https://news.example/feed?topic=a b&page=2#top",
         u"http://rank.example:8080/feed_id?appkey=Ab3dE6gH9jK&format=xml&priority=70&link="
         u"https%3A%2F%2Fnews.example%2Ffeed%3Ftopic%3Da+b%26page%3D2%23top"},
        {u"http://nyheter.example/r\u00e4ksm\u00f6rg\u00e5s",
         u"http://rank.example:8080/feed_id?appkey=Ab3dE6gH9jK&format=xml&priority=70&link="
         u"http%3A%2F%2Fnyheter.example%2Fr%C3%A4ksm%C3%B6rg%C3%A5s"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(MakePostRankLookupUrl(RankSettings(), testCase.feedUrl), testCase.expected);
    }
}

TEST(PostRankUrlsTest, AKeyWithSeparatorsStaysOneValue) {
    DeploymentSettings settings = RankSettings();
    // "&" and the space in the key are encoded, so the key cannot end its own parameter or start
    // another.
    settings.SetPostRankApplicationKey("a&b c");
    EXPECT_EQ(MakePostRankFeedUrl(settings, 1, 1, 1),
              u"http://rank.example:8080/feed?appkey=a%26b+c&format=rss&feed_id=1&level=best&num=1");
}

TEST(PostRankUrlsTest, WithoutAHostOrAFeedThereIsNoAddress) {
    DeploymentSettings unset;
    unset.SetPostRankApplicationKey("Ab3dE6gH9jK");
    EXPECT_EQ(MakePostRankLookupUrl(unset, u"http://news.example/rss.xml"), std::nullopt);
    // The two builders report "no address" differently: the lookup gives nullopt, while the feed
    // URL gives an empty string.
    EXPECT_EQ(MakePostRankFeedUrl(unset, 17, 1, 10), u"");
    EXPECT_EQ(MakePostRankLookupUrl(RankSettings(), u""), std::nullopt);
}

} // namespace
} // namespace quillan::test
