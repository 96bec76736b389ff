/*
 * Builds and runs the main window. The constructor connects the message target to HandleMessage
 * and gives the services the window as observer. Start then starts the services, lays out the
 * widget window above the soft-key bar, and creates the menu, the frame and the five views. It
 * connects the views to the store, the image cache and the player, and starts the idle timer that
 * drives the controller. Closing saves the geometry and shuts the services down, serving pending
 * messages while they stop. Comparing unread totals at a refresh's start and end drives the
 * desktop notice, and the total also feeds the title.
 */
#include "app/ProgramWindow.h"

#include "config/Locale.h"
#include "config/Settings.h"
#include "config/SystemInfo.h"
#include "services/UpdateCheckMessages.h"
#include "shell/MenuCommands.h"
#include "shell/MenuResource.h"
#include "ui/ProgramMessageBox.h"
#include "ui/QtMediaControl.h"

#include <QCloseEvent>
#include <QShortcut>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace quillan {

namespace {

// The default portrait size, used when no remembered size reads.
constexpr int kWindowWidth = 480;
constexpr int kWindowHeight = 640;
// The smallest window side that a remembered size may give.
constexpr int kMinimumSide = 120;
// Locale text numbers of the update question, the update-ready note and the update failure.
constexpr unsigned kUpdateQuestionText = 11;
constexpr unsigned kUpdateReadyText = 12;
constexpr unsigned kUpdateFailedText = 13;

} // namespace

ProgramWindow::ProgramWindow(const std::string& home)
    : home_(home), messages_([this](const Message& message) { return HandleMessage(message); }),
      services_(home, messages_, *this) {}

ProgramWindow::~ProgramWindow() {
    // Pending messages are served while the services shut down, and only then is the target
    // closed.
    services_.Shutdown([this] { messages_.ServePending(); });
    messages_.Close();
}

bool ProgramWindow::Start() {
    const ProgramServices::StartResult started = services_.Start();
    if (started != ProgramServices::StartResult::kStarted) {
        // A failure with a locale text shows that text; a store failure without one shows the
        // store's own error, with no parent since the window is not laid out yet.
        if (const unsigned text = ProgramServices::GetFailureText(started)) {
            ShowStartupFailure(text);
        } else if (started == ProgramServices::StartResult::kStoreFailed) {
            CreateProgramMessageBox(QMessageBox::Critical, QString::fromStdString(services_.GetStoreError()),
                                    nullptr)
                ->exec();
        }
        return false;
    }
    setWindowTitle(GetMessageText(1));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The surface takes all spare height through its stretch of 1, and the soft-key bar keeps its
    // hinted height.
    surface_ = new WidgetWindow(this);
    softKeys_ = new SoftKeyBar(this);
    layout->addWidget(surface_, 1);
    layout->addWidget(softKeys_);
    // Restored before the frame is made, since the frame's size is read from size() below.
    RestoreGeometry();

    menu_ = std::make_unique<MainMenu>([this](uint32_t command) { RunCommand(command); },
                                       [this] { return GetMenuState(); });
    softKeys_->SetMenu(&menu_->GetMenu());
    softKeys_->SetMenuButtonText(QString::fromStdU16String(GetMenuText(LabelText(kLabelMenu))));
    softKeys_->SetCommandHandler([this](uint32_t command) { RunCommand(command); });
    // Ctrl+Q quits, as on every desktop; Ctrl+A, the handheld's other accelerator, does nothing.
    auto* quitKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    connect(quitKey, &QShortcut::activated, this, [this] { RunCommand(kCommandAcceleratorQ); });

    // The frame gets the window's height minus the soft-key bar, each side at least 1; a 480 by
    // 640 window with a 40-high bar gives 480 by 600.
    const int width = std::max(1, size().width());
    const int height = std::max(1, size().height() - softKeys_->sizeHint().height());
    if (!frame_.Create(surface_, nullptr, width, height)) {
        ShowStartupFailure(5);
        return false;
    }
    frame_.SetActive(true);
    const Size viewSize = frame_.GetViewSize();
    for (Widget* view :
         std::initializer_list<Widget*>{&homeList_, &guide_, &channels_, &headlines_, &story_}) {
        // Each view is made at the frame's view size with the frame as parent; the first failure
        // ends start-up with the same text as a frame failure.
        if (!view->Create(surface_, &frame_, viewSize.width, viewSize.height)) {
            ShowStartupFailure(5);
            return false;
        }
    }
    images_.Start(services_.GetContentPath());
    guide_.SetStore(&services_.GetStore());
    guide_.SetImageCache(&images_, false);
    guide_.SetListener(this);
    headlines_.SetListener(this);
    headlines_.SetWeatherLinkTest(
        [this](std::u16string_view link) { return services_.GetDeployment().IsWeatherUrl(link); });
    story_.SetStoryStepHandler(
        [this](int direction) { direction > 0 ? headlines_.SelectNext() : headlines_.SelectPrevious(); });
    story_.SetStoryChangeHandler([this] { UpdateStoryTitle(); });
    frame_.GetPlayerBar().SetControl(std::make_unique<QtMediaControl>());
    podcast_.SetChangeHook([this] { mpris_.NotifyChanged(); });
    // Media keys work where a session bus answers; the player works without.
    mpris_.Register();
    homeList_.SetStore(&services_.GetStore(), false);
    homeList_.SetCategoryViews(&guide_, &channels_);
    frame_.AddStandardViews(homeList_, guide_, channels_, headlines_, story_);
    frame_.SetListener(this);
    searchBox_ = std::make_unique<LineEditSearchBox>(
        surface_, [this](const std::u16string& text) { frame_.SetSearchText(text); });
    frame_.SetSearchBox(searchBox_.get());
    frame_.ShowView(MainFrame::kHomeView, false);
    homeList_.RefreshCategories(false);
    surface_->SetTopWidget(&frame_);
    menu_->ShowViewItems(MainFrame::kHomeView);

    AnimationTimer& timer = surface_->GetAnimationTimer();
    // Each idle tick runs one controller step; only a step that returns true updates the refresh
    // watch and the title.
    timer.SetIdleHook([this](uint32_t) {
        if (services_.GetController().RunIdleStep()) {
            FollowRefresh();
            UpdateTitle();
        }
    });
    timer.Start(AnimationTimer::kIdleInterval);
    UpdateTitle();
    return true;
}

void ProgramWindow::RestoreGeometry() {
    // "x,y,width,height" as the window was when it last closed; a value that does not read leaves
    // the portrait default.
    const QStringList parts =
        QString::fromStdU16String(services_.GetSettings().GetWindowGeometryValue()).split(QLatin1Char(','));
    std::array<int, 4> values{};
    bool valid = parts.size() == 4;
    for (int index = 0; valid && index < 4; ++index) {
        // toInt clears valid on any part that is not a number, which also ends the loop.
        values[size_t(index)] = parts[index].toInt(&valid);
    }
    // Both sides must reach kMinimumSide, while the position is not checked; "10,20,400,100" fails
    // on its height and leaves 480 by 640.
    if (valid && values[2] >= kMinimumSide && values[3] >= kMinimumSide) {
        move(values[0], values[1]);
        resize(values[2], values[3]);
    } else {
        resize(kWindowWidth, kWindowHeight);
    }
}

void ProgramWindow::SaveGeometry() {
    // Written in the same x,y,width,height order that RestoreGeometry reads.
    const QString value =
        QStringLiteral("%1,%2,%3,%4").arg(x()).arg(y()).arg(size().width()).arg(size().height());
    services_.GetSettings().SetWindowGeometryValue(value.toStdU16String());
}

void ProgramWindow::closeEvent(QCloseEvent* event) {
    // ended_ lets the shutdown run only once however often close arrives; the event is accepted
    // every time.
    if (!ended_) {
        ended_ = true;
        podcast_.Close();
        mpris_.Unregister();
        SaveGeometry();
        std::string error;
        // A failed shutdown shows its error, and the window still closes.
        if (!services_.Shutdown([this] { messages_.ServePending(); }, &error)) {
            CreateProgramMessageBox(QMessageBox::Critical, QString::fromStdString(error), this)->exec();
        }
        messages_.Close();
    }
    event->accept();
}

uint32_t ProgramWindow::GetUnreadTotal() {
    const RssTreeNode* root = services_.GetStore().GetRoot();
    // Zero when the store has no root.
    return root ? root->GetObject().GetUnreadTotal() : 0;
}

void ProgramWindow::FollowRefresh() {
    const bool refreshing = services_.GetController().IsRefreshing();
    // Only the edges count: the start records the unread total, the end compares it.
    if (refreshing && !refreshing_) {
        unreadBeforeRefresh_ = GetUnreadTotal();
    } else if (!refreshing && refreshing_) {
        const uint32_t unread = GetUnreadTotal();
        // New stories are announced only when the total grew and desktop notifications are on; 12
        // before and 17 after tells of 5. When the total did not grow, the unsigned subtraction is
        // never reached.
        if (unread > unreadBeforeRefresh_ && services_.GetSettings().GetDesktopNotifications() != 0) {
            notifier_.Notify(GetMessageText(1),
                             DesktopNotifier::DescribeNewStories(unread - unreadBeforeRefresh_));
        }
    }
    refreshing_ = refreshing;
}

intptr_t ProgramWindow::HandleMessage(const Message& message) {
    // The controller answers its own messages; the refresh watch and title follow, since the
    // message may have moved a refresh on.
    if (FeedController::HandlesMessage(message.number)) {
        const intptr_t result = services_.GetController().HandleMessage(message);
        FollowRefresh();
        UpdateTitle();
        return result;
    }
    if (message.number == UpdateMessage::kUpdateOffer) {
        // wParam carries a pointer to the offer, and the user's answer is written into its accept
        // field.
        auto* offer = reinterpret_cast<UpdateOffer*>(message.wParam);
        // The offered version is stored even when it equals the running one; only a different
        // version asks the user.
        services_.GetSettings().SetCurrentVersion(offer->version);
        if (offer->version != GetProgramVersion()) {
            const auto answer =
                QMessageBox::question(this, GetMessageText(1), GetMessageText(kUpdateQuestionText));
            offer->accept = answer == QMessageBox::Yes;
        }
        return 0;
    }
    if (message.number == UpdateMessage::kUpdateDone) {
        // wParam 1 means the update is ready; any other value shows the failure text.
        const bool ready = message.wParam == 1;
        CreateProgramMessageBox(ready ? QMessageBox::Information : QMessageBox::Critical,
                                GetMessageText(ready ? kUpdateReadyText : kUpdateFailedText), this)
            ->exec();
    }
    return 0;
}

void ProgramWindow::UpdateTitle() {
    const uint32_t unread = GetUnreadTotal();
    const QString title = GetMessageText(1);
    // With 3 unread the title is the program name followed by " (3)"; with none it is the bare
    // name.
    setWindowTitle(unread > 0 ? QStringLiteral("%1 (%2)").arg(title).arg(unread) : title);
}

} // namespace quillan
