/*
 * Tests that PodcastCommands opens a story's downloaded audio or else streams only http and https
 * addresses, and that it toggles, stops, seeks and sets the volume. They also check that
 * PodcastMemory keeps positions and per-feed speeds in a file that a later run can read. Each test
 * builds a PodcastFixture: Backing supplies the fake engine's state, a temporary directory and the
 * memory file. The fixture puts the fake engine into the frame's player bar, shows the Headline
 * view and gives the story one audio enclosure. Download writes a file under the name
 * MakeCacheName derives from that enclosure's address, so the commands find it.
 */
#include "ui/PodcastCommands.h"

#include "FakeMediaControl.h"
#include "FrameFixture.h"
#include "feeds/CacheName.h"
#include "model/RssChannelObject.h"
#include "model/RssEnclosureObject.h"
#include "model/RssNewsObject.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "shell/MenuCommands.h"
#include "support/TemporaryDirectory.h"
#include "ui/MainFrame.h"
#include "ui/PodcastMemory.h"

#include <gtest/gtest.h>
#include <memory>

namespace quillan {
namespace {

using test::FakeMediaControl;
using test::FrameFixture;
using test::TemporaryDirectory;

// The default enclosure address; remembered positions are looked up by this same string, so the
// memory tests below read them with it.
constexpr char16_t kAudioUrl[] = u"http://podcasts.example/episode-1.mp3";

// Made before the frame and gone after it: the engine's state, the media directory and the memory.
struct Backing {
    FakeMediaControl::State engine;
    TemporaryDirectory directory;
    // Declared after `directory`, so the directory exists before the memory names a file inside
    // it.
    PodcastMemory memory{directory.Path() + "Podcasts.txt"};
};

// The frame on the Headline view with a fake engine, a channel media directory and a story whose
// audio enclosure is `audioUrl`.
struct PodcastFixture : Backing, FrameFixture {
    explicit PodcastFixture(std::u16string audioUrl = kAudioUrl) {
        frame.GetPlayerBar().SetControl(std::make_unique<FakeMediaControl>(engine));
        frame.ShowView(MainFrame::kHeadlineView, false);
        // The story gets exactly one enclosure, so GetAudioUrl returns the address given to the
        // constructor.
        story.AddEnclosure(RssEnclosureObject(std::move(audioUrl), u"1000", u"audio/mpeg"));
        context.story = &story;
        // Same layout as MakePodcastContext builds: a five-digit channel number, then "Media/",
        // here for channel 1.
        context.mediaDirectory = directory.Path() + "00001/Media/";
        context.feed = u"http://podcasts.example/feed.xml";
        // The media directory must exist before Download writes into it.
        CreatePath(context.mediaDirectory);
        // Calls made while setting up are dropped, so each test's expectations on `calls` see only
        // its own.
        engine.calls.clear();
    }

    // Puts the story's audio file into the media directory; returns its "file://" address.
    std::u16string Download() {
        std::u16string name;
        // The cache name is a function of the audio address alone; the played address in the first
        // test equals this path, so the commands look the file up under the same name.
        MakeCacheName(story.GetAudioUrl(), name);
        const std::string path = context.mediaDirectory + ToUtf8(name);
        WriteFileAtomically(path, "ID3");
        return u"file://" + ToUtf16(path);
    }

    RssNewsObject story{u"Episode one"};
    PodcastContext context;
    // Declared last, so the frame from FrameFixture and the memory from Backing are already built
    // when the commands take them.
    PodcastCommands commands{frame, &memory};
};

// Playing opens the local file rather than streaming the enclosure address, because a download
// exists.
TEST(PodcastCommandsTest, PlayingAStoryOpensTheDownloadedFileAndShowsTheStrip) {
    PodcastFixture fixture;
    ASSERT_TRUE(fixture.created);
    const std::u16string address = fixture.Download();
    fixture.engine.durationKnown = true;
    fixture.engine.duration = 90;
    const int viewHeight = fixture.frame.GetViewSize().height;
    EXPECT_TRUE(fixture.commands.Run(kCommandPlay, fixture.context));
    EXPECT_EQ(fixture.engine.url, address);
    EXPECT_TRUE(fixture.frame.IsPlayerStripShown());
    // The shown strip takes 12 pixels from the view area.
    EXPECT_EQ(fixture.frame.GetViewSize().height, viewHeight - 12);
    // The seek bar counts hundredths of a second: 90 seconds gives 9000, as 200 seconds gives
    // 20000 in the strip tests.
    EXPECT_EQ(fixture.frame.GetSeekBar().GetMaximum(), 9000);
    // While playing, the Story view's soft key offers Pause.
    EXPECT_EQ(fixture.frame.GetViewSoftKeyLabel(MainFrame::kStoryView), u"Pause");
    EXPECT_TRUE(fixture.commands.IsMediaLoaded());
}

TEST(PodcastCommandsTest, WithoutADownloadOnlyHttpAndHttpsAddressesAreStreamed) {
    struct Case {
        std::u16string url;
        bool played;
    };
    // The scheme is matched without regard to case ("HTTPS" plays); file, ftp, javascript and
    // empty addresses are refused. A refused address leaves the engine's URL empty and the strip
    // hidden.
    const Case cases[] = {
        {u"http://host/a.mp3", true}, {u"HTTPS://host/a.mp3", true},   {u"file:///etc/passwd", false},
        {u"ftp://host/a.mp3", false}, {u"javascript:alert(1)", false}, {u"", false},
    };
    for (const Case& audio : cases) {
        SCOPED_TRACE(ToUtf8(audio.url));
        PodcastFixture fixture(audio.url);
        ASSERT_TRUE(fixture.created);
        EXPECT_EQ(fixture.commands.PlayStoryAudio(fixture.context), audio.played);
        EXPECT_EQ(fixture.engine.url, audio.played ? audio.url : u"");
        EXPECT_EQ(fixture.frame.IsPlayerStripShown(), audio.played);
    }
}

TEST(PodcastCommandsTest, ADirectoryWithUnusualCharactersGivesAnEscapedFileAddress) {
    PodcastFixture fixture;
    ASSERT_TRUE(fixture.created);
    // A space, '#', '?' and '%' in the path must be percent-encoded as %20, %23, %3F and %25, or
    // the address would be read as having a fragment or a query.
    fixture.context.mediaDirectory = fixture.directory.Path() + "a #b?%/Media/";
    CreatePath(fixture.context.mediaDirectory);
    fixture.Download();
    const std::u16string address =
        PodcastCommands::GetAudioAddress(fixture.story, fixture.context.mediaDirectory);
    EXPECT_NE(address.find(u"/a%20%23b%3F%25/Media/"), std::u16string::npos) << ToUtf8(address);
}

TEST(PodcastCommandsTest, ChoosingTheSameStoryTwicePausesIt) {
    PodcastFixture fixture;
    ASSERT_TRUE(fixture.created);
    fixture.Download();
    fixture.frame.ShowView(MainFrame::kStoryView, false);
    ASSERT_TRUE(fixture.commands.PlayStoryAudio(fixture.context));
    fixture.engine.playState = MediaControl::kPlaying;
    fixture.engine.calls.clear();
    // The same story while it plays only pauses: the engine sees a single Pause and no new Open.
    EXPECT_TRUE(fixture.commands.PlayStoryAudio(fixture.context));
    EXPECT_EQ(fixture.engine.calls, (std::vector<std::string>{"Pause"}));
    EXPECT_EQ(fixture.frame.GetViewSoftKeyLabel(MainFrame::kStoryView), u"Play");
    // The soft key becomes the header play/pause command, so pressing it next resumes the same
    // media.
    EXPECT_EQ(fixture.frame.GetSoftKeyCommand(), kCommandHeaderPlayPause);
    fixture.commands.Run(kCommandHeaderPlayPause, fixture.context);
    EXPECT_EQ(fixture.engine.playState, MediaControl::kPlaying);
    EXPECT_EQ(fixture.frame.GetViewSoftKeyLabel(MainFrame::kStoryView), u"Pause");
}

TEST(PodcastCommandsTest, TheToggleLeavesABrowseSoftKeyAlone) {
    PodcastFixture fixture;
    ASSERT_TRUE(fixture.created);
    fixture.commands.PlayStoryAudio(fixture.context);
    fixture.engine.playState = MediaControl::kPlaying;
    fixture.frame.SetViewSoftKey(MainFrame::kStoryView, u"Browse", kCommandBrowse);
    fixture.frame.ShowView(MainFrame::kStoryView, false);
    // The toggle pauses the player but rewrites the soft key only when it shows Play or Pause; a
    // Browse key set by the view stays.
    fixture.commands.Run(kCommandHeaderPlayPause, fixture.context);
    EXPECT_EQ(fixture.engine.playState, MediaControl::kPaused);
    EXPECT_EQ(fixture.frame.GetViewSoftKeyLabel(MainFrame::kStoryView), u"Browse");
}

TEST(PodcastCommandsTest, PlayPauseStartsOnlyDownloadedAudioAndOtherwiseToggles) {
    PodcastFixture fixture;
    ASSERT_TRUE(fixture.created);
    // Something else is loaded and paused; the selected story's audio is not downloaded.
    fixture.frame.GetPlayerBar().Open(u"file:///other.mp3");
    fixture.engine.playState = MediaControl::kPaused;
    fixture.engine.calls.clear();
    // With the story not downloaded, play/pause resumes whatever is loaded and does not stream the
    // story.
    fixture.commands.Run(kCommandPlayPause, fixture.context);
    EXPECT_EQ(fixture.engine.url, u"file:///other.mp3");
    EXPECT_EQ(fixture.engine.calls, (std::vector<std::string>{"Play"}));
    // Finished, with the story downloaded, on the Headline view: the story starts.
    fixture.engine.playState = MediaControl::kMediaEnded;
    const std::u16string address = fixture.Download();
    // Once the loaded media has ended and the story's file exists, play/pause on the Headline view
    // opens the story instead.
    fixture.commands.Run(kCommandPlayPause, fixture.context);
    EXPECT_EQ(fixture.engine.url, address);
    // Not on the Headline or Story view: a toggle.
    fixture.engine.playState = MediaControl::kStopped;
    fixture.frame.GetPlayerBar().Open(u"file:///other.mp3");
    fixture.engine.playState = MediaControl::kStopped;
    // Off the Headline and Story views the command only toggles, so the URL stays on the other
    // file.
    fixture.frame.ShowView(MainFrame::kChannelView, false);
    fixture.commands.Run(kCommandPlayPause, fixture.context);
    EXPECT_EQ(fixture.engine.url, u"file:///other.mp3");
}

TEST(PodcastCommandsTest, StopHidesTheStripAndTheViewsRegainTwelvePixels) {
    PodcastFixture fixture;
    ASSERT_TRUE(fixture.created);
    const int viewHeight = fixture.frame.GetViewSize().height;
    fixture.commands.PlayStoryAudio(fixture.context);
    ASSERT_EQ(fixture.views[3]->GetSize().height, viewHeight - 12);
    // Stop undoes everything PlayStoryAudio set up: strip hidden, 12 pixels returned, engine
    // stopped, the Story soft key back to Browse and no media loaded.
    EXPECT_TRUE(fixture.commands.Run(kCommandStop, fixture.context));
    EXPECT_FALSE(fixture.frame.IsPlayerStripShown());
    EXPECT_EQ(fixture.views[3]->GetSize().height, viewHeight);
    EXPECT_EQ(fixture.engine.playState, MediaControl::kStopped);
    EXPECT_EQ(fixture.frame.GetViewSoftKeyLabel(MainFrame::kStoryView), u"Browse");
    EXPECT_FALSE(fixture.commands.IsMediaLoaded());
}

TEST(PodcastCommandsTest, SeekCommandsTakeAShareOfTheDurationOnlyWhenItIsKnown) {
    PodcastFixture fixture;
    ASSERT_TRUE(fixture.created);
    fixture.commands.PlayStoryAudio(fixture.context);
    fixture.engine.position = 12;
    fixture.commands.Run(kCommandSeek50, fixture.context);
    // Without a known duration no share can be computed, so the position is left at 12.
    EXPECT_EQ(fixture.engine.position, 12); // no duration yet: nothing happens
    fixture.engine.durationKnown = true;
    fixture.engine.duration = 400;
    // Each seek is a quarter-step of the 400-second duration: 25% is 100, 50% is 200, 75% is 300,
    // and the start is 0.
    const std::pair<uint32_t, double> seeks[] = {
        {kCommandSeek25, 100}, {kCommandSeek50, 200}, {kCommandSeek75, 300}, {kCommandSeekStart, 0}};
    for (const auto& [command, position] : seeks) {
        fixture.commands.Run(command, fixture.context);
        EXPECT_EQ(fixture.engine.position, position) << command;
    }
}

TEST(PodcastCommandsTest, VolumeAndMuteCommands) {
    PodcastFixture fixture;
    ASSERT_TRUE(fixture.created);
    // Low, medium and high map to 33, 66 and 99, applied in any order.
    const std::pair<uint32_t, int> levels[] = {
        {kCommandVolumeLow, 33}, {kCommandVolumeHigh, 99}, {kCommandVolumeMedium, 66}};
    for (const auto& [command, volume] : levels) {
        fixture.commands.Run(command, fixture.context);
        EXPECT_EQ(fixture.engine.volume, volume) << command;
    }
    fixture.commands.Run(kCommandMute, fixture.context);
    EXPECT_TRUE(fixture.engine.muted);
    // Choosing a volume also unmutes.
    fixture.commands.Run(kCommandVolumeLow, fixture.context);
    EXPECT_FALSE(fixture.engine.muted);
    fixture.commands.Run(kCommandMute, fixture.context);
    // Mute toggles, so two presses return to unmuted.
    fixture.commands.Run(kCommandMute, fixture.context);
    EXPECT_FALSE(fixture.engine.muted);
    // Run returns false for a command it does not handle.
    EXPECT_FALSE(fixture.commands.Run(kCommandRefresh, fixture.context));
}

TEST(PodcastCommandsTest, APodcastResumesWhereItWasLeftAndStartsAgainOnceHeardToTheEnd) {
    PodcastFixture fixture;
    ASSERT_TRUE(fixture.created);
    fixture.commands.PlayStoryAudio(fixture.context);
    fixture.engine.playState = MediaControl::kPlaying;
    fixture.engine.position = 321.5;
    // Stopping writes the position down; the fresh PodcastMemory below reads it from the file, not
    // from this object.
    fixture.commands.Run(kCommandStop, fixture.context);
    {
        // Another run reads the file.
        PodcastMemory reread(fixture.memory.GetPath());
        EXPECT_DOUBLE_EQ(reread.GetPosition(kAudioUrl), 321.5);
    }
    fixture.commands.PlayStoryAudio(fixture.context);
    // Playing the same story again seeks to the remembered 321.5 seconds.
    EXPECT_DOUBLE_EQ(fixture.engine.position, 321.5);
    // The end is heard: the tick tells the commands, and the position is forgotten.
    fixture.engine.playState = MediaControl::kMediaEnded;
    // The tick passes the ended state to the commands, which forget the position, so the next play
    // starts at 0.
    fixture.frame.Tick();
    EXPECT_EQ(fixture.memory.GetPosition(kAudioUrl), 0);
}

TEST(PodcastCommandsTest, APlayingPodcastsPositionIsWrittenDownEveryHalfMinute) {
    PodcastFixture fixture;
    ASSERT_TRUE(fixture.created);
    fixture.commands.PlayStoryAudio(fixture.context);
    fixture.engine.playState = MediaControl::kPlaying;
    // Under 30 seconds of position nothing is written: 1, 10 and 29 leave the file without an
    // entry.
    for (double position : {1.0, 10.0, 29.0}) {
        fixture.engine.position = position;
        fixture.frame.Tick();
    }
    EXPECT_EQ(PodcastMemory(fixture.memory.GetPath()).GetPosition(kAudioUrl), 0);
    fixture.engine.position = 31.0;
    fixture.frame.Tick();
    // At 31 seconds the first write happens; each check rereads the file, so it proves the value
    // is on disk.
    EXPECT_EQ(PodcastMemory(fixture.memory.GetPath()).GetPosition(kAudioUrl), 31.0);
    fixture.engine.position = 45.0;
    fixture.frame.Tick();
    // 45 is only 14 seconds past the last write at 31, so the file still holds 31.
    EXPECT_EQ(PodcastMemory(fixture.memory.GetPath()).GetPosition(kAudioUrl), 31.0);
}

TEST(PodcastCommandsTest, EachFeedKeepsItsOwnSpeed) {
    PodcastFixture fixture;
    ASSERT_TRUE(fixture.created);
    fixture.commands.PlayStoryAudio(fixture.context);
    fixture.frame.GetPlayerBar().StepRate(); // 1.25
    fixture.frame.GetPlayerBar().StepRate(); // 1.5
    // Each step is stored at once under the feed's address: 1.0 to 1.25 to 1.5.
    EXPECT_EQ(fixture.memory.GetRate(fixture.context.feed), 1.5);
    fixture.commands.Run(kCommandStop, fixture.context);
    // Another feed plays at normal speed; the first one at its own again.
    PodcastContext other = fixture.context;
    RssNewsObject otherStory(u"Other");
    otherStory.AddEnclosure(RssEnclosureObject(u"http://elsewhere.example/b.mp3", u"1", u"audio/mpeg"));
    other.story = &otherStory;
    other.feed = u"http://elsewhere.example/feed.xml";
    fixture.commands.PlayStoryAudio(other);
    // A feed with no stored speed plays at 1.0; returning to the first feed restores its 1.5.
    EXPECT_EQ(fixture.engine.rate, 1.0);
    fixture.commands.PlayStoryAudio(fixture.context);
    EXPECT_EQ(fixture.engine.rate, 1.5);
}

TEST(PodcastCommandsTest, TheContextNamesTheChannelsMediaDirectoryAndFeed) {
    RssNewsObject story(u"Story");
    RssChannelObject channel(u"Channel", u"http://podcasts.example/feed.xml");
    channel.SetId(7);
    const PodcastContext context = MakePodcastContext(&story, &channel, "/content/");
    EXPECT_EQ(context.story, &story);
    // The channel number is zero-padded to five digits: 7 gives "00007".
    EXPECT_EQ(context.mediaDirectory, "/content/00007/Media/");
    EXPECT_EQ(context.feed, u"http://podcasts.example/feed.xml");
    // A channel without a number has no media directory; without a channel there is neither.
    channel.SetId(0);
    // Number 0 means no media directory; a null channel gives neither directory nor feed.
    EXPECT_TRUE(MakePodcastContext(&story, &channel, "/content/").mediaDirectory.empty());
    const PodcastContext none = MakePodcastContext(nullptr, nullptr, "/content/");
    EXPECT_TRUE(none.mediaDirectory.empty());
    EXPECT_TRUE(none.feed.empty());
}

TEST(PodcastMemoryTest, ABrokenOrForeignFileRemembersOnlyItsGoodLines) {
    TemporaryDirectory directory;
    const std::string path = directory.Path() + "Podcasts.txt";
    // Lines may end in CRLF or LF. A line that fails to parse, a negative position or an empty
    // address is dropped, and its lookup returns 0.
    ASSERT_TRUE(WriteFileAtomically(path, "position\t12.5\thttp://a/1.mp3\r\n"
                                          "position\tnot-a-number\thttp://a/2.mp3\r\n"
                                          "rate\t9\thttp://a/feed\r\n"
                                          "position\t-4\thttp://a/3.mp3\n"
                                          "garbage line\n"
                                          "position\t7\t\n"));
    PodcastMemory memory(path);
    EXPECT_EQ(memory.GetPosition(u"http://a/1.mp3"), 12.5);
    EXPECT_EQ(memory.GetPosition(u"http://a/2.mp3"), 0);
    EXPECT_EQ(memory.GetPosition(u"http://a/3.mp3"), 0);
    // An out-of-range speed is not dropped but held to kMaxRate; a feed with no line reads 1.0.
    EXPECT_EQ(memory.GetRate(u"http://a/feed"), PodcastMemory::kMaxRate);
    EXPECT_EQ(memory.GetRate(u"http://b/feed"), 1.0);
}

TEST(PodcastMemoryTest, TheOldestPositionsGoFirstWhenTheMemoryIsFull) {
    TemporaryDirectory directory;
    PodcastMemory memory(directory.Path() + "Podcasts.txt");
    // One more position than the memory holds, u0 through uN with positions index + 1, so u0 is
    // pushed out.
    for (size_t index = 0; index <= PodcastMemory::kMaxPositions; ++index) {
        memory.SetPosition(u"u" + ToUtf16(std::to_string(index)), 1.0 + double(index));
    }
    // Setting u1 again makes it the most recent, so the next addition pushes out u2 rather than
    // u1.
    memory.SetPosition(u"u1", 5); // played again: the most recent now
    memory.SetPosition(u"late", 3);
    PodcastMemory reread(memory.GetPath());
    EXPECT_EQ(reread.GetPosition(u"u0"), 0);
    EXPECT_EQ(reread.GetPosition(u"u1"), 5);
    EXPECT_EQ(reread.GetPosition(u"u2"), 0);
    // u3 keeps its first value: 3 + 1 = 4.
    EXPECT_EQ(reread.GetPosition(u"u3"), 4);
    EXPECT_EQ(reread.GetPosition(u"late"), 3);
}

} // namespace
} // namespace quillan
