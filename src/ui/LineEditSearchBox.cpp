/*
 * Wraps a hidden line edit on the window. The edit is shown over a given rectangle, and each
 * change to its text, cut to the length limit, is passed to the handler.
 */
#include "ui/LineEditSearchBox.h"

#include <QWidget>

namespace quillan {

LineEditSearchBox::LineEditSearchBox(QWidget* window, TextChanged onTextChanged)
    : window_(window), edit_(window), onTextChanged_(std::move(onTextChanged)) {
    edit_.setMaxLength(kMaximumLength);
    edit_.hide();
    QObject::connect(&edit_, &QLineEdit::textChanged, [this](const QString& text) {
        if (onTextChanged_) {
            onTextChanged_(text.left(kMaximumLength).toStdU16String());
        }
    });
}

void LineEditSearchBox::Show(const Rect& rect) {
    Move(rect);
    edit_.show();
    edit_.raise();
    // Raised and focused so that it draws above the window's other children and receives the
    // typing.
    edit_.setFocus();
}

void LineEditSearchBox::Hide() {
    edit_.hide();
    if (window_ != nullptr) {
        window_->setFocus();
    }
}

void LineEditSearchBox::Move(const Rect& rect) {
    edit_.setGeometry(rect.left, rect.top, rect.GetWidth(), rect.GetHeight());
}

} // namespace quillan
