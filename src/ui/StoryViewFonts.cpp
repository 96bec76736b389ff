/*
 * Creates the Story view's five fonts for one text size and answers the font, and the line height,
 * for each kind of text. Create must succeed before Get or GetLineHeight is useful; only the title
 * and body fonts get advance tables, because only they wrap.
 */
#include "ui/StoryViewFonts.h"

#include "ui/Canvas.h"
#include "ui/SystemFonts.h"

#include <QFontMetrics>

namespace quillan {

bool StoryViewFonts::Create(const Canvas& canvas, int textSize) {
    // Any size outside 0 to 2 uses index 1: a size of 5 gives the 10-point title and body and the
    // 8-point small font.
    const size_t size = textSize >= 0 && textSize <= 2 ? size_t(textSize) : 1;
    const char* face = SystemFonts::kFaceName;
    // The first font that fails ends creation, and the advance tables are then left unset.
    if (!title_.Create(canvas, face, kTitlePoints[size], Font::kBold, false) ||
        !body_.Create(canvas, face, kTitlePoints[size], Font::kNormal, false) ||
        !small_.Create(canvas, face, kSmallPoints[size], Font::kNormal, false) ||
        !medium_.Create(canvas, face, kMediumPoints, Font::kBold, false) ||
        !large_.Create(canvas, face, kLargePoints, Font::kBold, false)) {
        return false;
    }
    titleWidths_.SetFont(title_);
    bodyWidths_.SetFont(body_);
    return true;
}

const Font& StoryViewFonts::Get(Kind kind) const {
    switch (kind) {
    case Kind::Title:
        return title_;
    case Kind::Small:
        return small_;
    case Kind::Medium:
        return medium_;
    case Kind::Large:
        return large_;
    default:
        return body_;
    }
}

int StoryViewFonts::GetLineHeight(Kind kind) const {
    // One pixel is added to the font's own height as spacing between lines.
    return QFontMetrics(Get(kind).GetHandle()).height() + 1;
}

} // namespace quillan
