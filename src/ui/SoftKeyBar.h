#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

class QMenu;
class QPushButton;

namespace quillan {

// The bar along the bottom of the main window: the left soft key, which sends its command, and the
// "Menu" button, which opens the main menu. F1 presses the left soft key and F2 opens the menu.
class SoftKeyBar : public QWidget {
public:
    using CommandHandler = std::function<void(uint32_t command)>;

    explicit SoftKeyBar(QWidget* parent = nullptr);

    // Receives the left soft key's command when it is pressed.
    void SetCommandHandler(CommandHandler handler) { onCommand_ = std::move(handler); }
    // The popup the second button opens; not owned.
    void SetMenu(QMenu* menu) { menu_ = menu; }

    // The command of the first button, the left soft key.
    uint32_t GetFirstButtonCommand() const;

    // Gives the button with that command the text, only when its text differs; true when it
    // changed. A command no button has changes nothing.
    bool SetButtonText(uint32_t command, const QString& text);
    // The second button's text.
    void SetMenuButtonText(const QString& text);
    // Enables or disables the button with that command; false when no button has it.
    bool EnableButton(uint32_t command, bool enabled);
    void EnableMenuButton(bool enabled);

    // As a click on the left soft key: sends its command when it is enabled.
    void PressLeftSoftKey();
    // Opens the menu just above the second button when the button is enabled; the menu stays open
    // without blocking.
    void OpenMenu();

    QPushButton& GetLeftButton() const { return *leftButton_; }
    QPushButton& GetMenuButton() const { return *menuButton_; }

private:
    QPushButton* leftButton_ = nullptr; // child widget
    QPushButton* menuButton_ = nullptr; // child widget
    QPointer<QMenu> menu_;
    CommandHandler onCommand_;
};

} // namespace quillan
