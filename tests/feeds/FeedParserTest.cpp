/*
 * Checks that FeedParser turns RSS and Atom documents into stories in a HeadlineTree. Input comes
 * from fixture files or from strings fed in chunks by ParseInChunks. The fixture fixes the clock
 * and time zone, so "now" dates can be compared exactly. It also gives each test an empty tree and
 * its own media directory, where CacheMedium files make a URL count as cached. Every parse is
 * preceded by Create, and the helpers read the resulting tree back as a flat list of stories, a
 * lookup by item index, or the list of group codes.
 */
#include "feeds/FeedParser.h"

#include "FeedTestSupport.h"
#include "feeds/CacheName.h"
#include "model/RssObject.h"

#include <gtest/gtest.h>

namespace quillan {

namespace {

using test::FixedClockTest;
using test::ParseInChunks;
using test::ReadFeedFixture;

// Each test gets a fresh HeadlineTree, which parsers write into by reference, and a temporary
// media directory; the clock is fixed at kNow by the base class.
class FeedParserTest : public FixedClockTest {
protected:
    // Puts a file under the URL's cache name into the media directory.
    void CacheMedium(std::u16string_view url, std::string_view content) {
        // The file is stored under the same name the parser derives for the URL, so a later parse
        // finds the medium on disk; the name is appended directly to the directory path.
        std::u16string name;
        ASSERT_TRUE(MakeCacheName(url, name));
        ASSERT_TRUE(WriteFileAtomically(media_.Path() + ToUtf8(name), content));
    }

    // Every story of the tree, group by group.
    std::vector<const RssNewsObject*> Stories() const {
        // Flattens the tree in group order, then item order within each group, so indexes into the
        // result follow the tree's grouping rather than the document's order.
        std::vector<const RssNewsObject*> stories;
        for (size_t group = 0; group < headlines_.GetGroupCount(); ++group) {
            for (size_t item = 0; item < headlines_.GetGroup(group).GetItemCount(); ++item) {
                stories.push_back(&headlines_.GetGroup(group).GetItem(item));
            }
        }
        return stories;
    }

    // Linear search over Stories() by item index; returns nullptr when no story has it, and the
    // first match in group order when several share an index.
    const RssNewsObject* StoryAt(int32_t itemIndex) const {
        for (const RssNewsObject* story : Stories()) {
            if (story->GetItemIndex() == itemIndex) {
                return story;
            }
        }
        return nullptr;
    }

    // One code per group, in the tree's group order, so a test can compare the whole grouping with
    // a single vector.
    std::vector<uint32_t> GroupCodes() const {
        std::vector<uint32_t> codes;
        for (size_t group = 0; group < headlines_.GetGroupCount(); ++group) {
            codes.push_back(headlines_.GetGroup(group).GetCode());
        }
        return codes;
    }

    // Create comes first because it starts a fresh document; ParseInChunks then stops at the first
    // chunk the parser rejects, and that result is returned.
    bool ParseDocument(FeedParser& parser, std::string_view bytes, size_t chunkSize = 4096) {
        EXPECT_TRUE(parser.Create());
        return ParseInChunks(parser, bytes, chunkSize);
    }

    test::TemporaryDirectory media_;
    HeadlineTree headlines_;
};

// Wraps item markup in a minimal RSS 2.0 channel with a title, so a test only writes the items or
// channel elements it cares about.
std::string Feed(std::string_view items) {
    return "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>T</title>" + std::string(items) +
           "</channel></rss>";
}

} // namespace

TEST_F(FeedParserTest, RssItemsBecomeStories) {
    // An empty media path means no directory is consulted, so no story can be marked as having
    // cached media.
    FeedParser parser(headlines_, "");
    ASSERT_TRUE(parser.Create());
    ASSERT_TRUE(parser.ParseFile(test::TestDataPath("feeds/rss-stories.xml")));
    EXPECT_EQ(parser.GetCount(), 3u);
    // The channel's own pubDate is the newest of the document.
    EXPECT_EQ(parser.GetTimestamp(), Timestamp(1718179200));
    // The stories fall into three groups with these codes, and the last one holds only the undated
    // story.
    EXPECT_EQ(GroupCodes(), (std::vector<uint32_t>{1, 2, 12}));
    EXPECT_TRUE(headlines_.IsRanked());

    // Item indexes follow document order, so index 0 is the first item whatever group it landed
    // in.
    const RssNewsObject* ferry = StoryAt(0);
    ASSERT_NE(ferry, nullptr);
    EXPECT_EQ(ferry->GetName(), u"Ferry timetable changes & new routes");
    EXPECT_EQ(ferry->GetLink(), u"http://gazette.example.org/2024/06/ferry");
    EXPECT_EQ(ferry->GetDescription(), u"The new timetable starts on Monday.");
    EXPECT_EQ(ferry->GetAuthor(), u"harbourmaster@example.org (Ann Lee)");
    // 1718092800 is 11 June 2024 08:00:00 UTC, which is the 10:00 local time with its +0200 offset
    // taken off.
    EXPECT_EQ(ferry->GetDate(), Timestamp(1718092800)); // 10:00 +0200
    EXPECT_EQ(ferry->GetPostRank(), 85);
    EXPECT_TRUE(ferry->GetEnclosures().empty());

    // Element names in capitals are the same elements; the date after the enclosures still counts.
    const RssNewsObject* podcast = StoryAt(1);
    ASSERT_NE(podcast, nullptr);
    EXPECT_EQ(podcast->GetName(), u"Harbour podcast, episode 12");
    EXPECT_EQ(podcast->GetLink(), u"http://gazette.example.org/podcast/12");
    EXPECT_EQ(podcast->GetDate(), Timestamp(1718173800));
    EXPECT_EQ(podcast->GetDescription(), u"Listen to the harbour podcast.");
    ASSERT_EQ(podcast->GetEnclosures().size(), 3u);
    EXPECT_EQ(podcast->GetEnclosures()[0].GetUrl(), u"http://media.example.org/podcast/ep12.mp3");
    EXPECT_EQ(podcast->GetEnclosures()[0].GetType(), u"Audio/MPEG");
    EXPECT_EQ(podcast->GetEnclosures()[0].GetLength(), 12345678u);
    EXPECT_EQ(podcast->GetEnclosures()[1].GetType(), u"video/mp4");
    EXPECT_EQ(podcast->GetEnclosures()[2].GetUrl(), u"http://media.example.org/cover/ep12.png");
    EXPECT_EQ(podcast->GetEnclosures()[2].GetLength(), 0u);
    // The enclosures are attached, but the cached flags stay off because there is no directory to
    // look in.
    EXPECT_FALSE(podcast->HasFlag(ObjectFlags::kAudioCached | ObjectFlags::kImageCached))
        << "no media directory";

    // An item with no date element at all keeps an empty Timestamp, unlike an unreadable date,
    // which becomes now (see UnreadableDatesDateTheStoryNow).
    const RssNewsObject* undated = StoryAt(2);
    ASSERT_NE(undated, nullptr);
    EXPECT_EQ(undated->GetDate(), Timestamp());
    EXPECT_EQ(headlines_.GetGroup(2).GetItem(0).GetName(), u"Undated notice");
}

TEST_F(FeedParserTest, CachedMediaAreMarked) {
    // The files are written before the parser is built, because the parser checks the directory
    // while it reads each enclosure or inline image.
    CacheMedium(u"http://media.example.org/podcast/ep12.mp3", "audio");
    CacheMedium(u"http://media.example.org/cover/ep12.png", "png");
    CacheMedium(u"http://media.example.org/video/ep12.mp4", "video");
    CacheMedium(u"http://img.example.org/ferry.jpg", "0123456789");
    CacheMedium(u"http://img.example.org/pixel.gif", "gif");
    FeedParser parser(headlines_, media_.Path());
    ASSERT_TRUE(parser.Create());
    ASSERT_TRUE(parser.ParseFile(test::TestDataPath("feeds/rss-stories.xml")));

    // The inline image of the first story is attached with the size of its cached file.
    const RssNewsObject* ferry = StoryAt(0);
    ASSERT_NE(ferry, nullptr);
    EXPECT_TRUE(ferry->HasFlag(ObjectFlags::kImageCached));
    EXPECT_FALSE(ferry->HasFlag(ObjectFlags::kAudioCached));
    ASSERT_EQ(ferry->GetEnclosures().size(), 1u);
    EXPECT_EQ(ferry->GetEnclosures()[0].GetUrl(), u"http://img.example.org/ferry.jpg");
    EXPECT_EQ(ferry->GetEnclosures()[0].GetType(), u"image/*");
    // The length comes from the cached file, not from the feed: "0123456789" is 10 bytes.
    EXPECT_EQ(ferry->GetEnclosures()[0].GetLength(), 10u);
    EXPECT_TRUE(ferry->HasImage());

    // Audio and image enclosures on disk mark the story; the tracking pixel is never attached.
    const RssNewsObject* podcast = StoryAt(1);
    ASSERT_NE(podcast, nullptr);
    EXPECT_TRUE(podcast->HasFlag(ObjectFlags::kAudioCached));
    EXPECT_TRUE(podcast->HasFlag(ObjectFlags::kImageCached));
    // Cached video and the tracking pixel change nothing here: the count stays at the three
    // declared enclosures.
    EXPECT_EQ(podcast->GetEnclosures().size(), 3u);
    EXPECT_TRUE(podcast->HasAudio());
}

// The description carries escaped HTML. An inline image is attached only for a double-quoted src
// with a three-letter extension and neither width nor height of 1; the tag and attribute names may
// be in any case.
TEST_F(FeedParserTest, InlineImageRules) {
    struct Case {
        std::string description;
        bool attached;
    };
    const Case cases[] = {
        {"&lt;img src=\"http://i.example.org/a.jpg\"&gt;", true},
        {"&lt;IMG SRC=\"http://i.example.org/a.jpg\" WIDTH=\"100\"&gt;", true},
        {"&lt;img src=\"http://i.example.org/a.jpg\" width=\"1\"&gt;", false},
        {"&lt;img src=\"http://i.example.org/a.jpg\" height=\"1\"&gt;", false},
        {"&lt;img src=\"http://i.example.org/a.jpeg\"&gt;", false}, // four-letter extension
        {"&lt;img src=http://i.example.org/a.jpg&gt;", false},      // no quotes
        {"&lt;img src='http://i.example.org/a.jpg'&gt;", false},    // single quotes
    };
    CacheMedium(u"http://i.example.org/a.jpg", "jpg");
    // The .jpeg file is cached too, so its rejection comes from the extension rule and not from a
    // missing file.
    CacheMedium(u"http://i.example.org/a.jpeg", "jpeg");
    for (const auto& testCase : cases) {
        FeedParser parser(headlines_, media_.Path());
        ASSERT_TRUE(ParseDocument(parser, Feed("<item><title>x</title><description>" + testCase.description +
                                               "</description></item>")));
        // headlines_ is shared across cases, yet each parse leaves exactly one story, because
        // Create starts the tree over.
        ASSERT_EQ(Stories().size(), 1u);
        EXPECT_EQ(Stories()[0]->GetEnclosures().size(), testCase.attached ? 1u : 0u) << testCase.description;
        EXPECT_EQ(Stories()[0]->HasFlag(ObjectFlags::kImageCached), testCase.attached)
            << testCase.description;
    }
}

TEST_F(FeedParserTest, AtomEntriesBecomeStories) {
    FeedParser parser(headlines_, "");
    ASSERT_TRUE(parser.Create());
    ASSERT_TRUE(parser.ParseFile(test::TestDataPath("feeds/atom-stories.xml")));
    EXPECT_EQ(parser.GetCount(), 3u);
    EXPECT_EQ(parser.GetTimestamp(), Timestamp(1718182800));
    // As with RSS, the entries land in three groups, with codes that differ from the RSS
    // fixture's.
    EXPECT_EQ(GroupCodes(), (std::vector<uint32_t>{1, 2, 8}));

    const RssNewsObject* levels = StoryAt(0);
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->GetName(), u"Water levels & floods");
    EXPECT_EQ(levels->GetLink(), u"http://river.example.org/levels#comments"); // the last link wins
    EXPECT_EQ(levels->GetDate(), Timestamp(1718169300));
    EXPECT_EQ(levels->GetDescription(), u"Levels are rising.");
    EXPECT_EQ(levels->GetAuthor(), u"River Desk"); // the feed's author

    const RssNewsObject* bridge = StoryAt(1);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->GetDate(), Timestamp(1718128800));
    EXPECT_EQ(bridge->GetAuthor(), u"Kim Osei"); // named after its title
}

// An entry without an author of its own takes the feed's, never the previous entry's.
TEST_F(FeedParserTest, AtomAuthorDoesNotLeakIntoTheNextEntry) {
    FeedParser parser(headlines_, "");
    ASSERT_TRUE(parser.Create());
    ASSERT_TRUE(parser.ParseFile(test::TestDataPath("feeds/atom-stories.xml")));
    // The third entry follows an entry that has its own author, so a leaked value would show up
    // here.
    const RssNewsObject* boats = StoryAt(2);
    ASSERT_NE(boats, nullptr);
    EXPECT_EQ(boats->GetAuthor(), u"River Desk");
}

TEST_F(FeedParserTest, UndeclaredHtmlEntitiesReadAsTheirCharacters) {
    FeedParser parser(headlines_, "");
    ASSERT_TRUE(parser.Create());
    // The fixture uses HTML entity names that it never declares; the error string is printed only
    // if parsing fails.
    ASSERT_TRUE(parser.ParseFile(test::TestDataPath("feeds/undeclared-entities.xml")))
        << parser.GetErrorString();
    ASSERT_EQ(parser.GetCount(), 2u);
    const RssNewsObject* creme = StoryAt(0);
    ASSERT_NE(creme, nullptr);
    EXPECT_EQ(creme->GetName(), u"Cr\u00E8me br\u00FBl\u00E9e\u00A0\u2014 the \u00ABclassic\u00BB");
    // The escaped ampersand in the link decodes to a single '&' between the query parameters.
    EXPECT_EQ(creme->GetLink(), u"http://cafe.example.org/creme?a=1&b=2");
    EXPECT_EQ(creme->GetDescription(), u"Na\u00EFve \u2026 \u00A9 2024 \u20AC5");
    const RssNewsObject* fish = StoryAt(1);
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->GetName(), u"Fish & chips <today>");
    EXPECT_EQ(fish->GetDescription(), u"Escaped: \u00E9");
}

TEST_F(FeedParserTest, ChunkSizeDoesNotMatter) {
    const std::string document = ReadFeedFixture("undeclared-entities.xml");
    // A chunk size of 1 splits every entity and every multibyte UTF-8 sequence across calls; 4096
    // takes the whole file at once.
    for (const size_t chunkSize : {size_t(1), size_t(7), size_t(4096)}) {
        FeedParser parser(headlines_, "");
        ASSERT_TRUE(ParseDocument(parser, document, chunkSize)) << chunkSize;
        ASSERT_EQ(parser.GetCount(), 2u);
        EXPECT_EQ(StoryAt(0)->GetName(), u"Cr\u00E8me br\u00FBl\u00E9e\u00A0\u2014 the \u00ABclassic\u00BB");
    }
}

TEST_F(FeedParserTest, Utf16WithByteOrderMarkReadsLikeUtf8) {
    FeedParser parser(headlines_, "");
    // The same fixture re-encoded as UTF-16LE with a byte-order mark must yield the same stories
    // and channel date.
    ASSERT_TRUE(ParseDocument(parser, test::ToUtf16Document(ReadFeedFixture("rss-stories.xml"))))
        << parser.GetErrorString();
    EXPECT_EQ(parser.GetCount(), 3u);
    EXPECT_EQ(parser.GetTimestamp(), Timestamp(1718179200));
    ASSERT_NE(StoryAt(0), nullptr);
    EXPECT_EQ(StoryAt(0)->GetName(), u"Ferry timetable changes & new routes");
    EXPECT_EQ(StoryAt(1)->GetEnclosures().size(), 3u);
}

TEST_F(FeedParserTest, TruncatedFeedKeepsTheStoriesBeforeTheCut) {
    const std::string document = ReadFeedFixture("rss-stories.xml");
    // Cutting 20 bytes into the video enclosure tag leaves the second item open, so only the first
    // item is complete.
    const size_t cut = document.find("<enclosure url=\"http://media.example.org/video");
    ASSERT_NE(cut, std::string::npos);
    FeedParser parser(headlines_, "");
    // The final chunk fails because the document ends mid-tag, yet the story finished before the
    // cut remains in the tree.
    EXPECT_FALSE(ParseDocument(parser, document.substr(0, cut + 20)));
    EXPECT_EQ(parser.GetCount(), 1u);
    ASSERT_EQ(Stories().size(), 1u);
    EXPECT_EQ(Stories()[0]->GetName(), u"Ferry timetable changes & new routes");
}

TEST_F(FeedParserTest, DocumentsThatAreNoFeeds) {
    test::TemporaryDirectory directory;
    ASSERT_TRUE(WriteFileAtomically(directory.Path() + "empty.xml", ""));
    struct Case {
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {directory.Path() + "empty.xml", "no element found"},
        {test::TestDataPath("feeds/html-error-page.html"), "mismatched tag"},
    };
    for (const auto& testCase : cases) {
        // A group is inserted before each parse, to show that a failed parse still empties the
        // tree.
        headlines_.InsertGroup(0, 1);
        FeedParser parser(headlines_, "");
        ASSERT_TRUE(parser.Create());
        EXPECT_FALSE(parser.ParseFile(testCase.path));
        // The error strings are the XML parser's own messages: an empty file has no root element,
        // and the HTML page closes a tag it never opened.
        EXPECT_STREQ(parser.GetErrorString(), testCase.error.c_str());
        EXPECT_EQ(parser.GetCount(), 0u);
        EXPECT_EQ(headlines_.GetGroupCount(), 0u);
    }
}

TEST_F(FeedParserTest, ZeroItemsLeaveTheTreeEmpty) {
    // Three stale groups are added, so the test shows that a parse with no items removes them
    // rather than leaving them in place.
    headlines_.InsertGroup(0, 3);
    FeedParser parser(headlines_, "");
    ASSERT_TRUE(ParseDocument(parser, Feed("<description>nothing yet</description>")));
    EXPECT_EQ(parser.GetCount(), 0u);
    EXPECT_EQ(headlines_.GetGroupCount(), 0u);
    EXPECT_FALSE(headlines_.IsRanked());
}

TEST_F(FeedParserTest, UnreadableDatesDateTheStoryNow) {
    // The cases are, in order: empty, a word, missing seconds, an unknown month, a truncated date,
    // a broken zone offset, and an ISO date where RSS expects its own form.
    const std::string rssDates[] = {
        "",
        "yesterday",
        "Tue, 10 Jun 2003 04:00 GMT", // no seconds
        "Tue, 10 Foo 2003 04:00:00 GMT",
        "Tue, 10 Jun",
        "Tue, 10 Jun 2003 04:00:00 -0x",
        "2003-06-10T04:00:00Z",
    };
    for (const auto& date : rssDates) {
        FeedParser parser(headlines_, "");
        ASSERT_TRUE(
            ParseDocument(parser, Feed("<item><title>x</title><pubDate>" + date + "</pubDate></item>")));
        ASSERT_EQ(Stories().size(), 1u);
        EXPECT_EQ(Stories()[0]->GetDate(), Timestamp(kNow)) << date;
        // The unreadable date also becomes the parser's newest timestamp, so the feed as a whole
        // is dated now.
        EXPECT_EQ(parser.GetTimestamp(), Timestamp(kNow)) << date;
        EXPECT_EQ(GroupCodes(), std::vector<uint32_t>{1}) << date;
    }
    // For Atom: an unpadded month, a date without a time, an RSS-style date, and a malformed
    // offset.
    const std::string atomDates[] = {"", "2003-6-10T04:00:00Z", "2003-06-10", "Tue, 10 Jun 2003 04:00:00 GMT",
                                     "2003-06-10T04:00:00+xx"};
    for (const auto& date : atomDates) {
        FeedParser parser(headlines_, "");
        ASSERT_TRUE(ParseDocument(parser, "<feed><entry><title>x</title><updated>" + date +
                                              "</updated></entry></feed>"));
        ASSERT_EQ(Stories().size(), 1u);
        EXPECT_EQ(Stories()[0]->GetDate(), Timestamp(kNow)) << date;
    }
}

TEST_F(FeedParserTest, ItemWithTenThousandEnclosures) {
    std::string enclosures;
    for (int index = 0; index < 10000; ++index) {
        enclosures += "<enclosure url=\"http://m.example.org/" + std::to_string(index) +
                      ".mp3\" type=\"audio/mpeg\" length=\"" + std::to_string(index) + "\"/>";
    }
    // Only the last of the 10000 files is on disk, which is still enough for the story to report
    // audio.
    CacheMedium(u"http://m.example.org/9999.mp3", "x");
    FeedParser parser(headlines_, media_.Path());
    ASSERT_TRUE(ParseDocument(parser, Feed("<item><title>many</title>" + enclosures + "</item>")));
    ASSERT_EQ(Stories().size(), 1u);
    const auto& attached = Stories()[0]->GetEnclosures();
    ASSERT_EQ(attached.size(), 10000u);
    EXPECT_EQ(attached[0].GetUrl(), u"http://m.example.org/0.mp3");
    // Each enclosure keeps its own length, so enclosure 9999 has length 9999.
    EXPECT_EQ(attached[9999].GetLength(), 9999u);
    EXPECT_TRUE(Stories()[0]->HasAudio());
}

// A later enclosure does not inherit what an earlier one of the same item declared.
TEST_F(FeedParserTest, EnclosureFieldsDoNotCarryOver) {
    FeedParser parser(headlines_, "");
    ASSERT_TRUE(ParseDocument(parser, Feed("<item><enclosure url=\"http://a/1.mp3\" type=\"audio/mpeg\" "
                                           "length=\"5\"/><enclosure url=\"http://a/2\"/>"
                                           "</item>")));
    ASSERT_EQ(Stories().size(), 1u);
    const auto& attached = Stories()[0]->GetEnclosures();
    ASSERT_EQ(attached.size(), 2u);
    // The second enclosure declares only a url, so its type is empty and its length is 0.
    EXPECT_EQ(attached[1].GetType(), u"");
    EXPECT_EQ(attached[1].GetLength(), 0u);
}

// 50 MB of text in one description, and an item after it.
TEST_F(FeedParserTest, HugeDescription) {
    // "&amp;amp;" is decoded once by XML and once more as HTML, ending as a single '&'; the
    // undeclared &nbsp; becomes U+00A0.
    const std::string sentence =
        "Storm &amp;amp; river&nbsp;news: the harbour and the bay are calm again, boats are out. ";
    std::string description;
    description.reserve(50'000'000 + sentence.size());
    // Whole sentences are added until the size reaches 50,000,000, so the description is an exact
    // multiple of the sentence and the division below has no remainder.
    while (description.size() < 50'000'000) {
        description += sentence;
    }
    FeedParser parser(headlines_, media_.Path());
    ASSERT_TRUE(ParseDocument(parser, Feed("<item><title>huge</title><description>" + description +
                                           "</description></item><item><title>after</title></item>")));
    EXPECT_EQ(parser.GetCount(), 2u);
    const RssNewsObject* huge = StoryAt(0);
    ASSERT_NE(huge, nullptr);
    const std::u16string_view expected =
        u"Storm & river\u00A0news: the harbour and the bay are calm again, boats are out. ";
    EXPECT_EQ(huge->GetDescription().substr(0, expected.size()), expected);
    // The decoded text is one code unit shorter than that many decoded sentences, which confirms
    // nothing else was lost or doubled across the 50 MB.
    EXPECT_EQ(huge->GetDescription().size(), description.size() / sentence.size() * expected.size() - 1);
}

TEST_F(FeedParserTest, AnItemThatEndsTwiceIsPlacedAgainAsTheSameStory) {
    FeedParser parser(headlines_, "");
    ASSERT_TRUE(ParseDocument(parser, "<feed><entry><title>outer</title><entry><title>inner</title>"
                                      "<link href=\"http://a/inner\"/></entry></entry>"
                                      "<entry><title>next</title></entry></feed>"));
    EXPECT_EQ(parser.GetCount(), 3u);
    ASSERT_EQ(Stories().size(), 3u);
    std::vector<std::pair<std::u16string, int32_t>> placed;
    for (const RssNewsObject* story : Stories()) {
        placed.emplace_back(story->GetName() + u" " + story->GetLink(), story->GetItemIndex());
    }
    // Sorting by item index makes the check independent of which groups the stories landed in; the
    // two index-0 entries are equal, so their relative order does not matter.
    std::sort(placed.begin(), placed.end(),
              [](const auto& left, const auto& right) { return left.second < right.second; });
    // Both entries open at index 0; the inner one's fields went to the one story under
    // construction, which the second end tag places again; the next entry is the third story.
    EXPECT_EQ(placed[0], std::make_pair(std::u16string(u"inner http://a/inner"), 0));
    EXPECT_EQ(placed[1], std::make_pair(std::u16string(u"inner http://a/inner"), 0));
    EXPECT_EQ(placed[2], std::make_pair(std::u16string(u"next "), 2));
}

TEST_F(FeedParserTest, AnItemAcrossAChannelThatStartsOverIsNumberedInTheNewCount) {
    FeedParser parser(headlines_, "");
    // The inner feed element restarts the document count while the entry "two" is still open;
    // "one" is discarded, and "two" closes as item 0 of the new count.
    ASSERT_TRUE(ParseDocument(parser, "<feed><entry><title>one</title></entry><entry><title>two</title>"
                                      "<feed><title>again</title></feed></entry></feed>"));
    EXPECT_EQ(parser.GetCount(), 1u);
    ASSERT_EQ(Stories().size(), 1u);
    EXPECT_EQ(Stories()[0]->GetItemIndex(), 0);
}

TEST_F(FeedParserTest, CreateStartsAFreshDocument) {
    FeedParser parser(headlines_, "");
    ASSERT_TRUE(
        ParseDocument(parser, Feed("<item><title>one</title></item><item><title>two</title></item>")));
    // The same parser is reused: Create discards the two RSS stories, and the Atom entry is
    // numbered from 0 again.
    ASSERT_TRUE(ParseDocument(parser, "<feed><entry><title>three</title></entry></feed>"));
    EXPECT_EQ(parser.GetCount(), 1u);
    ASSERT_EQ(Stories().size(), 1u);
    EXPECT_EQ(Stories()[0]->GetName(), u"three");
    EXPECT_EQ(Stories()[0]->GetItemIndex(), 0);
}

} // namespace quillan
