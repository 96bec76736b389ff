#pragma once

#include "feeds/StoryIdentity.h"
#include "ui/PictureLoader.h"
#include "ui/ScrollBar.h"
#include "ui/SentenceBar.h"
#include "ui/StoryViewFonts.h"
#include "ui/StoryViewLink.h"
#include "ui/StoryViewPage.h"
#include "ui/StoryViewReader.h"
#include "ui/Widget.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace quillan {

class RssNewsObject;
class Settings;

// The Story view: the story chosen in the Headline view, either as a scrolling page (title, date,
// picture, text; a weather story as its forecasts) or word by word in speed-reading mode.
//
// Keys and pen, page mode: Up/"2" and Down/"8" scroll a line, Page Up/"1" and Page Down/"7" a page,
// Home/"3" and End/"9" go to the top and the bottom; the pen drags the page or the scroll bar's
// thumb; the wheel scrolls three lines a notch.
// Speed reading: Enter, "5" or pad 5 (at key up), the space bar and a tap pause and resume; Up/"2"
// reads faster and Down/"8" slower ("+" and "-" too); Page Up/"1" and Page Down/"7" go to the
// previous and next sentence, and held for half a second go on a sentence every 300 ms until
// released; Home/"3" and End/"9" go to the first and last word; a tap on the sentence
// bar goes to that word. Reading pauses after the last word; resuming starts again from the first.
// Both modes: "4"/pad 4 and the star key show the previous story, "6"/pad 6 and the pound key the
// next one; "B" (character) or a double tap on the title opens the story's link; "M" switches the
// mode.
class StoryView : public Widget {
public:
    // Milliseconds from any fixed start; the tick measures display times with it.
    using Clock = std::function<uint64_t()>;
    // -1 for the previous story, +1 for the next.
    using StoryStepHandler = std::function<void(int direction)>;

    static constexpr int kPageMode = 0;
    static constexpr int kSpeedReadingMode = 1;
    static constexpr int kFastestSpeed = 3;
    // The text-size setting's list number ("FontSize4").
    static constexpr int kFontSizeList = 4;
    // The picture loader is asked at most this often whether the picture is ready.
    static constexpr uint64_t kPictureCheckMilliseconds = 250;
    static constexpr int kWheelLines = 3;
    static constexpr int kSentenceBarHeight = 16;
    static constexpr int kSentenceBarMargin = 6;
    // A sentence key held this long steps on by itself, one sentence per repeat interval.
    static constexpr uint64_t kHoldDelayMilliseconds = 500;
    static constexpr uint64_t kHoldRepeatMilliseconds = 300;

    // Reads "ViewMode", "ViewSpeed" and "FontSize4" from the settings (not owned; may be null, which
    // keeps the defaults: page mode, speed 1, medium text) and writes them back when they change.
    explicit StoryView(Settings* settings = nullptr);
    ~StoryView() override;

    void SetClock(Clock clock) { clock_ = std::move(clock); }
    // What Browse hands the link to; by default `xdg-open`.
    void SetLinkOpener(LinkOpener opener) { opener_ = std::move(opener); }
    // Moves the Headline view's selection (its SelectNext / SelectPrevious), which then calls SetStory.
    void SetStoryStepHandler(StoryStepHandler handler) { stepHandler_ = std::move(handler); }
    // Called after the shown story changed: the window relabels the header and the soft key.
    void SetStoryChangeHandler(std::function<void()> handler) { changeHandler_ = std::move(handler); }

    // Shows the story (not owned; null shows nothing). `mediaDirectory` is the media directory of the
    // story's channel, ending with '/', where its picture is kept under its cache name. The same
    // story again changes nothing. The page's scroll position and the reading position of the story
    // left are remembered for the run, and restored when it is shown again. The owner of the stories
    // must call SetStory (nullptr) before it deletes the shown one.
    void SetStory(RssNewsObject* story, const std::string& mediaDirectory);
    RssNewsObject* GetStory() const { return story_; }

    // 0 page, 1 speed reading; stored in "ViewMode".
    void SetReadingMode(int mode);
    int GetReadingMode() const { return readingMode_; }
    // 0 (slowest) to 3; stored in "ViewSpeed".
    void SetReadingSpeed(int speed);
    int GetReadingSpeed() const { return readingSpeed_; }
    void SetPlaying(bool playing);
    bool IsPlaying() const { return reader_.IsPlaying(); }

    // Whether the shown story has a link the browser may open (http or https only).
    bool CanBrowse() const;
    // Opens the story's link in the browser; false, opening nothing, for any other link.
    bool Browse();

    // The page's scroll position in pixels (kept within the page).
    int GetScrollOffset() const { return scrollOffset_; }
    void SetScrollOffset(int offset);
    // The path of the story's picture, empty when it has none.
    const std::string& GetPicturePath() const { return picturePath_; }
    PictureLoader::State GetPictureState() const { return pictureState_; }

    const StoryViewPage& GetPage() const { return page_; }
    const StoryViewReader& GetReader() const { return reader_; }
    const SentenceBar& GetSentenceBar() const { return sentenceBar_; }
    const ScrollBar& GetScrollBar() const { return scrollBar_; }
    const StoryViewFonts& GetFonts() const { return fonts_; }
    // Where the sentence bar stands in the view.
    Rect GetSentenceBarRect() const;

    // Widget:
    bool Create(HostWindow* window, Widget* parent, int width, int height) override;
    // Re-makes the bars at the new size and lays the story out again.
    void Resize(int width, int height, bool redraw) override;
    void Paint(Canvas& canvas, const Rect& clip) override;
    // Writes "FontSize4" and lays the same story out at the new size.
    bool SetTextSize(int value, bool redraw) override;
    // Speed reading: shows the next word once the current one's time is up (while the view is active
    // and the frame does not slide); true while reading goes on. Page mode: looks for the picture.
    bool Tick() override;
    // Showing in speed-reading mode lays the words out; hiding in page mode lets the strip go.
    void SetVisible(bool visible) override;
    bool OnKeyDown(KeyEvent& event) override;
    bool OnKeyUp(KeyEvent& event) override;
    bool OnChar(KeyEvent& event) override;
    bool OnPenDown(PointerEvent& event) override;
    bool OnPenMove(PointerEvent& event) override;
    bool OnPenUp(PointerEvent& event) override;
    bool OnDoubleTap(PointerEvent& event) override;
    bool OnWheel(PointerEvent& event) override;
    bool OnCreate(HostWindow* window) override;

private:
    struct Position {
        int scrollOffset = 0;
        int word = 0;
    };

    uint64_t Now() const;
    int GetPageWidth() const;
    int GetVisibleHeight() const { return GetSize().height; }
    // Lays out what the mode shows, if it is not laid out yet, and updates the bars.
    void UpdateLayout();
    void RequestPicture();
    // Gives the decoded picture the ratio of its pixels to the page's logical pixels.
    void SetPictureScale();
    void UpdateScrollBar();
    void ScrollBy(int distance) { SetScrollOffset(scrollOffset_ + distance); }
    void RememberPosition();
    void StepSentence(int direction);
    void ShowWord(int index);
    void Step(int direction);
    bool IsFrameSliding() const;
    bool HandlePageKey(uint32_t key);
    bool HandleReadingKey(uint32_t key);
    bool HandleCommonKey(uint32_t key);
    bool HandleCharacter(char16_t character);
    // Steps on while a sentence key is held; true while one is.
    bool RepeatHeldSentenceKey(uint64_t now);

    Settings* settings_;
    Clock clock_;
    LinkOpener opener_;
    StoryStepHandler stepHandler_;
    std::function<void()> changeHandler_;

    RssNewsObject* story_ = nullptr;
    // Taken when the story is set, so that leaving it never reads the story again.
    StoryIdentity storyIdentity_ = kNoStoryIdentity;
    std::string mediaDirectory_;
    int readingMode_ = kPageMode;
    int readingSpeed_ = 1;
    int wantedTextSize_ = 1;

    StoryViewFonts fonts_;
    ScrollBar scrollBar_;
    SentenceBar sentenceBar_;
    StoryViewPage page_;
    StoryViewReader reader_;
    int scrollOffset_ = 0;
    // The remembered positions by story identity.
    std::unordered_map<StoryIdentity, Position> positions_;
    Position restore_;

    std::string picturePath_;
    int pictureWidth_ = 0;
    // The page width the picture is laid out in, in logical pixels.
    int pictureLogicalWidth_ = 0;
    PictureLoader::State pictureState_ = PictureLoader::State::Unknown;
    QImage picture_;
    uint64_t lastPictureCheck_ = 0;

    bool dragging_ = false;
    int dragStartY_ = 0;
    int dragStartOffset_ = 0;
    bool barDragging_ = false;
    int wheelRemainder_ = 0;
    // The sentence key held down (0: none), its direction, when it went down and last stepped.
    uint32_t heldKey_ = 0;
    int heldDirection_ = 0;
    uint64_t heldSince_ = 0;
    uint64_t heldStep_ = 0;

    // Last, so that its thread is stopped and joined before anything it could be asked about goes.
    PictureLoader loader_{StoryViewPage::kBackground};
};

} // namespace quillan
