/*
 * Checks FeedScanParser, which reads a feed without building a tree. It reports the item count,
 * the newest date, the channel text, one story identity per item, and a list of audio and image
 * media sorted newest first. A single parser is reused by every test; Scan calls Create before
 * feeding chunks, so each scan starts from a clean state. Dates are checked against the fixed
 * clock of FixedClockTest.
 */
#include "feeds/FeedScanParser.h"

#include "FeedTestSupport.h"

#include <gtest/gtest.h>

namespace quillan {

namespace {

using test::FixedClockTest;
using test::ParseInChunks;
using test::ReadFeedFixture;

class FeedScanParserTest : public FixedClockTest {
protected:
    // Create resets the shared parser, so results from an earlier scan in the same test never leak
    // into this one.
    bool Scan(std::string_view document, size_t chunkSize = 4096) {
        EXPECT_TRUE(parser_.Create());
        return ParseInChunks(parser_, document, chunkSize);
    }

    FeedScanParser parser_;
};

} // namespace

TEST_F(FeedScanParserTest, ListsWhatARefreshNeeds) {
    ASSERT_TRUE(Scan(ReadFeedFixture("rss-stories.xml")));
    EXPECT_EQ(parser_.GetCount(), 3u);
    EXPECT_EQ(parser_.GetTimestamp(), Timestamp(1718179200));
    EXPECT_EQ(parser_.GetChannelText(), u"News from the harbour & the bay");

    // Audio and image enclosures and inline images, newest first: the inline image of the first
    // item is dated now, the enclosures of the second come before its pubDate and so carry the
    // first item's date.
    const std::vector<MediaRecord>& media = parser_.GetMediaList();
    ASSERT_EQ(media.size(), 3u);
    EXPECT_EQ(media[0].url, u"http://img.example.org/ferry.jpg");
    EXPECT_EQ(media[0].type, u"image/*");
    EXPECT_EQ(media[0].date, Timestamp(kNow));
    EXPECT_EQ(media[0].length, 0u);
    // The two enclosures share a date, so their order in the sorted list is not fixed; they are
    // told apart by type.
    const auto audio = media[1].type == u"audio/mpeg" ? media[1] : media[2];
    const auto cover = media[1].type == u"audio/mpeg" ? media[2] : media[1];
    EXPECT_EQ(audio.url, u"http://media.example.org/podcast/ep12.mp3");
    EXPECT_EQ(audio.length, 12345678u);
    EXPECT_EQ(audio.date, Timestamp(1718092800));
    // The video is not listed, but its attributes stay in the record: the cover, which declares no
    // length, carries the video's.
    EXPECT_EQ(cover.url, u"http://media.example.org/cover/ep12.png");
    EXPECT_EQ(cover.type, u"image/png");
    EXPECT_EQ(cover.length, 999u);
    EXPECT_EQ(cover.date, Timestamp(1718092800));
}

// Enclosures take the date of the latest pubDate read so far, whichever item it came from.
TEST_F(FeedScanParserTest, EnclosureBeforeItsDateTakesThePreviousItemsDate) {
    ASSERT_TRUE(Scan("<rss><channel>"
                     "<item><pubDate>Mon, 10 Jun 2024 12:00:00 GMT</pubDate>"
                     "<enclosure url=\"http://a/1.mp3\" type=\"audio/mpeg\" length=\"-5\"/></item>"
                     "<item><enclosure url=\"http://a/2.mp3\" type=\"audio/mpeg\" length=\"\"/>"
                     "<pubDate>Tue, 11 Jun 2024 12:00:00 GMT</pubDate></item>"
                     "<item><pubDate>Wed, 12 Jun 2024 06:00:00 GMT</pubDate>"
                     "<enclosure url=\"http://a/3.mp3\" type=\"AUDIO/MPEG\" length=\"77\"/></item>"
                     "</channel></rss>"));
    const std::vector<MediaRecord>& media = parser_.GetMediaList();
    ASSERT_EQ(media.size(), 3u);
    EXPECT_EQ(media[0].url, u"http://a/3.mp3");
    // 1718172000 is 12 June 2024 06:00 UTC, the third item's date and the newest one, so it sorts
    // first.
    EXPECT_EQ(media[0].date, Timestamp(1718172000));
    EXPECT_EQ(media[0].length, 77u);
    // The declared type "AUDIO/MPEG" is stored lower-cased.
    EXPECT_EQ(media[0].type, u"audio/mpeg");
    // 1 and 2 both carry 10 June, in either order; neither length could be read.
    EXPECT_EQ(media[1].date, Timestamp(1718020800));
    EXPECT_EQ(media[2].date, Timestamp(1718020800));
    // Lengths of "-5" and "" cannot be read and both count as 0, so their sum is 0.
    EXPECT_EQ(media[1].length + media[2].length, 0u);
    EXPECT_EQ(parser_.GetTimestamp(), Timestamp(1718172000));
}

TEST_F(FeedScanParserTest, AtomFeedAndItsSummaries) {
    // An Atom summary is searched for inline images, and the unreadable updated date counts as
    // now, which makes kNow the newest date; a subtitle gives no channel text.
    ASSERT_TRUE(Scan("<feed><updated>2024-06-12T09:00:00Z</updated><subtitle>s</subtitle>"
                     "<entry><updated>2024-06-11T09:00:00Z</updated>"
                     "<summary>&lt;img src=\"http://a/b.png\"&gt;</summary></entry>"
                     "<entry><updated>not a date</updated><description>plain</description></entry></feed>"));
    EXPECT_EQ(parser_.GetCount(), 2u);
    EXPECT_EQ(parser_.GetTimestamp(), Timestamp(kNow)); // the unreadable date counts as now
    EXPECT_EQ(parser_.GetChannelText(), u"");
    ASSERT_EQ(parser_.GetMediaList().size(), 1u);
    EXPECT_EQ(parser_.GetMediaList()[0].url, u"http://a/b.png");
}

TEST_F(FeedScanParserTest, WeatherAnswerCountsForecasts) {
    // The fixture holds three forecasts, and the place name becomes the channel text.
    ASSERT_TRUE(Scan(ReadFeedFixture("weather-forecasts.xml")));
    EXPECT_EQ(parser_.GetCount(), 3u);
    EXPECT_EQ(parser_.GetChannelText(), u"Springfield");
    EXPECT_EQ(parser_.GetTimestamp(), Timestamp(kNow));
    EXPECT_TRUE(parser_.GetMediaList().empty());
}

TEST_F(FeedScanParserTest, ChunksAndEncodingsGiveTheSameResult) {
    const std::string document = ReadFeedFixture("rss-stories.xml");
    // Every combination of UTF-8 or UTF-16 input and chunk size must give the same count, media
    // and channel text.
    for (const std::string& bytes : {document, test::ToUtf16Document(document)}) {
        for (const size_t chunkSize : {size_t(1), size_t(13), size_t(4096)}) {
            ASSERT_TRUE(Scan(bytes, chunkSize)) << chunkSize;
            EXPECT_EQ(parser_.GetCount(), 3u);
            EXPECT_EQ(parser_.GetMediaList().size(), 3u);
            EXPECT_EQ(parser_.GetChannelText(), u"News from the harbour & the bay");
        }
    }
}

TEST_F(FeedScanParserTest, UndeclaredEntitiesDoNotStopTheScan) {
    ASSERT_TRUE(Scan(ReadFeedFixture("undeclared-entities.xml"))) << parser_.GetErrorString();
    EXPECT_EQ(parser_.GetCount(), 2u);
    EXPECT_EQ(parser_.GetChannelText(), u"Coffee\u00A0&\u00A0culture");
}

TEST_F(FeedScanParserTest, BrokenDocumentsKeepWhatWasRead) {
    const std::string document = ReadFeedFixture("rss-stories.xml");
    // The cut falls before the second item's capitalised PUBDATE, after its enclosures were read,
    // so one finished item and all three media survive.
    EXPECT_FALSE(Scan(document.substr(0, document.find("<PUBDATE>"))));
    EXPECT_EQ(parser_.GetCount(), 1u);
    EXPECT_EQ(parser_.GetMediaList().size(), 3u);

    EXPECT_FALSE(Scan(ReadFeedFixture("html-error-page.html")));
    EXPECT_EQ(parser_.GetCount(), 0u);
    // Create clears the previous results, so the empty document reports its own error and nothing
    // left over from earlier scans.
    EXPECT_FALSE(Scan(""));
    EXPECT_STREQ(parser_.GetErrorString(), "no element found");
}

TEST_F(FeedScanParserTest, ManyMediaSortNewestFirst) {
    std::string items;
    for (int day = 1; day <= 28; ++day) {
        // Days are zero-padded to keep the date well formed; each item is one day later than the
        // one before, so the order must be strictly decreasing.
        const std::string date = (day < 10 ? "0" : "") + std::to_string(day);
        items += "<item><pubDate>Sat, " + date +
                 " Feb 2024 10:00:00 GMT</pubDate><enclosure url=\"http://a/" + date +
                 ".mp3\" type=\"audio/mpeg\"/></item>";
    }
    ASSERT_TRUE(Scan("<rss><channel>" + items + "</channel></rss>"));
    const std::vector<MediaRecord>& media = parser_.GetMediaList();
    ASSERT_EQ(media.size(), 28u);
    for (size_t index = 1; index < media.size(); ++index) {
        EXPECT_GT(media[index - 1].date, media[index].date);
    }
    EXPECT_EQ(media.front().url, u"http://a/28.mp3");
}

} // namespace quillan
