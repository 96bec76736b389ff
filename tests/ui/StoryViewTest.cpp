/*
 * Tests the story view, which shows a news or weather story either as a scrolled page or, in speed
 * reading, one word at a time. It also tests the picture loader, the forecast painter and the link
 * check the view relies on. The fixture gives each test a fresh settings home and media directory
 * and a view created on a fake host at 240 by 320. It adds a clock read from now_, so timing is
 * exact, and a link opener that records links instead of opening them. Tests hand the view a
 * story, drive it through key, character, pointer and Tick calls, and read back the reader, page,
 * scroll bar, settings and canvas pixels. Pictures are decoded on another thread, so
 * WaitForPicture moves the clock on and sleeps until the loader answers.
 */
#include "ui/StoryView.h"

#include "FakeHost.h"
#include "config/Settings.h"
#include "feeds/CacheName.h"
#include "model/RssNewsObject.h"
#include "model/WeatherObject.h"
#include "platform/Utf.h"
#include "support/TemporaryDirectory.h"
#include "ui/ForecastPainter.h"
#include "ui/PictureLoader.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quillan {

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;
constexpr Color kRed{0x0000FF};

// The CRC of PNG chunks (ISO 3309), bit by bit.
uint32_t Crc32(const QByteArray& bytes) {
    // Starts from all ones and inverts at the end, folding in one bit per step. The mask 0u - (crc
    // & 1u) is all ones when the low bit is set and zero otherwise, so the constant is XORed in
    // only then.
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= uint8_t(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

class StoryViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings and the view are rebuilt for every test from the fresh home_, so no test sees
        // another's stored speed, mode or text size.
        settings_ = std::make_unique<Settings>(home_.Path());
        view_ = std::make_unique<StoryView>(settings_.get());
        // The view reads time only through this clock, so tests move time by adding to now_ and
        // then calling Tick.
        view_->SetClock([this] { return now_; });
        opened_.clear();
        // Every link the view would open is recorded and reported as opened.
        view_->SetLinkOpener([this](const std::u16string& url) {
            opened_.push_back(url);
            return true;
        });
        ASSERT_TRUE(view_->Create(&host_, nullptr, kWidth, kHeight));
        view_->SetActive(true);
    }

    static std::unique_ptr<RssNewsObject> MakeStory(std::u16string title, std::u16string text,
                                                    std::u16string link = u"https://example.com/story") {
        return std::make_unique<RssNewsObject>(std::move(title), std::move(link), std::move(text));
    }

    // A story whose picture, the image at `url`, is kept in the media directory under its cache name.
    std::unique_ptr<RssNewsObject> MakePictureStory(const std::u16string& url) {
        auto story = MakeStory(u"Picture", u"Text under the picture.");
        // The story's picture is its image enclosure; tests write the file at PicturePath(url)
        // before handing the story to the view.
        story->AddEnclosure(RssEnclosureObject(url, u"100", u"image/png"));
        story->SetFlags(story->GetFlags() | ObjectFlags::kImageCached);
        return story;
    }
    std::string PicturePath(const std::u16string& url) const {
        std::u16string name;
        // The picture test checks that the view chose this same path, so a file written here is
        // the one it loads.
        EXPECT_TRUE(MakeCacheName(url, name));
        return media_.Path() + ToUtf8(name);
    }

    // Ticks with the clock moving on until the loader has answered.
    void WaitForPicture() {
        // Up to 500 rounds of 10 ms, about five seconds. Each round moves the clock past the
        // picture check interval, so Tick polls the loader, then sleeps to give the loading thread
        // time.
        for (int attempt = 0; attempt < 500 && view_->GetPictureState() == PictureLoader::State::Waiting;
             ++attempt) {
            now_ += StoryView::kPictureCheckMilliseconds + 1;
            view_->Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    void PressKey(uint32_t key) {
        // A full press: the key down, then the key up, so no key is left held.
        KeyEvent down(WM_KEYDOWN, key);
        view_->OnKeyDown(down);
        KeyEvent up(WM_KEYUP, key);
        view_->OnKeyUp(up);
    }
    void TypeCharacter(char16_t character) {
        KeyEvent typed(WM_CHAR, character);
        view_->OnChar(typed);
    }

    Color PixelAt(int x, int y) { return view_->GetCanvas().GetPixel(x, y); }

    test::TemporaryDirectory home_;
    test::TemporaryDirectory media_;
    test::FakeHost host_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<StoryView> view_;
    // Tests only ever add to this value; the picture and key tests depend on it moving forward.
    uint64_t now_ = 5000;
    std::vector<std::u16string> opened_;
};

} // namespace

TEST_F(StoryViewTest, SentencesTakeTheTitlesRedsAndThenTheTextsGreensInTurn) {
    view_->SetReadingMode(StoryView::kSpeedReadingMode);
    const auto story = MakeStory(u"Big news", u"First one. Second one? Third");
    view_->SetStory(story.get(), media_.Path());
    const StoryViewReader& reader = view_->GetReader();
    ASSERT_TRUE(reader.IsBuilt());
    // "Big news" gives two words and the text five, seven in all, so word 2 is the first word of
    // the text.
    ASSERT_EQ(reader.GetWordCount(), 7);
    EXPECT_EQ(reader.GetWordText(2), u"First");
    const auto& segments = view_->GetSentenceBar().GetSegments();
    ASSERT_EQ(segments.size(), 4u);
    // The sentences are the title, "First one.", "Second one?" and the unfinished "Third", each
    // with its end index one past its last word.
    const int expectedRanges[4][2] = {{0, 2}, {2, 4}, {4, 6}, {6, 7}};
    // The title's one sentence takes red A; the text goes on with the triple after it: green B.
    const size_t expectedColors[4] = {0, 3, 2, 3};
    for (size_t index = 0; index < segments.size(); ++index) {
        EXPECT_EQ(segments[index].firstWord, expectedRanges[index][0]) << index;
        EXPECT_EQ(segments[index].endWord, expectedRanges[index][1]) << index;
        EXPECT_EQ(segments[index].colors, StoryViewReader::kSentenceColors[expectedColors[index]]) << index;
    }
    // The bar's maximum equals the word count.
    EXPECT_EQ(view_->GetSentenceBar().GetMaximum(), 7);
}

TEST_F(StoryViewTest, TheTickShowsEachWordForItsDisplayTimeOnTheTestClock) {
    view_->SetReadingMode(StoryView::kSpeedReadingMode);
    const auto story = MakeStory(u"Go", u"The cat sat.");
    view_->SetStory(story.get(), media_.Path());
    const StoryViewReader& reader = view_->GetReader();
    ASSERT_EQ(reader.GetWordCount(), 4);
    ASSERT_EQ(reader.GetCurrent(), 0);
    // Stops before the last word, which is checked after the loop.
    for (int word = 0; word + 1 < reader.GetWordCount(); ++word) {
        // One millisecond short of the word's display time must not advance; the next millisecond
        // must.
        now_ += reader.GetWord(word).displayTime - 1;
        EXPECT_TRUE(view_->Tick());
        EXPECT_EQ(reader.GetCurrent(), word) << "too early";
        now_ += 1;
        EXPECT_TRUE(view_->Tick());
        EXPECT_EQ(reader.GetCurrent(), word + 1);
        EXPECT_EQ(view_->GetSentenceBar().GetValue(), word + 1);
    }
    // After the last word reading pauses; resuming starts from the first word.
    now_ += reader.GetWord(3).displayTime;
    // Tick returns false once reading has stopped at the end.
    EXPECT_FALSE(view_->Tick());
    EXPECT_FALSE(view_->IsPlaying());
    EXPECT_EQ(reader.GetCurrent(), 3);
    PressKey(key_code::kEnter);
    EXPECT_TRUE(view_->IsPlaying());
    EXPECT_EQ(reader.GetCurrent(), 0);
}

TEST_F(StoryViewTest, APausedOrInactiveViewKeepsItsWord) {
    view_->SetReadingMode(StoryView::kSpeedReadingMode);
    const auto story = MakeStory(u"Go", u"One two three four.");
    view_->SetStory(story.get(), media_.Path());
    // A space character toggles playing; this first one pauses.
    TypeCharacter(u' ');
    ASSERT_FALSE(view_->IsPlaying());
    now_ += 10000;
    EXPECT_FALSE(view_->Tick());
    EXPECT_EQ(view_->GetReader().GetCurrent(), 0);
    // The second space resumes, but the view is made inactive before the clock moves.
    TypeCharacter(u' ');
    view_->SetActive(false);
    now_ += 10000;
    view_->Tick();
    EXPECT_EQ(view_->GetReader().GetCurrent(), 0);
    view_->SetActive(true);
    // After 20,000 ms in all, the first Tick moves only one word, from 0 to 1.
    EXPECT_TRUE(view_->Tick());
    EXPECT_EQ(view_->GetReader().GetCurrent(), 1);
}

TEST_F(StoryViewTest, SpeedAndSentenceKeysRetimeAndMoveTheReading) {
    view_->SetReadingMode(StoryView::kSpeedReadingMode);
    // Words by index: "Title" 0, "One" 1, "two." 2, "Three" 3, "four." 4 and "Five" 5. The text's
    // sentences start at 1, 3 and 5.
    const auto story = MakeStory(u"Title", u"One two. Three four. Five");
    view_->SetStory(story.get(), media_.Path());
    const uint32_t before = view_->GetReader().GetWord(1).displayTime;
    ASSERT_EQ(view_->GetReadingSpeed(), 0); // the stored default
    PressKey(key_code::kUp);
    EXPECT_EQ(view_->GetReadingSpeed(), 1);
    EXPECT_EQ(settings_->GetViewSpeed(), 1u);
    EXPECT_LT(view_->GetReader().GetWord(1).displayTime, before);
    PressKey(key_code::kUp);
    PressKey(key_code::kUp);
    PressKey(key_code::kUp);
    // Four presses of Up leave the speed at 3, so 3 is the top.
    EXPECT_EQ(view_->GetReadingSpeed(), 3);
    PressKey(key_code::kPageDown);
    EXPECT_EQ(view_->GetReader().GetCurrent(), 1); // "One"
    PressKey(key_code::kPageDown);
    EXPECT_EQ(view_->GetReader().GetCurrent(), 3); // "Three"
    PressKey(key_code::kDown);
    EXPECT_EQ(view_->GetReadingSpeed(), 2);
    // Clears and then sets the same story again. The PageDown then PageUp below end on 3 when
    // reading resumes at word 3 (down to 5, back to 3) rather than restarting at 0.
    view_->SetStory(nullptr, {});
    view_->SetStory(story.get(), media_.Path());
    PressKey(key_code::kPageDown);
    PressKey(key_code::kPageUp);
    EXPECT_EQ(view_->GetReader().GetCurrent(), 3);
    PressKey(key_code::kPageUp);
    EXPECT_EQ(view_->GetReader().GetCurrent(), 1);
}

TEST_F(StoryViewTest, SwitchingToSpeedReadingWhileHiddenBuildsOnlyWhenShown) {
    const auto story = MakeStory(u"Hidden", u"Words to read.");
    view_->SetStory(story.get(), media_.Path());
    view_->SetVisible(false);
    view_->SetReadingMode(StoryView::kSpeedReadingMode);
    // The mode is stored as 1 even though nothing has been built yet.
    EXPECT_EQ(settings_->GetViewMode(), 1u);
    EXPECT_FALSE(view_->GetReader().IsBuilt());
    view_->SetVisible(true);
    EXPECT_TRUE(view_->GetReader().IsBuilt());
    // "Hidden" plus "Words to read." gives four words.
    EXPECT_EQ(view_->GetReader().GetWordCount(), 4);
    // A new view takes the stored mode.
    StoryView again(settings_.get());
    EXPECT_EQ(again.GetReadingMode(), StoryView::kSpeedReadingMode);
}

TEST_F(StoryViewTest, ATextSizeChangeLaysTheSameStoryOutAgain) {
    std::u16string text;
    // 300 repeats make the page far taller than the view at either text size, so an offset of 400
    // stays valid.
    for (int index = 0; index < 300; ++index) {
        text += u"Many words make a long page. ";
    }
    const auto story = MakeStory(u"Sized", text);
    view_->SetStory(story.get(), media_.Path());
    const int smallHeight = view_->GetPage().GetHeight();
    view_->SetScrollOffset(400);
    ASSERT_TRUE(view_->SetTextSize(2, true));
    EXPECT_EQ(view_->GetStory(), story.get());
    EXPECT_TRUE(view_->GetPage().IsLaidOut());
    EXPECT_GT(view_->GetPage().GetHeight(), smallHeight);
    // The scroll offset survives the new layout unchanged.
    EXPECT_EQ(view_->GetScrollOffset(), 400);
    EXPECT_EQ(settings_->GetFontSize(StoryView::kFontSizeList), 2u);
    // A view created afterwards reads the stored size 2.
    StoryView again(settings_.get());
    ASSERT_TRUE(again.Create(&host_, nullptr, kWidth, kHeight));
    EXPECT_EQ(again.GetTextSize(), 2);
}

TEST_F(StoryViewTest, EachStoryComesBackAtTheScrollPositionItWasLeftAt) {
    std::u16string text;
    for (int index = 0; index < 200; ++index) {
        text += u"Line after line of text. ";
    }
    const auto first = MakeStory(u"First", text, u"https://example.com/1");
    const auto second = MakeStory(u"Second", text, u"https://example.com/2");
    view_->SetStory(first.get(), media_.Path());
    PressKey(key_code::kPageDown);
    // The first story's position is recorded before another story replaces it.
    const int left = view_->GetScrollOffset();
    ASSERT_GT(left, 0);
    view_->SetStory(second.get(), media_.Path());
    // A story not read before opens at the top.
    EXPECT_EQ(view_->GetScrollOffset(), 0);
    // The same story read again from the feed is a new object with the same link.
    const auto firstAgain = MakeStory(u"First", text, u"https://example.com/1");
    // The position comes back by link, although firstAgain is a different object.
    view_->SetStory(firstAgain.get(), media_.Path());
    EXPECT_EQ(view_->GetScrollOffset(), left);
    PressKey(key_code::kEnd);
    // End scrolls to the page height minus the 320-pixel view height, the largest offset.
    EXPECT_EQ(view_->GetScrollOffset(), view_->GetPage().GetHeight() - kHeight);
    EXPECT_TRUE(view_->GetScrollBar().IsVisible());
}

TEST_F(StoryViewTest, ThePictureIsDecodedOffTheWindowThreadAndDrawnScaledToTheWidth) {
    const std::u16string url = u"http://example.com/wide.png";
    // A 1000 by 100 picture is ten times as wide as it is tall, so its drawn height is a tenth of
    // its drawn width.
    QImage wide(1000, 100, QImage::Format_RGB32);
    wide.fill(QColor(255, 0, 0));
    ASSERT_TRUE(wide.save(QString::fromStdString(PicturePath(url)), "PNG"));
    const auto story = MakePictureStory(url);
    view_->SetStory(story.get(), media_.Path());
    EXPECT_EQ(view_->GetPicturePath(), PicturePath(url));
    // Right after SetStory the picture is still Waiting, while the text is already laid out.
    EXPECT_EQ(view_->GetPictureState(), PictureLoader::State::Waiting);
    EXPECT_TRUE(view_->GetPage().IsLaidOut()); // the text does not wait for the picture
    WaitForPicture();
    ASSERT_EQ(view_->GetPictureState(), PictureLoader::State::Ready);
    const Rect picture = view_->GetPage().GetPictureRect();
    // The scroll bar takes its width off the right of the view, and the picture is inset by the
    // margin on both sides.
    const int pageWidth = kWidth - ScrollBar::kWidth;
    EXPECT_EQ(picture.GetWidth(), pageWidth - 2 * StoryViewPage::kMargin);
    // Integer arithmetic: for a drawn width of 200, the height is 100 * 200 / 1000 = 20.
    EXPECT_EQ(picture.GetHeight(), 100 * picture.GetWidth() / 1000);
    EXPECT_EQ(PixelAt(picture.left + 1, picture.top + 1), kRed);
    EXPECT_EQ(PixelAt(picture.right - 2, picture.bottom - 2), kRed);
    // The pixel just below the picture's bottom edge differs, so the picture is not drawn taller
    // than its rect.
    EXPECT_NE(PixelAt(picture.left + 1, picture.bottom + 1), kRed);
}

// A window on a screen scaled to 200 %.
class DoubleScreenHost : public test::FakeHost {
public:
    double GetDevicePixelRatio() const override { return 2.0; }
};

TEST_F(StoryViewTest, OnADoubleScreenThePictureKeepsItsPlaceAndIsDrawnAtDevicePixels) {
    DoubleScreenHost doubleScreen;
    // The fixture's view is replaced by one created on the 2.0 ratio host; no link opener is set
    // for it.
    view_ = std::make_unique<StoryView>(settings_.get());
    view_->SetClock([this] { return now_; });
    ASSERT_TRUE(view_->Create(&doubleScreen, nullptr, kWidth, kHeight));
    view_->SetActive(true);
    // Columns two pixels wide in turn: only a picture drawn at device resolution keeps them apart
    // inside one logical pixel.
    const std::u16string url = u"http://example.com/stripes.png";
    QImage stripes(1000, 100, QImage::Format_RGB32);
    for (int x = 0; x < stripes.width(); ++x) {
        for (int y = 0; y < stripes.height(); ++y) {
            stripes.setPixel(x, y, (x / 2) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
        }
    }
    ASSERT_TRUE(stripes.save(QString::fromStdString(PicturePath(url)), "PNG"));
    const auto story = MakePictureStory(url);
    view_->SetStory(story.get(), media_.Path());
    WaitForPicture();
    ASSERT_EQ(view_->GetPictureState(), PictureLoader::State::Ready);

    const Rect picture = view_->GetPage().GetPictureRect();
    const int pageWidth = kWidth - ScrollBar::kWidth;
    EXPECT_EQ(picture.GetWidth(), pageWidth - 2 * StoryViewPage::kMargin);
    EXPECT_EQ(picture.GetHeight(), 100 * picture.GetWidth() / 1000);
    // The canvas is presented into an image twice the logical size with a ratio of 2.0, so each
    // logical pixel covers 2 by 2 device pixels.
    QImage shown(kWidth * 2, kHeight * 2, QImage::Format_RGB32);
    shown.setDevicePixelRatio(2.0);
    {
        QPainter painter(&shown);
        view_->GetCanvas().Present(painter);
    }
    int mixed = 0;
    // Steps two device columns at a time along the picture's middle row. Each step is one logical
    // pixel, and its two device columns are compared.
    for (int x = picture.left * 2; x + 1 < picture.right * 2; x += 2) {
        const int y = (picture.top + picture.GetHeight() / 2) * 2;
        mixed += shown.pixel(x, y) != shown.pixel(x + 1, y) ? 1 : 0;
    }
    // More than a quarter of the logical columns must have two different halves. A picture drawn
    // at logical resolution would give both halves the same color.
    EXPECT_GT(mixed, picture.GetWidth() / 4);
}

TEST_F(StoryViewTest, APictureThatCannotBeShownLeavesThePageWithoutIt) {
    const std::u16string url = u"http://example.com/not.png";
    // Text where a PNG is expected, so decoding fails.
    std::ofstream(PicturePath(url)) << "this is no picture";
    const auto story = MakePictureStory(url);
    view_->SetStory(story.get(), media_.Path());
    WaitForPicture();
    EXPECT_EQ(view_->GetPictureState(), PictureLoader::State::Failed);
    // A failed picture takes no room, and the text is still laid out.
    EXPECT_TRUE(view_->GetPage().GetPictureRect().IsEmpty());
    EXPECT_TRUE(view_->GetPage().IsLaidOut());
}

TEST(PictureLoaderTest, BadFilesAreRefusedAndAVastPictureBeforeItIsDecoded) {
    test::TemporaryDirectory directory;
    const std::string text = directory.Path() + "text.png";
    std::ofstream(text) << "plain text, no picture";
    // A PNG whose header declares 20,000 x 20,000 pixels, with no such pixel data behind it.
    const std::string vast = directory.Path() + "vast.png";
    {
        QImage small(8, 8, QImage::Format_RGB32);
        small.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(small.save(&buffer, "PNG"));
        const char side[4] = {0, 0, 0x4E, 0x20}; // 20000, big-endian
        // In the PNG layout, the eight-byte signature and the header chunk's four-byte length come
        // first. The chunk type therefore sits at bytes 12 to 15, the width at 16 and the height
        // at 20.
        bytes.replace(16, 4, side, 4);
        bytes.replace(20, 4, side, 4);
        // The header's 13 data bytes follow its 4-byte type, so the CRC over those 17 bytes is
        // recomputed and written at byte 29. The file then stays valid apart from its size.
        const uint32_t crc = Crc32(bytes.mid(12, 17)); // the chunk's type and data
        // Written most significant byte first, like the sizes.
        const char check[4] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
        bytes.replace(29, 4, check, 4);
        std::ofstream(vast, std::ios::binary).write(bytes.constData(), bytes.size());
        // Qt reads the declared size from the header alone, which confirms that the patched header
        // is accepted before the loader is tried.
        ASSERT_EQ(QImageReader(QString::fromStdString(vast)).size(), QSize(20000, 20000));
    }
    const std::string truncated = directory.Path() + "truncated.jpg";
    {
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(Qt::green);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(photo.save(&buffer, "JPEG"));
        // Only the first half of the JPEG's bytes is written.
        std::ofstream(truncated, std::ios::binary).write(bytes.constData(), bytes.size() / 2);
    }
    struct Case {
        std::string path;
        bool decodes;
    };
    const Case cases[] = {
        {directory.Path() + "missing.png", false},
        {text, false},
        {vast, false},
    };
    for (const Case& item : cases) {
        QImage picture;
        // Every case must fail and leave the output image null.
        EXPECT_EQ(PictureLoader::Decode(item.path, 100, Color(0), picture), item.decodes) << item.path;
        EXPECT_TRUE(picture.isNull()) << item.path;
    }
    // A truncated JPEG either fails or gives the picture's full size (the missing rows filled in).
    QImage partial;
    if (PictureLoader::Decode(truncated, 0, Color(0), partial)) {
        EXPECT_EQ(partial.size(), QSize(64, 48));
    }
}

TEST(PictureLoaderTest, TheQueueKeepsTheNewestPathsAndAnswersEach) {
    test::TemporaryDirectory directory;
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::white);
    const std::string good = directory.Path() + "good.png";
    ASSERT_TRUE(small.save(QString::fromStdString(good), "PNG"));
    PictureLoader loader;
    // Paused, so that no request is decoded while the queue is filled.
    loader.Pause();
    for (int index = 0; index < 40; ++index) {
        // 40 missing files and then one good one make 41 requests.
        loader.Request(directory.Path() + "missing" + std::to_string(index) + ".png", 10);
    }
    loader.Request(good, 10);
    QImage none;
    // The eight oldest and then one more went for the newer ones.
    EXPECT_EQ(loader.Find(directory.Path() + "missing8.png", 10, none), PictureLoader::State::Unknown);
    // missing8 is gone and missing9 still waits, so indexes 0 to 8 were dropped.
    EXPECT_EQ(loader.Find(directory.Path() + "missing9.png", 10, none), PictureLoader::State::Waiting);
    EXPECT_EQ(loader.Find(good, 10, none), PictureLoader::State::Waiting);
    loader.Resume();
    QImage picture;
    PictureLoader::State state = PictureLoader::State::Waiting;
    // Polls for up to about five seconds while the loader works.
    for (int attempt = 0; attempt < 500 && state == PictureLoader::State::Waiting; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        state = loader.Find(good, 10, picture);
    }
    // The newest request is decoded first.
    ASSERT_EQ(state, PictureLoader::State::Ready);
    EXPECT_EQ(picture.size(), QSize(4, 4)); // never scaled up
}

TEST_F(StoryViewTest, AWeatherStoryDrawsItsForecastsWithTheirTemperatures) {
    WeatherObject weather;
    weather.SetName(u"Thursday");
    weather.SetConditionIconName(0, u"http://example.com/cond007.gif"); // sunny: 3.1.0
    weather.SetConditionIcon(1, 17);                                    // clear night: 1.2.0
    weather.AddDayParts(3);
    weather.SetShortPrediction(0, u"Sunny");
    weather.SetShortPrediction(1, u"Clear");
    weather.SetTemperature(0, u"72");
    // The test below expects this value to show as "Low: --".
    weather.SetTemperature(1, u"9999");
    weather.SetFahrenheit(1);
    view_->SetStory(&weather, media_.Path());
    const std::vector<std::u16string> texts = view_->GetPage().GetTexts();
    // "72" is given one decimal and the Fahrenheit unit.
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"High: 72.0 \u00B0F"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"Low: --"), texts.end());
    ASSERT_EQ(view_->GetPage().GetForecastCount(), 2u);
    // The day's sun stands in the middle of the first picture.
    Rect square;
    // Scans one column, 24 pixels in from the margin, from the top for the first pixel of the
    // sun's color and records that row.
    for (int y = 0; y < kHeight && square.IsEmpty(); ++y) {
        if (PixelAt(StoryViewPage::kMargin + 24, y) == Color(0x1FC8FF)) {
            square = Rect{0, y, 1, y + 1};
        }
    }
    EXPECT_FALSE(square.IsEmpty()) << "no sun drawn";
}

TEST(ForecastPainterTest, TemperaturesHaveOneDecimalAndTheirUnit) {
    struct Case {
        std::u16string value;
        bool fahrenheit;
        std::u16string expected;
    };
    // "-3.25" comes out as "-3.2", while "--", an empty value and "12abc" follow the label
    // unchanged and without a unit.
    const Case cases[] = {
        {u"72", true, u"High: 72.0 \u00B0F"}, {u"-3.25", false, u"High: -3.2 \u00B0C"},
        {u"--", true, u"High: --"},           {u"", true, u"High: "},
        {u"12abc", false, u"High: 12abc"},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(FormatTemperature(u"High", item.value, item.fahrenheit), item.expected);
    }
}

TEST(ForecastPainterTest, EachWeatherKindDrawsSomethingAndUnknownCodesDrawTheUnknownPicture) {
    const ForecastPainter painter(Color(0));
    const auto paint = [&](uint32_t first, uint32_t second, uint32_t third) {
        // Each call paints on a fresh 48 by 48 surface cleared to Color(0), so two calls with the
        // same codes give equal images.
        QImage surface(48, 48, QImage::Format_RGB32);
        {
            Canvas canvas(&surface);
            canvas.Clear(Color(0));
            painter.Paint(canvas, Rect{0, 0, 48, 48}, first, second, third);
        }
        return surface;
    };
    for (uint32_t first = 0; first < ForecastPainter::kWeatherKinds; ++first) {
        const QImage drawn = paint(first, 0, 0);
        bool any = false;
        for (int y = 0; y < 48 && !any; ++y) {
            for (int x = 0; x < 48 && !any; ++x) {
                // The mask drops the alpha byte of the QRgb, so any colour other than black counts
                // as drawn.
                any = (drawn.pixel(x, y) & 0xFFFFFF) != 0;
            }
        }
        EXPECT_TRUE(any) << first;
    }
    // Codes 99, 7 and 9 draw exactly what 0, 0, 0 draws.
    EXPECT_EQ(paint(99, 7, 9), paint(0, 0, 0));
    EXPECT_NE(paint(1, 1, 0), paint(1, 2, 0)); // the sun and the moon differ
}

TEST(StoryViewLinkTest, OnlyHttpAndHttpsLinksMayBeOpened) {
    struct Case {
        std::u16string url;
        bool browsable;
    };
    // The scheme may be in any case; a host is required, and no space or line break may appear
    // anywhere.
    const Case cases[] = {
        {u"http://example.com/a", true},
        {u"HTTPS://example.com", true},
        {u"https://user@example.com:8080/x?y#z", true},
        {u"file:///etc/passwd", false},
        {u"javascript:alert(1)", false},
        {u"JavaScript://example.com/%0Aalert(1)", false},
        {u"data:text/html,hi", false},
        {u"ftp://example.com/file", false},
        {u"//example.com/relative", false},
        {u"/etc/passwd", false},
        {u"http://", false},
        {u"http:///etc/passwd", false},
        {u"https://exa mple.com", false},
        {u"http://example.com/\nfile:///etc", false},
        {u"", false},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(IsBrowsableLink(item.url), item.browsable) << ToUtf8(item.url);
    }
}

TEST_F(StoryViewTest, BrowseHandsOnlyWebLinksToTheOpener) {
    const auto web = MakeStory(u"Web", u"text", u"https://example.com/read");
    const auto local = MakeStory(u"Local", u"text", u"file:///etc/passwd");
    const auto script = MakeStory(u"Script", u"text", u"javascript:alert(1)");
    view_->SetStory(local.get(), media_.Path());
    // Browse on a file link returns false and opens nothing.
    EXPECT_FALSE(view_->Browse());
    view_->SetStory(script.get(), media_.Path());
    // Typing 'b' asks to browse, and the script link is refused.
    TypeCharacter(u'b');
    EXPECT_TRUE(opened_.empty());
    view_->SetStory(web.get(), media_.Path());
    EXPECT_TRUE(view_->CanBrowse());
    // An upper-case 'B' browses as well.
    TypeCharacter(u'B');
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], u"https://example.com/read");
}

TEST_F(StoryViewTest, StoryKeysAskTheHeadlineListForTheNextAndPreviousStory) {
    std::vector<int> steps;
    view_->SetStoryStepHandler([&](int direction) { steps.push_back(direction); });
    const auto story = MakeStory(u"Steps", u"text");
    view_->SetStory(story.get(), media_.Path());
    // The 6 digit and the keypad 6 step forward (1); the star steps back (-1).
    PressKey(key_code::Digit(6));
    PressKey(key_code::kStar);
    PressKey(key_code::Pad(6));
    EXPECT_EQ(steps, (std::vector<int>{1, -1, 1}));
}

TEST_F(StoryViewTest, FiveMegabytesWithoutASpaceAndAVeryLongTitleStayBounded) {
    // 5 << 20 = 5,242,880 characters with no space.
    const std::u16string text(5 << 20, u'x');
    const auto story = MakeStory(std::u16string(10000, u'T'), text);
    view_->SetStory(story.get(), media_.Path());
    ASSERT_TRUE(view_->GetPage().IsLaidOut());
    EXPECT_GT(view_->GetPage().GetHeight(), kHeight);
    PressKey(key_code::kEnd);
    // The largest offset is the page height minus the view height.
    EXPECT_EQ(view_->GetScrollOffset(), view_->GetPage().GetHeight() - kHeight);
    // The last line of text is drawn at the bottom of the page.
    bool drawn = false;
    for (int x = 0; x < kWidth - ScrollBar::kWidth && !drawn; ++x) {
        for (int y = kHeight - 40; y < kHeight && !drawn; ++y) {
            drawn = PixelAt(x, y) != StoryViewPage::kBackground;
        }
    }
    EXPECT_TRUE(drawn);
    // In speed reading the huge word cannot fit the strip and is dropped; the title's one is too.
    view_->SetReadingMode(StoryView::kSpeedReadingMode);
    // No word fits the strip, so the reader is empty and Tick has nothing to play.
    EXPECT_EQ(view_->GetReader().GetWordCount(), 0);
    EXPECT_FALSE(view_->Tick());
}

TEST_F(StoryViewTest, TheWordStripStopsAtItsLimitWithTheWordsBeforeIt) {
    std::u16string text;
    for (int index = 0; index < 20000; ++index) {
        text += u"word ";
    }
    view_->SetReadingMode(StoryView::kSpeedReadingMode);
    const auto story = MakeStory(u"Long", text);
    view_->SetStory(story.get(), media_.Path());
    const StoryViewReader& reader = view_->GetReader();
    ASSERT_TRUE(reader.IsBuilt());
    const int count = reader.GetWordCount();
    // "Long" plus 20,000 words make 20,001, so fewer than all of them are kept.
    EXPECT_LT(count, 20001);
    const int last = count - 1;
    const int end = reader.GetWordX(last) + reader.GetWordWidth(last);
    EXPECT_LT(end, StoryViewReader::kStripLimit);
    // One more word would have reached the limit.
    EXPECT_GE(end + StoryViewReader::kWordGap + reader.GetWordWidth(last), StoryViewReader::kStripLimit);
    // The strip is exactly as wide as the kept words reach.
    EXPECT_EQ(reader.GetStrip().GetSize().width, end);
    // Words far along the strip are drawn too.
    const Canvas& strip = reader.GetStrip();
    bool drawn = false;
    for (int x = reader.GetWordX(last); x < end && !drawn; ++x) {
        for (int y = 0; y < strip.GetSize().height && !drawn; ++y) {
            drawn = strip.GetPixel(x, y) != StoryViewReader::kStripBackground;
        }
    }
    EXPECT_TRUE(drawn);
}

TEST_F(StoryViewTest, AHeldSentenceKeyStepsOnByItselfAfterHalfASecond) {
    view_->SetReadingMode(StoryView::kSpeedReadingMode);
    const auto story = MakeStory(u"T", u"A a. B b. C c. D d. E e. F f.");
    view_->SetStory(story.get(), media_.Path());
    TypeCharacter(u' '); // paused, so that only the key moves the reading
    KeyEvent down(WM_KEYDOWN, key_code::kPageDown);
    view_->OnKeyDown(down);
    // The key down alone moves to word 1, the start of "A a.".
    EXPECT_EQ(view_->GetReader().GetCurrent(), 1);
    const struct {
        uint64_t after;
        int word;
    } steps[] = {{400, 1}, {100, 3}, {200, 3}, {100, 5}, {300, 7}};
    for (const auto& step : steps) {
        now_ += step.after;
        EXPECT_TRUE(view_->Tick());
        EXPECT_EQ(view_->GetReader().GetCurrent(), step.word) << now_;
    }
    KeyEvent repeated(WM_KEYDOWN, key_code::kPageDown); // the window's own key repeat
    view_->OnKeyDown(repeated);
    // The window's repeated key down does not move the reading again.
    EXPECT_EQ(view_->GetReader().GetCurrent(), 7);
    KeyEvent up(WM_KEYUP, key_code::kPageDown);
    view_->OnKeyUp(up);
    now_ += 1000;
    // After the key up nothing steps on: Tick returns false and the reading stays on 7.
    EXPECT_FALSE(view_->Tick());
    EXPECT_EQ(view_->GetReader().GetCurrent(), 7);
}

TEST_F(StoryViewTest, TheWheelThePenAndTheScrollBarMoveThePage) {
    std::u16string text;
    for (int index = 0; index < 300; ++index) {
        text += u"Scrolling through a long story. ";
    }
    const auto story = MakeStory(u"Scroll", text);
    view_->SetStory(story.get(), media_.Path());
    const int line = view_->GetFonts().GetLineHeight(StoryViewFonts::Kind::Body);
    // A wheel delta of -120 scrolls down by kWheelLines body lines.
    PointerEvent wheel(WM_MOUSEWHEEL, Point{50, 50}, PointerEvent::PackWheelDelta(-120));
    view_->OnWheel(wheel);
    EXPECT_EQ(view_->GetScrollOffset(), StoryView::kWheelLines * line);
    const int afterWheel = view_->GetScrollOffset();
    PointerEvent press(WM_LBUTTONDOWN, Point{50, 200});
    // Pressing at y 200 and moving to 120 drags the page up by 80 pixels, so the offset grows by
    // 80.
    view_->OnPenDown(press);
    PointerEvent move(WM_MOUSEMOVE, Point{50, 120});
    view_->OnPenMove(move);
    PointerEvent release(WM_LBUTTONUP, Point{50, 120});
    view_->OnPenUp(release);
    EXPECT_EQ(view_->GetScrollOffset(), afterWheel + 80);
    // Dragging the thumb down the track moves the page by the page's share of it.
    const Rect thumb = view_->GetScrollBar().GetThumbRect();
    // The middle of the scroll bar column at the right edge.
    const int x = kWidth - ScrollBar::kWidth / 2;
    PointerEvent grab(WM_LBUTTONDOWN, Point{x, thumb.top + 1});
    view_->OnPenDown(grab);
    // Drags the thumb 40 pixels down its track.
    PointerEvent drag(WM_MOUSEMOVE, Point{x, thumb.top + 41});
    view_->OnPenMove(drag);
    PointerEvent drop(WM_LBUTTONUP, Point{x, thumb.top + 41});
    view_->OnPenUp(drop);
    EXPECT_EQ(view_->GetScrollOffset(), view_->GetScrollBar().GetPosition());
    // Within the pixel of track that the thumb's rounded top stands for.
    const float scale = view_->GetScrollBar().GetScale();
    // 40 track pixels stand for 40 / scale page pixels.
    EXPECT_NEAR(view_->GetScrollOffset() - (afterWheel + 80), 40 / scale, 1 / scale);
}

TEST_F(StoryViewTest, ADoubleTapOnTheTitleOpensTheLink) {
    const auto story = MakeStory(u"Tap me", u"Body text far below the title.", u"http://example.com/tapped");
    view_->SetStory(story.get(), media_.Path());
    // A double tap near the bottom, in the body, opens nothing.
    PointerEvent body(WM_LBUTTONDBLCLK, Point{20, kHeight - 10});
    view_->OnDoubleTap(body);
    EXPECT_TRUE(opened_.empty());
    const Rect title = view_->GetPage().GetTitleRect();
    // A double tap halfway down the title's rect opens the story's link once.
    PointerEvent tap(WM_LBUTTONDBLCLK, Point{20, title.top + title.GetHeight() / 2});
    view_->OnDoubleTap(tap);
    EXPECT_EQ(opened_, (std::vector<std::u16string>{u"http://example.com/tapped"}));
}

} // namespace quillan
