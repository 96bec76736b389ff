#include "model/RssChannelStore.h"
#include "support/ScopedTimeZone.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace quillan {

namespace {

// Texts a channel takes from its feed, which keep their line breaks and tabs.
struct StoredText {
    const char* what;
    std::u16string text;
};

const StoredText kTexts[] = {
    {"line feeds", u"First line\nSecond line\n"},
    {"carriage return and line feed", u"Windows\r\nlines\r\n"},
    {"lone carriage return", u"Old Mac\rline"},
    {"tabs", u"\tColumn\tcolumn\t"},
    {"only white space", u" \r\n\t \n"},
    {"breaks beside special characters", u"<b>\n&amp;\r\"quoted\"\t'single'"},
};

} // namespace

// A channel named from a feed's multi-line text must read back the same after every restart, so
// the store file may not let attribute normalisation turn its breaks and tabs into spaces.
TEST(ChannelStoreRoundTripTest, TextsWithLineBreaksAndTabsSurviveSavingAndLoading) {
    test::ScopedTimeZone zone("UTC");
    test::TemporaryDirectory directory;
    const std::string path = directory.Path() + "MyChannels.xml";
    for (const auto& [what, text] : kTexts) {
        SCOPED_TRACE(what);
        RssChannelStore saved;
        ASSERT_TRUE(saved.BuildDefaultSkeleton());
        auto folder = std::make_unique<RssObject>(text);
        RssTreeNode& folderNode = saved.GetRoot()->AddChild(std::make_unique<RssTreeNode>(std::move(folder)));
        auto channel = std::make_unique<RssChannelObject>(text, u"http://example.com/feed", text);
        channel->SetFlags(ObjectFlags::kSwitchedOn);
        saved.AddChannel(folderNode, std::move(channel));
        ASSERT_TRUE(saved.SaveToFile(path));

        RssChannelStore loaded;
        ASSERT_TRUE(loaded.LoadFromFile(path));
        ASSERT_EQ(loaded.GetChannels().size(), 1u);
        EXPECT_EQ(loaded.GetChannels()[0]->GetName(), text);
        EXPECT_EQ(loaded.GetChannels()[0]->GetDesc(), text);
        ASSERT_EQ(loaded.GetRoot()->GetChildCount(), 4u);
        EXPECT_EQ(loaded.GetRoot()->GetChild(3)->GetObject().GetName(), text);
    }
}

} // namespace quillan
