/*
 * A bottom bar with two push buttons and window-wide F1 and F2 shortcuts that lead to the same two
 * actions, PressLeftSoftKey and OpenMenu. Only the left button carries a command, so the
 * command-based setters act only for kCommandLeftSoftKey and return false for any other command.
 */
#include "ui/SoftKeyBar.h"

#include "shell/MenuCommands.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

namespace quillan {

SoftKeyBar::SoftKeyBar(QWidget* parent)
    : QWidget(parent), leftButton_(new QPushButton(this)), menuButton_(new QPushButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(leftButton_);
    layout->addWidget(menuButton_);
    // With no focus policy, clicking a button leaves keyboard focus on the window's content.
    leftButton_->setFocusPolicy(Qt::NoFocus);
    menuButton_->setFocusPolicy(Qt::NoFocus);
    connect(leftButton_, &QPushButton::clicked, this, [this] { PressLeftSoftKey(); });
    connect(menuButton_, &QPushButton::clicked, this, [this] { OpenMenu(); });
    // The handheld's two soft keys, wherever the focus is in the window.
    auto* leftKey = new QShortcut(QKeySequence(Qt::Key_F1), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(leftKey, &QShortcut::activated, this, [this] { PressLeftSoftKey(); });
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F2), this, nullptr, nullptr, Qt::WindowShortcut);
    connect(menuKey, &QShortcut::activated, this, [this] { OpenMenu(); });
}

uint32_t SoftKeyBar::GetFirstButtonCommand() const {
    return kCommandLeftSoftKey;
}

bool SoftKeyBar::SetButtonText(uint32_t command, const QString& text) {
    if (command != kCommandLeftSoftKey || leftButton_->text() == text) {
        return false;
    }
    leftButton_->setText(text);
    return true;
}

void SoftKeyBar::SetMenuButtonText(const QString& text) {
    menuButton_->setText(text);
}

bool SoftKeyBar::EnableButton(uint32_t command, bool enabled) {
    if (command != kCommandLeftSoftKey) {
        return false;
    }
    leftButton_->setEnabled(enabled);
    return true;
}

void SoftKeyBar::EnableMenuButton(bool enabled) {
    menuButton_->setEnabled(enabled);
}

void SoftKeyBar::PressLeftSoftKey() {
    // The enabled check also covers F1, which does not pass through the button; if no handler is
    // set, the press is dropped.
    if (leftButton_->isEnabled() && onCommand_) {
        onCommand_(kCommandLeftSoftKey);
    }
}

void SoftKeyBar::OpenMenu() {
    // menu_ is a QPointer, so a menu deleted elsewhere reads as null here.
    if (!menuButton_->isEnabled() || menu_ == nullptr) {
        return;
    }
    // Right-aligned with the button, its bottom on the button's top.
    const QSize size = menu_->sizeHint();
    const QPoint corner = menuButton_->mapToGlobal(QPoint(menuButton_->width(), 0));
    // Example: if the button's top-right corner is at global (240, 300) and the menu is 120 by 80,
    // the menu's top-left goes to (120, 220).
    menu_->popup(QPoint(corner.x() - size.width(), corner.y() - size.height()));
}

} // namespace quillan
