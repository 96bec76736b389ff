#pragma once

#include <cstdint>

namespace quillan {

// What the main frame tells the main window: the relabelling of the left soft key, the change of
// view that swaps the menus, and the commands of the header buttons.
class MainFrameListener {
public:
    virtual ~MainFrameListener() = default;

    // Message 6024: with `second` 0 the left soft key is disabled; otherwise the window takes its
    // text and command from the frame's GetSoftKeyLabel and GetSoftKeyCommand and enables it.
    virtual void OnSoftKeyChange(uint32_t first, uint32_t second) = 0;
    // Message 6025: the new and the old view index; MainFrame::kSearchMode stands for the search
    // state on either side.
    virtual void OnViewChange(int newIndex, int oldIndex) = 0;
    // A command id posted by a header button, as the menu would post it.
    virtual void OnCommand(uint32_t command) = 0;
};

} // namespace quillan
