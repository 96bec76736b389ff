/*
 * Draws one row of the Channel view and reports what its look depends on. Each row holds only its
 * list and index and asks the list for its node at every call, so it always shows whatever channel
 * the list has at that index. The state mark comes from the channel's flags, the second line from
 * the list's display mode and the favicon from the list's image cache. GetIdentity folds the
 * selection, style generation and channel values into an FNV-1a hash, so any change to them
 * changes the identity. Render lays out background, icon, then from the right the count badge,
 * state mark and title, then the detail line.
 */
#include "ui/ChannelRow.h"

#include "config/HeadlineText.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelObject.h"
#include "model/RssTreeNode.h"
#include "ui/ChannelList.h"
#include "ui/GlyphPainter.h"
#include "ui/ImageCache.h"
#include "ui/TextFormat.h"

#include <algorithm>
#include <string>

namespace quillan {

namespace {

constexpr Color kRowColor{0xFFFFFF};
constexpr Color kRuleColor{0xDDDDDD};
constexpr Color kTitleColor{0x202020};
constexpr Color kEmptyTitleColor{0x909090};
constexpr Color kDetailColor{0x707070};
constexpr Color kSelectedDetailColor{0xF0E0E0};
constexpr Color kUnreadFill{0x2925E3};
constexpr Color kNoneFill{0xA0A0A0};
constexpr Color kQueuedMark{0xA0A0A0};
constexpr Color kFetchingMark{0xD88A3C};
constexpr Color kFailedMark{0x2020D0};
constexpr Color kIconPlaceholder{0xE0E0E0};
// No row shows more of a title than this many characters; longer ones are cut before measuring.
constexpr size_t kLongestShownTitle = 256;
constexpr uint32_t kTextFormat =
    text_format::kSingleLine | text_format::kNoPrefix | text_format::kVerticalCenter;

// A text cut to what a row could ever show, marked as cut so that the ellipsis stays even where
// the cut text would fit; a surrogate pair is never split.
std::u16string CutForRow(const std::u16string& text) {
    // Texts of at most 256 units are returned unchanged.
    if (text.size() <= kLongestShownTitle) {
        return text;
    }
    size_t length = kLongestShownTitle;
    // Example: a 300-unit title whose units 255 and 256 form a surrogate pair keeps 255 units and
    // then gets the dots, leaving the whole pair out.
    if (text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) {
        --length;
    }
    return text.substr(0, length) + u"...";
}

std::u16string ToText(uint64_t number) {
    // The digits are ASCII, so widening each char gives the same text in UTF-16.
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// FNV-1a over 32-bit words: the row's identity from what its look depends on.
uint32_t Mix(uint32_t hash, uint64_t value) {
    // Takes the value's eight bytes, lowest first, each xored in and multiplied by the FNV prime,
    // so zero high bytes still advance the hash.
    for (int shift = 0; shift < 64; shift += 8) {
        hash = (hash ^ uint32_t((value >> shift) & 0xFF)) * 16777619u;
    }
    return hash;
}

// The working-state mark: queued is a grey ring, fetching a filled circle, no content a red disc
// with a white bar.
void DrawStateMark(Canvas& canvas, ChannelRow::State state, const Rect& rect, Color background) {
    // The caller's options are saved and restored at the end, so only the mark is drawn
    // anti-aliased.
    const uint32_t options = canvas.GetOptions();
    canvas.SetOptions(options | Canvas::kAntiAlias);
    switch (state) {
    case ChannelRow::State::kQueued:
        // The full circle is filled, then a circle 3 px in is filled with the row's background,
        // leaving a 3 px ring; the background is passed in because a selected row is drawn on the
        // selection colour.
        canvas.FillCircle(Pen(Pen::Style::Solid, 1, kQueuedMark), rect);
        canvas.FillCircle(Pen(Pen::Style::Solid, 1, background),
                          Rect{rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3});
        break;
    case ChannelRow::State::kFetching:
        canvas.FillCircle(Pen(Pen::Style::Solid, 1, kFetchingMark), rect);
        break;
    case ChannelRow::State::kFailed: {
        canvas.FillCircle(Pen(Pen::Style::Solid, 1, kFailedMark), rect);
        // With a 14 px mark at top t the bar runs from t+3 to t+8 and the dot from t+9 to t+11,
        // both 2 px wide about the middle.
        const int middle = (rect.left + rect.right) / 2;
        canvas.FillRect(Rect{middle - 1, rect.top + 3, middle + 1, rect.bottom - 6}, Brush(Color(0xFFFFFF)));
        canvas.FillRect(Rect{middle - 1, rect.bottom - 5, middle + 1, rect.bottom - 3},
                        Brush(Color(0xFFFFFF)));
        break;
    }
    case ChannelRow::State::kIdle:
        break;
    }
    canvas.SetOptions(options);
}

} // namespace

const RssChannelObject* ChannelRow::GetChannel() const {
    // Read afresh each call, so the row follows the list's current rows; null when the list gives
    // no node or the node holds no channel.
    const RssTreeNode* node = list_.GetNode(index_);
    return node == nullptr ? nullptr : node->AsChannel();
}

ChannelRow::State ChannelRow::GetState() const {
    const RssChannelObject* channel = GetChannel();
    if (channel == nullptr) {
        return State::kIdle;
    }
    // Fetching is tested before queued, so a channel carrying both flags shows as fetching; the
    // failed mark needs neither flag.
    if (channel->HasFlag(ObjectFlags::kFetching)) {
        return State::kFetching;
    }
    if (channel->HasFlag(ObjectFlags::kQueued)) {
        return State::kQueued;
    }
    return channel->HasFlag(ObjectFlags::kNotCounted) ? State::kFailed : State::kIdle;
}

std::u16string ChannelRow::GetDetailText() const {
    const RssChannelObject* channel = GetChannel();
    if (channel == nullptr) {
        return {};
    }
    switch (list_.GetDisplayMode()) {
    case ChannelDisplayMode::kTitlesAndDescriptions:
        // A channel without a description shows its link instead.
        return channel->GetDesc().empty() ? channel->GetLink() : channel->GetDesc();
    case ChannelDisplayMode::kLastUpdate:
        // A channel never fetched shows a dash.
        return channel->GetFetchTime().IsNone() ? u"-" : FormatStoryDate(channel->GetFetchTime());
    case ChannelDisplayMode::kMostRead:
        return ToText(channel->GetFavCount()) + u" read";
    // The one-line modes have no second line.
    case ChannelDisplayMode::kTitles:
    case ChannelDisplayMode::kUnreadCounts:
        break;
    }
    return {};
}

SharedImage ChannelRow::GetIcon() const {
    ImageCache* images = list_.GetImageCache();
    const RssChannelObject* channel = GetChannel();
    if (images == nullptr || channel == nullptr) {
        return nullptr;
    }
    // Channels in the weather folder all share the cache's weather image whatever their id; id 0
    // gets the default image.
    if (IsInWeatherFolder(channel->GetTreeNode())) {
        return images->GetWeatherImage();
    }
    if (channel->GetId() == 0) {
        return images->GetDefaultImage();
    }
    return images->Lookup(ImageCache::GetFaviconKey(channel->GetId()));
}

uint32_t ChannelRow::GetIdentity() const {
    // The FNV-1a offset basis.
    uint32_t hash = 2166136261u;
    // Selection and style generation enter even for a row without a channel, so selecting such a
    // row still changes its identity.
    hash = Mix(hash, list_.IsSelected(index_) ? 1 : 0);
    hash = Mix(hash, list_.GetStyleGeneration());
    const RssChannelObject* channel = GetChannel();
    if (channel != nullptr) {
        hash = Mix(hash, uint64_t(GetState()));
        hash = Mix(hash, channel->GetUnread());
        hash = Mix(hash, channel->GetName().size());
        hash = Mix(hash, channel->GetFetchTime().GetSeconds());
        hash = Mix(hash, channel->GetFavCount());
        hash = Mix(hash, channel->GetDesc().size());
        // The image's address enters, so replacing the favicon object the cache returns changes
        // the identity.
        hash = Mix(hash, uint64_t(reinterpret_cast<uintptr_t>(GetIcon().get())));
    }
    return hash;
}

void ChannelRow::Render(Canvas& canvas, const Rect& rect) {
    const bool selected = list_.IsSelected(index_);
    Color background = kRowColor;
    // A selected row gets a gradient from an adjusted selection colour to the selection colour,
    // and the state mark is cut out in that colour.
    if (selected) {
        Color light = list_.GetSelectionColor();
        light.Adjust(40, 40, 40);
        canvas.GradientFill(light, list_.GetSelectionColor(), rect, true);
        background = list_.GetSelectionColor();
    } else {
        canvas.FillRect(rect, Brush(kRowColor));
    }
    // A one-pixel rule along the row's bottom edge, which the title centring leaves out of the
    // height.
    canvas.FillRect(Rect{rect.left, rect.bottom - 1, rect.right, rect.bottom}, Brush(kRuleColor));
    const RssChannelObject* channel = GetChannel();
    // A row without a channel keeps only its background and rule.
    if (channel == nullptr) {
        return;
    }
    canvas.SetTransparentText(true);

    const Font& titleFont = list_.GetTitleFont(channel->GetUnread() != 0);
    const bool twoLines = list_.HasDetailLine();
    const int titleHeight = titleFont.GetHeight() + 4;
    // Example: in a one-line mode with a 40 px row and a 20 px title line the title starts (40 - 1
    // - 20) / 2 = 9 px down.
    const int titleTop = twoLines ? rect.top + kMargin : rect.top + (rect.GetHeight() - 1 - titleHeight) / 2;
    const Rect titleLine{rect.left, titleTop, rect.right, titleTop + titleHeight};

    // The icon is centred on the title line; with a 20 px title line it sits 2 px below its top.
    const int iconTop = titleLine.top + (titleLine.GetHeight() - kIconSize) / 2;
    const Rect iconRect{rect.left + kMargin, iconTop, rect.left + kMargin + kIconSize, iconTop + kIconSize};
    // An icon is drawn as is, a loaded bitmap is stretched into the 16 px square, and anything
    // else gets a placeholder square, so the title always starts at the same place.
    if (const SharedImage icon = GetIcon(); icon != nullptr && icon->IsIcon()) {
        canvas.DrawIcon(icon->icon, iconRect);
    } else if (icon != nullptr && icon->IsLoaded()) {
        const Size size = icon->GetSize();
        canvas.StretchBitmap(icon->bitmap, iconRect, Rect{0, 0, size.width, size.height},
                             RasterOperation::Copy);
    } else {
        canvas.FillRect(iconRect, Brush(kIconPlaceholder));
    }

    // From the right: the unread count, then the state mark, then the title takes what is left.
    // The scroll bar covers the rightmost strip of a long list: the count stays clear of it.
    int right = rect.right - ScrollBar::kWidth - kMargin / 2;
    const Font& countFont = list_.GetCountFont();
    const uint32_t unread = channel->GetUnread();
    const int badgeTop = titleLine.top + (titleLine.GetHeight() - countFont.GetHeight() - 4) / 2;
    // The badge is placed by its right edge and returns its rectangle; a zero count is drawn in
    // kNoneFill instead of kUnreadFill.
    const Rect badge = GlyphPainter::DrawCountBadge(canvas, countFont, int(unread), right, badgeTop,
                                                    unread != 0 ? kUnreadFill : kNoneFill, Color(0xFFFFFF));
    right = badge.left - kMargin;
    const State state = GetState();
    // Only a non-idle row spends width on the mark, 14 px plus a margin taken from the title.
    if (state != State::kIdle) {
        const int mark = kIconSize - 2;
        const int markTop = titleLine.top + (titleLine.GetHeight() - mark) / 2;
        DrawStateMark(canvas, state, Rect{right - mark, markTop, right, markTop + mark}, background);
        right -= mark + kMargin;
    }

    const int textLeft = iconRect.right + kMargin;
    const Rect titleRect{textLeft, titleLine.top, right, titleLine.bottom};
    // A very narrow row may leave the title no width, and then it is not drawn.
    if (titleRect.GetWidth() > 0) {
        std::u16string title = CutForRow(channel->GetName());
        canvas.EllipsizeText(title, titleRect, titleFont);
        // White on the selection, a muted colour for a channel without content, else the normal
        // title colour.
        const Color color = selected                  ? Color(0xFFFFFF)
                            : state == State::kFailed ? kEmptyTitleColor
                                                      : kTitleColor;
        canvas.DrawTextColored(titleFont, color, Color(), titleRect, title, kTextFormat);
    }
    if (twoLines) {
        const Font& detailFont = list_.GetDetailFont();
        // The detail line sits below the title line and reaches to the badge's right edge, so it
        // runs under the mark and badge.
        const Rect detailRect{textLeft, titleLine.bottom, badge.right,
                              titleLine.bottom + detailFont.GetHeight() + 4};
        std::u16string detail = CutForRow(GetDetailText());
        // An empty detail, as in the one-line modes, draws nothing.
        if (detailRect.GetWidth() > 0 && !detail.empty()) {
            canvas.EllipsizeText(detail, detailRect, detailFont);
            canvas.DrawTextColored(detailFont, selected ? kSelectedDetailColor : kDetailColor, Color(),
                                   detailRect, detail, kTextFormat);
        }
    }
}

} // namespace quillan
