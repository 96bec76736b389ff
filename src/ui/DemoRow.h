#pragma once

#include "ui/ListItem.h"

namespace quillan {

class DemoList;

// One row of the widget demonstration list: a coloured dot, a headline and a detail line.
class DemoRow : public ListItem {
public:
    DemoRow(const DemoList& list, int index) : list_(list), index_(index) {}

    // ListItem:
    void Render(Canvas& canvas, const Rect& rect) override;
    // Changes with the selection mark and with every restyle of the list.
    uint32_t GetIdentity() const override;

private:
    const DemoList& list_;
    int index_;
};

} // namespace quillan
