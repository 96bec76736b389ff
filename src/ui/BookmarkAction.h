#pragma once

#include "ui/DialogFrame.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <string_view>

class QWidget;

namespace quillan {

// The Bookmark command (32831): posts the story's link to the bookmarking service in the
// background and lets the window go on at once. When the installation has no bookmarking service
// the user is told so and nothing is sent. The answer is looked at only to tell an optional
// listener how the post ended; the user sees nothing of it, as a post fails or succeeds quietly.
class BookmarkAction : public QObject {
public:
    // How a post ended: whether the service took it.
    using Finished = std::function<void(bool posted)>;

    // Boxes are shown over `window`.
    explicit BookmarkAction(QWidget* window);
    // Abandons a post still running.
    ~BookmarkAction() override;
    BookmarkAction(const BookmarkAction&) = delete;
    BookmarkAction& operator=(const BookmarkAction&) = delete;

    void SetFinishedHandler(Finished handler) { onFinished_ = std::move(handler); }
    // Answers the message box instead of the user (tests).
    void SetMessagePresenter(DialogFrame::MessagePresenter presenter) { presenter_ = std::move(presenter); }

    // Posts the link, abandoning a post still running (the process has one bookmark request).
    // False when bookmarking is not set up (told) or the request could not start.
    bool Post(std::u16string_view link);
    bool IsPosting() const { return poll_.isActive(); }

private:
    void Poll();

    QWidget* window_;
    QTimer poll_;
    Finished onFinished_;
    DialogFrame::MessagePresenter presenter_;
};

} // namespace quillan
