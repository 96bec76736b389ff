#pragma once

#include "ui/ListItem.h"

#include <cstdint>
#include <string>

namespace quillan {

class HeadlineList;
class RssNewsObject;

// One row of the Headline view: an age group's band with its label and unread count, or a story
// with its title (bold while unread), its time or date, its rank mark, the icons of its downloaded
// audio and picture and, in the "Details" form, the beginning of its text. Weather stories draw
// as forecast rows.
class HeadlineRowItem : public ListItem {
public:
    HeadlineRowItem(const HeadlineList& list, int index) : list_(list), index_(index) {}

    // The group row's text: the label of its code and " (%d)" with its unread count.
    std::u16string GetGroupText() const;
    // What a story row shows at the right: the clock time this week, else the date.
    std::u16string GetTimeText() const;
    // The second line of the "Details" form: the story's text from its beginning, on one line.
    std::u16string GetSummaryText() const;

    // ListItem:
    void Render(Canvas& canvas, const Rect& rect) override;
    // Changes with the selection, the read state, the group's count and expansion, the list's
    // style (details form, text size) and each step of the details animation.
    uint32_t GetIdentity() const override;

    static constexpr int kMargin = 6;
    // Side of the audio and picture icons.
    static constexpr int kIconSize = 11;

private:
    void RenderGroup(Canvas& canvas, const Rect& rect, bool selected);
    void RenderStory(Canvas& canvas, const Rect& rect, const RssNewsObject& story, bool selected);
    void RenderForecast(Canvas& canvas, const Rect& rect, const RssNewsObject& story, bool selected);
    // Draws the rank mark at the left of the row; returns where the title may begin.
    int DrawRankMark(Canvas& canvas, const Rect& line, const RssNewsObject& story);
    // Draws the icons of the story's downloaded audio and picture leftwards from `right`; returns
    // the left end of what it drew.
    int DrawMediaIcons(Canvas& canvas, const Rect& line, int right, const RssNewsObject& story,
                       bool selected);

    const HeadlineList& list_;
    int index_;
};

} // namespace quillan
