#pragma once

#include "ui/DemoRow.h"
#include "ui/Font.h"
#include "ui/ListWidget.h"

#include <cstdint>
#include <vector>

namespace quillan {

// A list of numbered demonstration rows: shows the list widget working without any model behind it.
class DemoList : public ListWidget {
public:
    explicit DemoList(int rowCount);

    // Makes every row render anew on its next paint (a change of style); repaints when asked.
    void RestyleRows(bool redraw);
    uint32_t GetStyleGeneration() const { return styleGeneration_; }
    // Numbers the rows from the last to the first.
    void SetDescending(bool descending);
    bool IsDescending() const { return descending_; }
    const Font& GetTitleFont() const { return titleFont_; }
    const Font& GetDetailFont() const { return detailFont_; }
    bool IsSelected(int index) const { return (GetItemFlags(index) & kSelectedFlag) != 0; }

    // Widget:
    bool OnCreate(HostWindow* window) override;

    // ListWidget:
    Size GetRowSize() const override;
    int GetItemCount() const override { return int(rows_.size()); }
    ListItem* GetItem(int index) override;
    uint32_t GetItemFlags(int index) const override;
    void SetItemFlags(int index, uint32_t flags) override;

private:
    std::vector<DemoRow> rows_;
    std::vector<uint32_t> flags_;
    Font titleFont_;
    Font detailFont_;
    uint32_t styleGeneration_ = 0;
    bool descending_ = false;
};

} // namespace quillan
