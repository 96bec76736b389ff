/*
 * Draws one row of the Guide's tree for a folder or channel node and works out what that row
 * shows. GetUnreadCount feeds the count badge in Render, the text of GetCountText and the value of
 * GetIdentity, so all three agree on one rule for what is counted. Render paints in a fixed order:
 * background, bottom rule, expand box (folders only), icon through RenderIcon, badge, then the
 * name in whatever width is left. GetIdentity folds the list's style generation, the count, the
 * look flags, the selection and the expansion into one number that changes when any of them
 * changes.
 */
#include "ui/GuideRow.h"

#include "config/Locale.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelObject.h"
#include "model/RssTreeNode.h"
#include "ui/Brush.h"
#include "ui/GlyphPainter.h"
#include "ui/GuideList.h"
#include "ui/ImageCache.h"
#include "ui/Pen.h"
#include "ui/TextFormat.h"

#include <algorithm>
#include <string>

namespace quillan {

namespace {

constexpr Color kRowColor{0xFFFFFF};
constexpr Color kRuleColor{0xE4E4E4};
constexpr Color kNameColor{0x202020};
constexpr Color kOffColor{0x909090};
constexpr Color kBoxBorder{0x808080};
constexpr Color kBoxFace{0xF4F4F4};
constexpr Color kFolderFace{0x40C0F0};
constexpr Color kFolderEdge{0x2080B0};
constexpr Color kFeedFace{0x1E8CF0};
constexpr Color kUnreadFill{0x2925E3};
constexpr Color kWhite{0xFFFFFF};
constexpr int kIconSide = 16;
constexpr int kGap = 6;

// The flag bits GetIdentity takes into account; changes to any other bit of the object's flags
// leave a row's identity as it was.
constexpr uint32_t kLookFlags =
    ObjectFlags::kSwitchedOn | ObjectFlags::kNotCounted | ObjectFlags::kFetching | ObjectFlags::kQueued;

// A folder: a tab above a body.
void DrawFolderGlyph(Canvas& canvas, const Rect& rect) {
    const Pen edge(Pen::Style::Solid, 1, kFolderEdge);
    const Brush face(kFolderFace);
    // The tab covers the left half of the rect and ends one pixel below where the body starts, so
    // the two overlap. For a 16-pixel rect with top 0, the tab spans y 2 to 5 and the body spans y
    // 4 to 15.
    canvas.FillAndFrame(edge, face,
                        Rect{rect.left, rect.top + 2, rect.left + rect.GetWidth() / 2, rect.top + 5});
    canvas.FillAndFrame(edge, face, Rect{rect.left, rect.top + 4, rect.right, rect.bottom - 1});
}

// A channel without an icon from the cache: a rounded square with the feed mark's two arcs as dots.
void DrawFeedGlyph(Canvas& canvas, const Rect& rect) {
    canvas.RoundRect(Pen(Pen::Style::Solid, 1, kFeedFace), Brush(kFeedFace), rect, 4, 4);
    // For a 16-pixel rect at 0,0 this dot covers x 4 to 6, y 10 to 12; the two bars below run x 4
    // to 12 at y 4 and x 4 to 8 at y 8.
    canvas.FillRect(Rect{rect.left + 4, rect.bottom - 6, rect.left + 6, rect.bottom - 4}, Brush(kWhite));
    canvas.FillRect(Rect{rect.left + 4, rect.top + 4, rect.right - 4, rect.top + 6}, Brush(kWhite));
    canvas.FillRect(Rect{rect.left + 4, rect.top + 8, rect.right - 8, rect.top + 10}, Brush(kWhite));
}

} // namespace

bool GuideRow::IsFolder() const {
    // Any node that is not a channel is treated as a folder.
    return !node_->IsChannel();
}

std::u16string GuideRow::GetName() const {
    // Only folders pass their stored name through GetFolderDisplayName; a channel shows its name
    // as stored.
    return IsFolder() ? GetFolderDisplayName(node_->GetObject().GetName()) : node_->GetObject().GetName();
}

uint32_t GuideRow::GetUnreadCount() const {
    if (IsFolder()) {
        // A folder's total is used as stored, with no check of switched-on or counted flags.
        return node_->GetObject().GetUnreadTotal();
    }
    const RssChannelObject& channel = *node_->AsChannel();
    // A switched-off channel, or one flagged not counted, shows no badge even when it has unread
    // stories.
    const bool counted =
        channel.HasFlag(ObjectFlags::kSwitchedOn) && !channel.HasFlag(ObjectFlags::kNotCounted);
    return counted ? channel.GetUnread() : 0;
}

std::u16string GuideRow::GetCountText() const {
    const uint32_t count = GetUnreadCount();
    if (count == 0) {
        return {};
    }
    // to_string yields ASCII digits, so widening each char to char16_t is exact: 42 becomes u"42".
    const std::string digits = std::to_string(count);
    return std::u16string(digits.begin(), digits.end());
}

uint32_t GuideRow::GetIdentity() const {
    const uint32_t flags = node_->GetObject().GetFlags();
    // Each input is multiplied by an odd constant and XORed in, so a change in any of them changes
    // the result. Bumping the list's style generation changes the identity of every row at once.
    uint32_t identity = list_->GetStyleGeneration() * 0x9E3779B1u;
    identity ^= GetUnreadCount() * 0x85EBCA77u;
    // The shift by 8 keeps the look flags clear of bits 0 and 1, which hold the selection and the
    // expansion.
    identity ^= (flags & kLookFlags) << 8;
    identity ^= (flags & GuideList::kGuideSelectedFlag) != 0 ? 1u : 0u;
    identity ^= list_->IsExpanded(node_) ? 2u : 0u;
    return identity;
}

void GuideRow::RenderIcon(Canvas& canvas, const Rect& iconRect) const {
    if (IsFolder()) {
        DrawFolderGlyph(canvas, iconRect);
        return;
    }
    ImageCache* cache = list_->GetImageCache();
    SharedImage image;
    if (cache != nullptr) {
        const RssChannelObject& channel = *node_->AsChannel();
        // A channel in the weather folder always takes the shared weather image. Otherwise an id
        // of 0 takes the default image, and any other id looks up its favicon.
        if (IsInWeatherFolder(node_)) {
            image = cache->GetWeatherImage();
        } else if (channel.GetId() != 0) {
            image = cache->Lookup(ImageCache::GetFaviconKey(channel.GetId()));
        } else {
            image = cache->GetDefaultImage();
        }
    }
    // No cache, no entry, or an image not yet loaded all fall back to the drawn feed glyph.
    if (image == nullptr || !image->IsLoaded()) {
        DrawFeedGlyph(canvas, iconRect);
    } else if (image->IsIcon()) {
        canvas.DrawIcon(image->icon, iconRect);
    } else {
        const Size size = image->bitmap.GetSize();
        // The whole bitmap is stretched into the 16-pixel square, whatever its own size.
        canvas.StretchBitmap(image->bitmap, iconRect, Rect{0, 0, size.width, size.height},
                             RasterOperation::Copy);
    }
}

void GuideRow::Render(Canvas& canvas, const Rect& rect) {
    const bool selected = (node_->GetObject().GetFlags() & GuideList::kGuideSelectedFlag) != 0;
    if (selected) {
        Color light = list_->GetSelectionColor();
        // The gradient runs from the selection colour adjusted by 40 on each channel to the
        // selection colour itself.
        light.Adjust(40, 40, 40);
        canvas.GradientFill(light, list_->GetSelectionColor(), rect, true);
    } else {
        canvas.FillRect(rect, Brush(kRowColor));
    }
    canvas.FillRect(Rect{rect.left, rect.bottom - 1, rect.right, rect.bottom}, Brush(kRuleColor));

    // The expand box stands in a column of its own; channels leave it empty so that the icons of
    // a folder's entries line up under the folder's icon.
    const Rect box = GuideList::ComputeExpandBox(rect, list_->GetIndent(depth_));
    // The box's vertical middle also centres the icon.
    const int middle = box.top + box.GetHeight() / 2;
    if (IsFolder()) {
        canvas.FillAndFrame(Pen(Pen::Style::Solid, 1, kBoxBorder), Brush(kBoxFace), box);
        const Pen mark(Pen::Style::Solid, 1, kNameColor);
        canvas.DrawLine(mark, box.left + 2, middle, box.right - 2, middle);
        // The horizontal stroke is always drawn; a collapsed folder adds the vertical one, making
        // a plus.
        if (!list_->IsExpanded(node_)) {
            const int center = box.left + box.GetWidth() / 2;
            canvas.DrawLine(mark, center, box.top + 2, center, box.bottom - 2);
        }
    }
    // The icon starts 4 pixels right of the box and is 16 pixels square around the middle: with a
    // middle of 10 it spans y 2 to 18.
    const Rect iconRect{box.right + 4, middle - kIconSide / 2, box.right + 4 + kIconSide,
                        middle + kIconSide / 2};
    RenderIcon(canvas, iconRect);

    int nameRight = rect.right - kGap;
    const uint32_t unread = GetUnreadCount();
    if (unread != 0) {
        const Font& countFont = list_->GetCountFont();
        // This centres the badge vertically: a row 20 high with a count font 12 high puts its top
        // at rect.top + (20 - 12 - 4) / 2 = rect.top + 2.
        const int badgeTop = rect.top + (rect.GetHeight() - countFont.GetHeight() - 4) / 2;
        // The scroll bar may stand over the right edge.
        const Rect badge = GlyphPainter::DrawCountBadge(canvas, countFont, int(unread), rect.right - 16,
                                                        badgeTop, kUnreadFill, kWhite);
        // The name stops one gap short of the left edge returned for the drawn badge.
        nameRight = badge.left - kGap;
    }

    const Rect nameRect{iconRect.right + kGap, rect.top, nameRight, rect.bottom};
    // A row too narrow for any name width stops after its icon and badge.
    if (nameRect.IsEmpty()) {
        return;
    }
    const Font& font = IsFolder() ? list_->GetFolderFont() : list_->GetChannelFont();
    const bool switchedOff = !IsFolder() && !node_->GetObject().HasFlag(ObjectFlags::kSwitchedOn);
    // Selection overrides the grey of a switched-off channel.
    const Color color = selected ? kWhite : switchedOff ? kOffColor : kNameColor;
    std::u16string shown = GetName();
    // The copy is shortened to fit the name rect in the chosen font before it is drawn.
    canvas.EllipsizeText(shown, nameRect, font);
    canvas.SetTransparentText(true);
    canvas.DrawTextColored(font, color, Color(), nameRect, shown,
                           text_format::kVerticalCenter | text_format::kSingleLine | text_format::kNoPrefix);
}

} // namespace quillan
