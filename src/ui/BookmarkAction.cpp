/*
 * Posts a link through the process's single bookmark request and watches it with a polling timer.
 * Post checks the deployment setting, starts the request and then the timer. Poll stops the timer
 * and reports the outcome once the request has stopped running. While the timer is active a post
 * is in flight, and the destructor uses this to cancel it.
 */
#include "ui/BookmarkAction.h"

#include "config/DeploymentSettings.h"
#include "net/FormPostRequest.h"
#include "share/Bookmark.h"
#include "ui/ProgramMessageBox.h"

namespace quillan {

namespace {

// How often the window looks whether the post has ended, as the request owners do.
constexpr std::chrono::milliseconds kPollInterval{250};

} // namespace

BookmarkAction::BookmarkAction(QWidget* window) : window_(window) {
    poll_.setInterval(kPollInterval);
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
}

BookmarkAction::~BookmarkAction() {
    // A request that has already ended is not cancelled; only one still being polled is.
    if (poll_.isActive()) {
        GetBookmarkRequest().Cancel();
    }
}

bool BookmarkAction::Post(std::u16string_view link) {
    if (!DeploymentSettings::Current().IsEnabled(DeploymentFeature::kBookmarks)) {
        const std::unique_ptr<QMessageBox> box = CreateProgramMessageBox(
            QMessageBox::Critical,
            GetMessageText(DeploymentSettings::GetDisabledMessageNumber(DeploymentFeature::kBookmarks)),
            window_);
        // A presenter set for tests answers the box instead of the modal exec.
        if (presenter_) {
            presenter_(*box);
        } else {
            box->exec();
        }
        return false;
    }
    if (!PostBookmark(link)) {
        // Stopping here keeps IsPosting false after a request that failed to start, even if an
        // earlier post was being polled.
        poll_.stop();
        return false;
    }
    poll_.start();
    return true;
}

void BookmarkAction::Poll() {
    const FormPostRequest& request = GetBookmarkRequest();
    // While the request still runs, wait for the next tick.
    if (request.IsRunning()) {
        return;
    }
    poll_.stop();
    if (onFinished_) {
        onFinished_(request.Succeeded());
    }
}

} // namespace quillan
