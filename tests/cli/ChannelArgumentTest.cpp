/*
 * Tests how FindChannelByArgument turns one command-line word into a channel of the store, and how
 * DescribeChannel names the channel it finds. The fixture builds the default skeleton and adds a
 * Tech folder under the News reserved folder. It then spreads channels across News and Podcasts
 * with chosen ids, a shared title, a shared link, a title that is a number and titles that differ
 * only in letter case, so each lookup rule has a case. Each table case checks both the channel
 * returned, through DescribeChannel, and the exact text written to the error stream.
 */
#include "cli/ChannelArgument.h"

#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"

#include <gtest/gtest.h>
#include <sstream>

namespace quillan::cli {
namespace {

class ChannelArgumentTest : public testing::Test {
protected:
    void SetUp() override {
        // The reserved folders are looked up right after this, so the skeleton must exist first;
        // the ASSERT ends SetUp if it cannot be built.
        ASSERT_TRUE(store_.BuildDefaultSkeleton());
        RssTreeNode& news = *store_.FindReservedFolder(ReservedFolders::kNews);
        RssTreeNode& podcasts = *store_.FindReservedFolder(ReservedFolders::kPodcast);
        RssTreeNode& tech =
            news.AddChild(std::make_unique<RssTreeNode>(std::make_unique<RssObject>(u"Tech")));
        Add(tech, u"Slashdot", u"http://rss.slashdot.org/Slashdot/slashdot", 1);
        Add(news, u"Daily", u"https://daily.example/rss", 2);
        Add(podcasts, u"Daily", u"https://daily.example/podcast", 3);
        // Id 0 is shown as '#-' by DescribeChannel, and the argument "0" finds no channel.
        Add(podcasts, u"Talk", u"https://talk.example/rss", 0);
        // A title that is itself a number, on a channel with a different id, so the table can show
        // that number lookup comes before title lookup.
        Add(news, u"42", u"https://answer.example/rss", 4);
        // Two channels with one link make the link lookup ambiguous.
        Add(news, u"Mirror", u"https://dup.example/rss", 6);
        Add(podcasts, u"Mirror copy", u"https://dup.example/rss", 7);
        // These titles differ only in letter case: the exact "Tides" picks #8, while "tides"
        // matches both and is refused.
        Add(news, u"Tides", u"https://tides.example/rss", 8);
        Add(podcasts, u"TIDES", u"https://tides.example/podcast", 9);
    }

    // Sets the id before handing the channel to the store, so every lookup by number sees it.
    void Add(RssTreeNode& folder, std::u16string title, std::u16string link, uint32_t id) {
        auto channel = std::make_unique<RssChannelObject>(std::move(title), std::move(link));
        channel->SetId(id);
        store_.AddChannel(folder, std::move(channel));
    }

    RssChannelStore store_;
};

TEST_F(ChannelArgumentTest, NamesAChannelByNumberUrlOrUniqueTitle) {
    struct Case {
        std::string argument;
        std::string found; // DescribeChannel of the answer, or empty for none
        std::string error;
    };
    // The shared tail of every "no channel" message, which follows the quoted argument.
    const std::string unknown =
        "' (name one by the number list shows after '#', its feed URL or its title)\n";
    const Case cases[] = {
        {"1", "Slashdot (#1)", ""},
        {"http://rss.slashdot.org/Slashdot/slashdot", "Slashdot (#1)", ""},
        {"Slashdot", "Slashdot (#1)", ""},
        {"sLASHDOT", "Slashdot (#1)", ""},
        {"https://daily.example/podcast", "Daily (#3)", ""},
        {"Talk", "Talk (#-)", ""},
        // A number names a channel by its number first, and by its title only when no channel
        // has that number.
        {"42", "42 (#4)", ""},
        {"4", "42 (#4)", ""},
        // An exact title wins over one that differs in letter case.
        {"Tides", "Tides (#8)", ""},
        {"Daily", "", "quillan-cli: 'Daily' names 2 channels (#2, #3); name one by its number or feed URL\n"},
        {"tides", "", "quillan-cli: 'tides' names 2 channels (#8, #9); name one by its number or feed URL\n"},
        {"https://dup.example/rss", "",
         "quillan-cli: 'https://dup.example/rss' names 2 channels (#6, #7); name one by its number or feed "
         "URL\n"},
        {"99", "", "quillan-cli: there is no channel '99" + unknown},
        {"0", "", "quillan-cli: there is no channel '0" + unknown},
        {"HTTP://RSS.SLASHDOT.ORG/Slashdot/slashdot", "",
         "quillan-cli: there is no channel 'HTTP://RSS.SLASHDOT.ORG/Slashdot/slashdot" + unknown},
        {"", "", "quillan-cli: there is no channel '" + unknown},
    };
    for (const Case& testCase : cases) {
        // A fresh stream for each case keeps one case's message out of the next case's comparison.
        std::ostringstream err;
        const RssChannelObject* channel = FindChannelByArgument(store_, testCase.argument, err);
        // The argument is streamed into the failure message so that a failing row can be found in
        // the table.
        EXPECT_EQ(channel ? DescribeChannel(*channel) : "", testCase.found) << testCase.argument;
        EXPECT_EQ(err.str(), testCase.error) << testCase.argument;
    }
}

TEST_F(ChannelArgumentTest, AChannelWithoutATitleIsDescribedByItsUrl) {
    // The channel is placed straight under the root with an empty title, so DescribeChannel falls
    // back to the link.
    Add(*store_.GetRoot(), u"", u"https://untitled.example/rss", 12);
    std::ostringstream err;
    const RssChannelObject* channel = FindChannelByArgument(store_, "12", err);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(DescribeChannel(*channel), "https://untitled.example/rss (#12)");
}

} // namespace
} // namespace quillan::cli
