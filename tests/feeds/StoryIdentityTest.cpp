/*
 * Checks how stories are matched between two versions of a feed. MakeStoryIdentity names a story
 * by its whitespace-trimmed link, or by its title when the link is blank, and a link never equals
 * a title of the same text. MatchStories pairs each current story with an unused previous story of
 * the same identity, in document order. FeedScanParser supplies one identity per item.
 */
#include "feeds/StoryIdentity.h"

#include "feeds/FeedScanParser.h"

#include <gtest/gtest.h>

namespace quillan::test {
namespace {

TEST(StoryIdentityTest, TheLinkNamesAStoryElseItsTitle) {
    EXPECT_EQ(MakeStoryIdentity(u"http://a/1", u"One"), MakeStoryIdentity(u" http://a/1\n", u"Other title"));
    EXPECT_NE(MakeStoryIdentity(u"http://a/1", u"One"), MakeStoryIdentity(u"http://a/2", u"One"));
    EXPECT_EQ(MakeStoryIdentity(u"", u"One"), MakeStoryIdentity(u"  ", u"One "));
    // A title never names the same story as a link of the same text.
    EXPECT_NE(MakeStoryIdentity(u"", u"http://a/1"), MakeStoryIdentity(u"http://a/1", u""));
    EXPECT_EQ(MakeStoryIdentity(u"", u" "), kNoStoryIdentity);
}

TEST(StoryIdentityTest, MatchesStoriesInDocumentOrderAndNamesNoOldStoryTwice) {
    // Short aliases for the "no match" index and the blank identity, to keep the case table
    // readable.
    constexpr uint32_t none = kNoPreviousStory;
    constexpr StoryIdentity nameless = kNoStoryIdentity;
    struct Case {
        const char* name;
        std::vector<StoryIdentity> previous;
        std::vector<StoryIdentity> current;
        PreviousStoryIndexes expected;
    };
    const Case cases[] = {
        {"one new story on top", {11, 12, 13}, {10, 11, 12, 13}, {none, 0, 1, 2}},
        {"reordered and dropped", {11, 12, 13}, {13, 11}, {2, 0}},
        {"repeated identities pair in order", {5, 5, 6}, {5, 6, 5, 5}, {0, 2, 1, none}},
        {"stories without identity match nothing", {nameless, 7}, {nameless, 7}, {none, 1}},
        {"empty old feed", {}, {1, 2}, {none, none}},
        {"empty new feed", {1, 2}, {}, {}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(MatchStories(test.previous, test.current), test.expected) << test.name;
    }
}

TEST(StoryIdentityTest, TheScanParserGivesOneIdentityPerItem) {
    const std::string rss = "<rss><channel><link>http://site/</link><title>Site</title>"
                            "<item><title>A</title><link>http://site/a</link></item>"
                            "<item><title>B</title></item>"
                            "<item><description>no title, no link</description></item>"
                            "</channel></rss>";
    const std::string atom = "<feed xmlns=\"http://www.w3.org/2005/Atom\"><link href=\"http://site/\"/>"
                             "<entry><title>A</title><link rel=\"alternate\" href=\"http://site/a\"/></entry>"
                             "<entry><title>B</title></entry></feed>";
    FeedScanParser parser;
    ASSERT_TRUE(parser.Create());
    ASSERT_TRUE(parser.Parse(rss.data(), rss.size(), true));
    // The channel's own link and title are not counted as an item; the item with neither a title
    // nor a link gets the blank identity.
    EXPECT_EQ(parser.GetStoryIdentities(),
              (std::vector<StoryIdentity>{MakeStoryIdentity(u"http://site/a", u""),
                                          MakeStoryIdentity(u"", u"B"), kNoStoryIdentity}));
    ASSERT_TRUE(parser.Create());
    ASSERT_TRUE(parser.Parse(atom.data(), atom.size(), true));
    // The Atom link's href is used as the entry's link, so entry A is named by it and not by its
    // title.
    EXPECT_EQ(
        parser.GetStoryIdentities(),
        (std::vector<StoryIdentity>{MakeStoryIdentity(u"http://site/a", u""), MakeStoryIdentity(u"", u"B")}));
    EXPECT_EQ(parser.GetStoryIdentities().size(), parser.GetCount());
}

} // namespace
} // namespace quillan::test
