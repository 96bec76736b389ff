#pragma once

#include "config/Locale.h"
#include "shell/MenuCommands.h"

#include <cstdint>
#include <span>
#include <string>

// The main menu as data: the "Menu" popup with its sub-popups, and the items each view adds to it.
namespace quillan {

// Where an entry's text comes from: a locale text number of category menu items or labels.
struct MenuText {
    unsigned number = 0;
    unsigned category = 0;

    bool operator==(const MenuText&) const = default;
};

enum class MenuEntryKind { kCommand, kSeparator, kPopup };

// One entry of a menu: a command item, a separator, or a sub-popup with its own entries.
struct MenuEntry {
    MenuEntryKind kind = MenuEntryKind::kSeparator;
    uint32_t command = 0;               // command items only
    MenuText text;                      // command items and sub-popups
    std::span<const MenuEntry> entries; // sub-popups only
};

// The text of a command item: its menu-item text by command number.
constexpr MenuText CommandText(uint32_t command) {
    return {command, kLocaleMenuItems};
}
// The text of a sub-popup title or a retitled item: a label.
constexpr MenuText LabelText(unsigned label) {
    return {label, kLocaleLabels};
}

// The "Menu" popup of the menu bar, top to bottom; it holds the placeholder kCommandDummy.
std::span<const MenuEntry> GetMainMenuEntries();

// The items one view adds to the menu: at the placeholder's place (which they take while they are
// there), at the very top of the "Menu" popup, and at the top of its "View" sub-popup.
struct ViewMenuItems {
    std::span<const MenuEntry> atDummy;
    std::span<const MenuEntry> atMenuTop;
    std::span<const MenuEntry> atViewTop;
};

// The items of a view (0 to 4, kMenuViewSearch); none for any other number.
ViewMenuItems GetViewMenuItems(int view);

// The locale text of an entry (normal state), empty when there is none.
std::u16string GetMenuText(const MenuText& text);

} // namespace quillan
