#pragma once

#include "shell/MenuResource.h"
#include "shell/MenuRules.h"

#include <QMenu>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;

namespace quillan {

// The "Menu" popup of the soft-key bar, built from the menu resource with locale texts. It carries
// the current view's own items and, each time one of its popups opens, enables and checks the
// popup's items by the menu rules.
class MainMenu {
public:
    using CommandHandler = std::function<void(uint32_t command)>;
    using StateSource = std::function<MenuState()>;
    using TextSource = std::function<std::u16string(const MenuText& text)>;

    // `onCommand` receives the command of every item chosen; `state` is asked for the program's
    // state when a popup opens; `texts` gives the titles (the locale's by default).
    MainMenu(CommandHandler onCommand, StateSource state, TextSource texts = GetMenuText);
    ~MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    QMenu& GetMenu() const { return *menu_; }

    // Takes out the items of the view shown so far and puts in those of `view` (0 to 4,
    // kMenuViewSearch). While a view's items stand at the placeholder, the placeholder is out of
    // the menu; it comes back at its place when a view without such items follows.
    void ShowViewItems(int view);
    int GetView() const { return view_; }

    // The first item of the command in the menu or its sub-popups, or null.
    QAction* FindAction(uint32_t command) const;

    // Enables, checks and retitles the items of one popup by the rules, as when it opens.
    void UpdateItems(QMenu& popup);

private:
    // Makes the entries' actions in `menu`, before `before` (at the end when null). Radio items
    // that follow each other form one group. The actions made are added to `made` when given.
    void InsertEntries(QMenu& menu, std::span<const MenuEntry> entries, QAction* before,
                       std::vector<QAction*>* made);
    QAction* MakeAction(QMenu& menu, const MenuEntry& entry);
    QMenu* MakePopup(QMenu& parent, const MenuEntry& entry);
    void RemoveViewItems();

    CommandHandler onCommand_;
    StateSource state_;
    TextSource texts_;
    std::unique_ptr<QMenu> menu_;
    QAction* dummy_ = nullptr;        // the placeholder; owned by menu_
    QAction* afterDummy_ = nullptr;   // the item after the placeholder, or null when it is last
    QMenu* viewPopup_ = nullptr;      // the "View" sub-popup; owned by menu_
    std::vector<QAction*> viewItems_; // the current view's items, top-level ones only
    int view_ = -1;
};

} // namespace quillan
