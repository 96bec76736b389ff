/*
 * Shows one story either as a laid-out page that scrolls or as a speed reader that shows one word
 * at a time above a sentence bar. SetStory saves the outgoing story's scroll offset and word in
 * positions_, keyed by story identity, and loads the incoming story's saved values into restore_.
 * UpdateLayout then lays out page_ or builds reader_ on demand; either is cleared when the width,
 * text size, mode or story changes. In page mode the story picture is requested from loader_ at
 * device-pixel width, and Tick polls until it arrives, which causes a new layout. Tick also drives
 * the reader's playback, and Paint draws whichever mode is active.
 */
#include "ui/StoryView.h"

#include "config/Settings.h"
#include "feeds/CacheName.h"
#include "model/RssNewsObject.h"
#include "platform/Utf.h"
#include "ui/MainFrame.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quillan {

StoryView::StoryView(Settings* settings) : settings_(settings), opener_(OpenWithDesktop) {
    if (settings_ != nullptr) {
        // A stored view mode of 1 selects speed reading; any other value gives page mode.
        readingMode_ = settings_->GetViewMode() == 1 ? kSpeedReadingMode : kPageMode;
        // The stored values are clamped so that the int casts cannot overflow, and the list font
        // size is at most 2.
        readingSpeed_ = int(std::min(settings_->GetViewSpeed(), uint32_t(INT32_MAX)));
        wantedTextSize_ = int(std::min(settings_->GetFontSize(kFontSizeList), uint32_t(2)));
    }
}

StoryView::~StoryView() {
    loader_.Stop();
}

uint64_t StoryView::Now() const {
    // When clock_ is set, it supplies the time in place of the steady clock's milliseconds.
    if (clock_) {
        return clock_();
    }
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

bool StoryView::Create(HostWindow* window, Widget* parent, int width, int height) {
    if (!Widget::Create(window, parent, width, height)) {
        return false;
    }
    // The size from the settings is applied once the widget exists. Calling Widget::SetTextSize
    // directly skips this class's override, which would save a position and write the setting
    // back.
    if (wantedTextSize_ != GetTextSize()) {
        Widget::SetTextSize(wantedTextSize_, true);
    }
    return true;
}

bool StoryView::OnCreate(HostWindow* window) {
    if (!fonts_.Create(GetCanvas(), GetTextSize())) {
        return false;
    }
    const Size size = GetSize();
    // The child bars are created only on the first OnCreate; a later call reuses them.
    if (scrollBar_.GetHostWindow() == nullptr) {
        if (!scrollBar_.Create(window, this, ScrollBar::kWidth, std::max(size.height, 1)) ||
            !sentenceBar_.Create(window, this, std::max(size.width - 2 * kSentenceBarMargin, 1),
                                 kSentenceBarHeight)) {
            return false;
        }
        scrollBar_.SetVisible(false);
        scrollBar_.SetBackColor(Color(0x1C1C1C));
    }
    // The fonts may now have another size, so both layouts are rebuilt on demand.
    page_.Clear();
    reader_.Clear();
    return Widget::OnCreate(window);
}

void StoryView::Resize(int width, int height, bool redraw) {
    const Size before = GetSize();
    Widget::Resize(width, height, false);
    if (!IsReady()) {
        return;
    }
    const Size after = GetSize();
    // If the size did not change, nothing needs a new layout.
    if (after.width == before.width && after.height == before.height) {
        if (redraw) {
            Invalidate(true);
        }
        return;
    }
    sentenceBar_.Resize(std::max(after.width - 2 * kSentenceBarMargin, 1), kSentenceBarHeight, false);
    scrollBar_.Resize(ScrollBar::kWidth, std::max(after.height, 1), false);
    // A change of height alone keeps page_'s layout; only the scroll range is updated.
    if (after.width != before.width) {
        page_.Clear();
    }
    if (readingMode_ == kSpeedReadingMode && reader_.IsBuilt()) {
        // The reader is rebuilt for the new size and resumes at the word it was showing.
        restore_.word = reader_.GetCurrent();
        reader_.Clear();
    }
    UpdateLayout();
    if (redraw) {
        Invalidate(true);
    }
}

bool StoryView::SetTextSize(int value, bool redraw) {
    if (value == GetTextSize()) {
        return true;
    }
    // The position is saved under the old size, before Widget::SetTextSize changes it.
    RememberPosition();
    if (!Widget::SetTextSize(value, false)) {
        return false;
    }
    wantedTextSize_ = value;
    if (settings_ != nullptr) {
        settings_->SetFontSize(kFontSizeList, uint32_t(value));
    }
    UpdateLayout();
    if (redraw) {
        Invalidate(true);
    }
    return true;
}

void StoryView::SetStory(RssNewsObject* story, const std::string& mediaDirectory) {
    // The same story and directory keep the current position and both layouts.
    if (story == story_ && mediaDirectory == mediaDirectory_) {
        return;
    }
    RememberPosition();
    story_ = story;
    mediaDirectory_ = mediaDirectory;
    restore_ = Position{};
    storyIdentity_ =
        story_ == nullptr ? kNoStoryIdentity : MakeStoryIdentity(story_->GetLink(), story_->GetName());
    // A story seen before resumes at its saved offset and word; a new one starts from a default
    // Position.
    if (const auto found = positions_.find(storyIdentity_); found != positions_.end()) {
        restore_ = found->second;
    }
    scrollOffset_ = restore_.scrollOffset;
    picturePath_.clear();
    pictureState_ = PictureLoader::State::Unknown;
    picture_ = QImage();
    pictureWidth_ = 0;
    std::u16string cacheName;
    // The picture path is the media directory plus the cache name of the image URL. Without a
    // directory, an image or a usable name, picturePath_ stays empty and RequestPicture does
    // nothing.
    if (story_ != nullptr && !mediaDirectory_.empty() && story_->HasImage() &&
        MakeCacheName(story_->GetImageUrl(), cacheName)) {
        picturePath_ = mediaDirectory_ + ToUtf8(cacheName);
    }
    page_.Clear();
    reader_.Clear();
    sentenceBar_.ClearSegments();
    dragging_ = false;
    barDragging_ = false;
    heldKey_ = 0;
    scrollBar_.SetBackColor(Color(0x1C1C1C));
    UpdateLayout();
    Invalidate(true);
    if (changeHandler_) {
        changeHandler_();
    }
}

void StoryView::RememberPosition() {
    if (storyIdentity_ == kNoStoryIdentity) {
        return;
    }
    // operator[] creates the story's entry the first time its position is saved.
    Position& position = positions_[storyIdentity_];
    position.scrollOffset = scrollOffset_;
    // If the reader was never built, the word loaded for restoring is kept rather than lost.
    position.word = reader_.IsBuilt() ? reader_.GetCurrent() : restore_.word;
    restore_ = position;
}

void StoryView::SetReadingMode(int mode) {
    // Any value other than kSpeedReadingMode means page mode.
    mode = mode == kSpeedReadingMode ? kSpeedReadingMode : kPageMode;
    if (settings_ != nullptr) {
        settings_->SetViewMode(uint32_t(mode));
    }
    RememberPosition();
    readingMode_ = mode;
    reader_.Clear();
    dragging_ = false;
    heldKey_ = 0;
    UpdateLayout();
    Invalidate(true);
}

void StoryView::SetReadingSpeed(int speed) {
    if (speed == readingSpeed_) {
        return;
    }
    readingSpeed_ = speed;
    if (settings_ != nullptr) {
        settings_->SetViewSpeed(uint32_t(std::max(speed, 0)));
    }
    // A built reader takes the new speed at once; an unbuilt one receives readingSpeed_ when Build
    // runs.
    if (readingMode_ == kSpeedReadingMode && reader_.IsBuilt()) {
        reader_.SetSpeed(speed);
    }
    Invalidate(true);
}

void StoryView::SetPlaying(bool playing) {
    reader_.SetPlaying(playing, Now());
    sentenceBar_.SetValue(reader_.GetCurrent(), false);
    Invalidate(true);
}

bool StoryView::CanBrowse() const {
    return story_ != nullptr && IsBrowsableLink(story_->GetLink());
}

bool StoryView::Browse() {
    return CanBrowse() && opener_ && opener_(story_->GetLink());
}

int StoryView::GetPageWidth() const {
    // The page leaves the scroll bar's gutter free on the right and is at least 1 pixel wide.
    return std::max(GetSize().width - ScrollBar::kWidth, 1);
}

Rect StoryView::GetSentenceBarRect() const {
    const Size size = GetSize();
    const int top = size.height - kSentenceBarHeight - kSentenceBarMargin;
    // The right edge is the width minus the margin, so the rectangle is exactly as wide as the
    // sentence bar, which was created width - 2 * margin wide.
    return Rect{kSentenceBarMargin, top, size.width - kSentenceBarMargin, top + kSentenceBarHeight};
}

void StoryView::UpdateLayout() {
    if (GetHostWindow() == nullptr) {
        return;
    }
    if (story_ == nullptr) {
        page_.Clear();
        reader_.Clear();
        UpdateScrollBar();
        return;
    }
    if (readingMode_ == kSpeedReadingMode) {
        // The reader is built only while the view is visible; SetVisible calls back here when the
        // view is shown.
        if (!reader_.IsBuilt() && IsVisible()) {
            reader_.SetDevicePixelRatio(GetDevicePixelRatio());
            if (reader_.Build(story_->GetName(), story_->GetDescription(), fonts_, readingSpeed_,
                              sentenceBar_)) {
                // Only a successful build jumps to the remembered word.
                reader_.SetCurrent(restore_.word, Now());
            }
            sentenceBar_.SetValue(reader_.GetCurrent(), false);
        }
        UpdateScrollBar();
        return;
    }
    RequestPicture();
    // The layout is done once and reused until page_.Clear(); while the picture is not Ready, the
    // page is laid out without it.
    if (!page_.IsLaidOut()) {
        page_.Layout(*story_, fonts_, GetPageWidth(),
                     pictureState_ == PictureLoader::State::Ready ? &picture_ : nullptr);
    }
    UpdateScrollBar();
}

void StoryView::SetPictureScale() {
    // A picture wider than the page was decoded at the page's device width; a narrower one keeps its
    // own pixels and takes as much of the page as it would at a ratio of 1.
    if (!picture_.isNull()) {
        // Example: for a 400-pixel picture area, a 1600-pixel picture gets a ratio of 4 and draws
        // 400 wide, while a 300-pixel picture gets a ratio of 1.
        const int logicalWidth = std::min(picture_.width(), pictureLogicalWidth_);
        picture_.setDevicePixelRatio(double(picture_.width()) / std::max(logicalWidth, 1));
    }
}

void StoryView::RequestPicture() {
    // The picture is decoded at the screen's device pixels, so that it is as sharp as the text.
    pictureLogicalWidth_ = std::max(GetPageWidth() - 2 * StoryViewPage::kMargin, 1);
    // Example: 400 logical pixels at a device pixel ratio of 1.5 ask for a picture 600 pixels
    // wide.
    const int width = std::max(int(std::ceil(pictureLogicalWidth_ * GetDevicePixelRatio())), 1);
    // If this width was already requested, nothing is done, so repeated layouts do not reload the
    // picture.
    if (picturePath_.empty() || width == pictureWidth_) {
        return;
    }
    pictureWidth_ = width;
    picture_ = QImage();
    // A picture already decoded at this width comes back at once; Unknown means the loader has
    // none, so it is queued.
    pictureState_ = loader_.Find(picturePath_, width, picture_);
    SetPictureScale();
    if (pictureState_ == PictureLoader::State::Unknown) {
        loader_.Pause();
        loader_.Request(picturePath_, width);
        loader_.Resume();
        pictureState_ = PictureLoader::State::Waiting;
    }
    lastPictureCheck_ = Now();
    // The page is laid out again so that the next layout uses the new picture state.
    page_.Clear();
}

void StoryView::UpdateScrollBar() {
    const int height = GetVisibleHeight();
    const bool pageShown = readingMode_ == kPageMode && page_.IsLaidOut();
    if (pageShown) {
        // Example: a 1000-pixel page in a 300-pixel view limits the offset to the range 0 to 700.
        scrollOffset_ = std::clamp(scrollOffset_, 0, std::max(page_.GetHeight() - height, 0));
    }
    // The bar shows only in page mode, and only when the page is taller than the view.
    const bool scrolls = pageShown && page_.GetHeight() > height;
    if (!scrolls) {
        if (scrollBar_.IsVisible()) {
            scrollBar_.SetVisible(false);
        }
        return;
    }
    scrollBar_.SetRange(0, page_.GetHeight(), height, scrollOffset_);
    if (!scrollBar_.IsVisible()) {
        scrollBar_.SetVisible(true);
    }
    scrollBar_.SetActive(true);
}

void StoryView::SetScrollOffset(int offset) {
    const int before = scrollOffset_;
    scrollOffset_ = offset;
    UpdateScrollBar();
    // A redraw happens only if the offset still differs after clamping.
    if (scrollOffset_ != before) {
        Invalidate(true);
    }
}

void StoryView::SetVisible(bool visible) {
    Widget::SetVisible(visible);
    if (!visible) {
        dragging_ = false;
        barDragging_ = false;
        heldKey_ = 0;
        // Page mode drops the reader it does not show; speed mode keeps it so that reading resumes
        // where it stopped.
        if (readingMode_ == kPageMode) {
            reader_.Clear();
        }
        return;
    }
    // A reader skipped while the view was hidden is built now.
    if (readingMode_ == kSpeedReadingMode && !reader_.IsBuilt()) {
        UpdateLayout();
        Invalidate(true);
    }
}

bool StoryView::IsFrameSliding() const {
    // Any other parent, or none, counts as not sliding.
    const auto* frame = dynamic_cast<const MainFrame*>(GetParent());
    return frame != nullptr && frame->IsSliding();
}

bool StoryView::Tick() {
    if (story_ == nullptr || !IsVisible()) {
        return false;
    }
    const uint64_t now = Now();
    if (readingMode_ == kPageMode) {
        // While the picture is Waiting, page mode checks the loader at most once every
        // kPictureCheckMilliseconds.
        if (pictureState_ == PictureLoader::State::Waiting &&
            now - lastPictureCheck_ > kPictureCheckMilliseconds) {
            lastPictureCheck_ = now;
            pictureState_ = loader_.Find(picturePath_, pictureWidth_, picture_);
            SetPictureScale();
            if (pictureState_ == PictureLoader::State::Unknown) {
                // Dropped from a full queue: ask again.
                loader_.Request(picturePath_, pictureWidth_);
                pictureState_ = PictureLoader::State::Waiting;
            } else if (pictureState_ != PictureLoader::State::Waiting) {
                page_.Clear();
                UpdateLayout();
                Invalidate(true);
            }
        }
        return false;
    }
    // Playback and key repeat stop while the view is inactive or the frame is sliding.
    if (!reader_.IsBuilt() || !IsActive() || IsFrameSliding()) {
        return false;
    }
    const bool holding = RepeatHeldSentenceKey(now);
    // Tick returns true while a held key repeats or the reader is playing.
    if (!reader_.IsPlaying()) {
        return holding;
    }
    if (reader_.Advance(now)) {
        sentenceBar_.SetValue(reader_.GetCurrent(), false);
        Invalidate(true);
    } else if (!reader_.IsPlaying()) {
        Invalidate(true);
    }
    return reader_.IsPlaying();
}

void StoryView::Paint(Canvas& canvas, const Rect&) {
    const Size size = GetSize();
    const Rect all{0, 0, size.width, size.height};
    if (story_ == nullptr) {
        canvas.FillRect(all, Brush(StoryViewPage::kBackground));
        return;
    }
    if (readingMode_ == kSpeedReadingMode) {
        const Rect bar = GetSentenceBarRect();
        // The reader draws above bar.top; the bar is painted into its own canvas and presented at
        // its rectangle's top-left corner.
        reader_.Paint(canvas, all, fonts_, readingSpeed_, bar.top);
        if (reader_.IsBuilt()) {
            sentenceBar_.Paint(sentenceBar_.GetCanvas(), sentenceBar_.GetCanvas().GetRect());
            sentenceBar_.Present(canvas, Point{bar.left, bar.top});
        }
        return;
    }
    page_.Paint(canvas, Rect{0, 0, GetPageWidth(), size.height}, scrollOffset_, fonts_);
    const Rect gutter{GetPageWidth(), 0, size.width, size.height};
    // When the scroll bar is hidden or not ready, the gutter is filled with the page background.
    if (scrollBar_.IsVisible() && scrollBar_.IsReady()) {
        scrollBar_.Paint(scrollBar_.GetCanvas(), scrollBar_.GetCanvas().GetRect());
        scrollBar_.Present(canvas, Point{gutter.left, 0});
    } else {
        canvas.FillRect(gutter, Brush(StoryViewPage::kBackground));
    }
}

void StoryView::ShowWord(int index) {
    reader_.SetCurrent(index, Now());
    sentenceBar_.SetValue(reader_.GetCurrent(), false);
    Invalidate(true);
}

void StoryView::StepSentence(int direction) {
    const int count = reader_.GetWordCount();
    if (count == 0) {
        return;
    }
    int index = reader_.GetCurrent();
    if (direction > 0) {
        // Example: with words 0 to 4 and a sentence end at word 2, the walk from word 1 stops at 2
        // and word 3 is shown; in the last sentence the walk stops at the last word.
        while (index < count - 1 && !reader_.GetWord(index).sentenceEnd) {
            ++index;
        }
        ShowWord(std::min(index + 1, count - 1));
        return;
    }
    // Back to the start of this sentence, or of the one before when already at its start.
    const auto sentenceStart = [&](int word) {
        while (word > 0 && !reader_.GetWord(word - 1).sentenceEnd) {
            --word;
        }
        return word;
    };
    int start = sentenceStart(index);
    // Example: with a sentence end at word 2, going back from word 4 gives 3; from word 3, which
    // already starts a sentence, it gives 0.
    if (start == index && start > 0) {
        start = sentenceStart(start - 1);
    }
    ShowWord(start);
}

void StoryView::Step(int direction) {
    // With no stepHandler_ set, a step does nothing.
    if (stepHandler_) {
        stepHandler_(direction);
    }
}

} // namespace quillan
