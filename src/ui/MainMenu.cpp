/*
 * Builds the soft-key bar's "Menu" popup from the menu resource and keeps it in step with the
 * program. The constructor turns the resource entries into actions, recursing into sub-popups, and
 * records the placeholder action and the "View" sub-popup. ShowViewItems then swaps a view's own
 * items in at the placeholder, at the top of the menu and at the top of the View popup, tracking
 * them in viewItems_ so the next call can delete them. Each popup asks state_ for the program
 * state as it opens and has UpdateItems enable, check and retitle its items, while chosen items
 * send their command to onCommand_.
 */
#include "ui/MainMenu.h"

#include <QAction>
#include <QActionGroup>

namespace quillan {
namespace {

QString ToQString(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// The command an action sends, or 0 for separators and sub-popups.
uint32_t CommandOf(const QAction& action) {
    // QVariant::toUInt gives 0 for unset data, and neither separators nor popup actions are ever
    // given data.
    return action.data().toUInt();
}

} // namespace

MainMenu::MainMenu(CommandHandler onCommand, StateSource state, TextSource texts)
    : onCommand_(std::move(onCommand)), state_(std::move(state)), texts_(std::move(texts)),
      menu_(std::make_unique<QMenu>()) {
    menu_->setTitle(ToQString(texts_(LabelText(kLabelMenu))));
    QMenu& root = *menu_;
    QObject::connect(&root, &QMenu::aboutToShow, &root, [this, &root] { UpdateItems(root); });
    const std::span<const MenuEntry> entries = GetMainMenuEntries();
    InsertEntries(root, entries, nullptr, nullptr);
    // InsertEntries makes exactly one top-level action per entry, in order, so action i matches
    // entries[i]; the loop relies on that.
    const QList<QAction*> actions = root.actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        if (entries[static_cast<size_t>(i)].kind == MenuEntryKind::kPopup &&
            entries[static_cast<size_t>(i)].text == LabelText(kLabelView)) {
            viewPopup_ = actions[i]->menu();
        }
        if (CommandOf(*actions[i]) == kCommandDummy) {
            dummy_ = actions[i];
            // Kept so RemoveViewItems can put the placeholder back at the same spot after it is
            // taken out; null puts it back at the end.
            afterDummy_ = i + 1 < actions.size() ? actions[i + 1] : nullptr;
        }
    }
}

MainMenu::~MainMenu() = default;

void MainMenu::ShowViewItems(int view) {
    // Removal comes first because it puts the placeholder back, giving the new view's atDummy
    // items an anchor to go in front of.
    RemoveViewItems();
    view_ = view;
    const ViewMenuItems items = GetViewMenuItems(view);
    if (!items.atDummy.empty() && dummy_ != nullptr) {
        InsertEntries(*menu_, items.atDummy, dummy_, &viewItems_);
        menu_->removeAction(dummy_);
    }
    if (!items.atMenuTop.empty()) {
        const QList<QAction*> actions = menu_->actions();
        // Inserting each entry before the current first action puts the whole block at the top in
        // entry order: entries A, B before first item X give A, B, X.
        InsertEntries(*menu_, items.atMenuTop, actions.isEmpty() ? nullptr : actions.front(), &viewItems_);
    }
    if (!items.atViewTop.empty() && viewPopup_ != nullptr) {
        const QList<QAction*> actions = viewPopup_->actions();
        // These sit in the View sub-popup but go into the same viewItems_ list, so RemoveViewItems
        // deletes them too.
        InsertEntries(*viewPopup_, items.atViewTop, actions.isEmpty() ? nullptr : actions.front(),
                      &viewItems_);
    }
}

QAction* MainMenu::FindAction(uint32_t command) const {
    // Used as a stack, so the search is depth-first: the first sub-popup and everything below it
    // are searched before the second.
    std::vector<const QMenu*> pending{menu_.get()};
    while (!pending.empty()) {
        const QMenu* menu = pending.back();
        pending.pop_back();
        const QList<QAction*> actions = menu->actions();
        for (QAction* action : actions) {
            // A command of 0 matches the first separator or sub-popup action met, as CommandOf
            // reads those as 0.
            if (CommandOf(*action) == command) {
                return action;
            }
        }
        // Sub-popups are searched after the items of this popup, first one first.
        for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
            if (const QMenu* popup = (*it)->menu()) {
                pending.push_back(popup);
            }
        }
    }
    return nullptr;
}

void MainMenu::UpdateItems(QMenu& popup) {
    // State is fetched once per opening and applied only to this popup's own items; sub-popups
    // refresh when they open.
    const MenuState state = state_();
    for (QAction* action : popup.actions()) {
        const uint32_t command = CommandOf(*action);
        if (command == 0) {
            continue;
        }
        const MenuItemState item = GetMenuItemState(command, state);
        action->setEnabled(item.enabled);
        if (action->isCheckable()) {
            action->setChecked(item.checked);
        }
        if (item.text) {
            // Titles change only when the rules supply text; otherwise the resource title stays.
            action->setText(ToQString(texts_(*item.text)));
        }
    }
}

void MainMenu::InsertEntries(QMenu& menu, std::span<const MenuEntry> entries, QAction* before,
                             std::vector<QAction*>* made) {
    // A group spans one run of consecutive radio commands, and any other entry, separators
    // included, ends it: radio, radio, separator, radio gives two groups, of two and one.
    QActionGroup* group = nullptr;
    for (const MenuEntry& entry : entries) {
        QAction* action = nullptr;
        if (entry.kind == MenuEntryKind::kPopup) {
            action = MakePopup(menu, entry)->menuAction();
        } else {
            action = MakeAction(menu, entry);
        }
        const bool radio =
            entry.kind == MenuEntryKind::kCommand && GetMenuItemMark(entry.command) == MenuMark::kRadio;
        if (!radio) {
            group = nullptr;
        } else {
            if (group == nullptr) {
                // The group goes with its first item.
                group = new QActionGroup(action);
                // ExclusiveOptional allows at most one checked item but lets it be unchecked, so a
                // group can show none.
                group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            }
            group->addAction(action);
        }
        menu.insertAction(before, action);
        if (made != nullptr) {
            made->push_back(action);
        }
    }
}

QAction* MainMenu::MakeAction(QMenu& menu, const MenuEntry& entry) {
    auto* action = new QAction(&menu);
    if (entry.kind == MenuEntryKind::kSeparator) {
        action->setSeparator(true);
        // Separators get no data, so UpdateItems and FindAction pass them by.
        return action;
    }
    action->setText(ToQString(texts_(entry.text)));
    action->setData(QVariant::fromValue(entry.command));
    action->setCheckable(GetMenuItemMark(entry.command) != MenuMark::kNone);
    const uint32_t command = entry.command;
    // With the action as context the connection ends when the action is deleted; command is copied
    // so the lambda does not refer to entry.
    QObject::connect(action, &QAction::triggered, action, [this, command] {
        if (onCommand_) {
            onCommand_(command);
        }
    });
    return action;
}

QMenu* MainMenu::MakePopup(QMenu& parent, const MenuEntry& entry) {
    auto* popup = new QMenu(ToQString(texts_(entry.text)), &parent);
    QObject::connect(popup, &QMenu::aboutToShow, popup, [this, popup] { UpdateItems(*popup); });
    // Recurses through InsertEntries for nested popups; these actions are not added to viewItems_.
    InsertEntries(*popup, entry.entries, nullptr, nullptr);
    return popup;
}

void MainMenu::RemoveViewItems() {
    // The placeholder returns only when view items are in and it is out of the menu, so a call
    // with nothing shown leaves it alone.
    if (!viewItems_.empty() && dummy_ != nullptr && !menu_->actions().contains(dummy_)) {
        menu_->insertAction(afterDummy_, dummy_);
    }
    for (QAction* action : viewItems_) {
        // A sub-popup's action belongs to the sub-popup, which goes with it.
        if (QMenu* popup = action->menu()) {
            delete popup;
        } else {
            delete action;
        }
    }
    viewItems_.clear();
}

} // namespace quillan
