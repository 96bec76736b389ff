#pragma once

#include "ui/SearchBox.h"

#include <QLineEdit>
#include <functional>
#include <string>

class QWidget;

namespace quillan {

// The search box as a Qt line edit over the window: at most 63 characters, hidden until shown,
// and every change of its text reported to the owner (the main frame's SetSearchText).
class LineEditSearchBox : public SearchBox {
public:
    using TextChanged = std::function<void(const std::u16string&)>;

    LineEditSearchBox(QWidget* window, TextChanged onTextChanged);

    const QLineEdit& GetEdit() const { return edit_; }
    QLineEdit& GetEdit() { return edit_; }

    // SearchBox:
    void Show(const Rect& rect) override;
    void Hide() override;
    bool IsShown() const override { return edit_.isVisible(); }
    void Move(const Rect& rect) override;

    static constexpr int kMaximumLength = 63;

private:
    QWidget* window_;
    QLineEdit edit_;
    TextChanged onTextChanged_;
};

} // namespace quillan
