/*
 * Runs a feed search and subscribes the feeds the user ticks. The dialog moves between three
 * states: kQuery, where the query and folder can be edited; kSearching, where a timer polls
 * FeedSearch and turns the progress bar; and kResults, where the found feeds are listed with check
 * boxes. StartSearch leaves kQuery only when the search starts, and Poll, once the search ends,
 * shows results or returns to kQuery with a message. Done copies each ticked candidate into the
 * chosen folder and passes the new channels to the subscribed handler; EnterState sets every
 * control's visibility and the timer for the state.
 */
#include "ui/FeedSearchDialog.h"

#include "config/DeploymentSettings.h"
#include "config/Locale.h"
#include "model/RssChannelStore.h"
#include "services/FeedSearch.h"
#include "ui/DialogFolderList.h"
#include "ui/ProgramMessageBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace quillan {

namespace {

// The dialog's texts in its display.
constexpr unsigned kTextSearching = 2;
constexpr unsigned kTextNoFeedsFound = 3;
constexpr unsigned kTextQueryLabel = 1003;
constexpr unsigned kTextFolderLabel = 1011;
constexpr unsigned kTextHint = 1033;
constexpr unsigned kTextTickHint = 1035;
constexpr unsigned kTextSearchFailed = 9;
constexpr unsigned kTextAnswerNotFeeds = 10;
// The general "Search" label, the Search button's text.
constexpr unsigned kTextSearch = 51;

// The progress display goes round in this many steps, one a poll.
constexpr int kProgressSteps = 20;
// The result list's least height, so that several feeds show at once.
constexpr int kResultListHeight = 300;

// A feed's row: its title, and its address below it.
QString RowText(const RssChannelObject& candidate) {
    // simplified folds any line breaks or runs of spaces in the title, so each row has exactly the
    // title line and the address line.
    return QString::fromStdU16String(candidate.GetName()).simplified() + QLatin1Char('\n') +
           QString::fromStdU16String(candidate.GetLink());
}

// Whether the folder holds a channel of that feed address directly.
bool HoldsFeed(const RssTreeNode& folder, std::u16string_view link) {
    // Only the folder's direct children are compared, by exact feed address.
    for (const RssTreeNode* child : folder.GetChildren()) {
        const RssChannelObject* channel = child->AsChannel();
        if (channel != nullptr && channel->GetLink() == link) {
            return true;
        }
    }
    return false;
}

QString SearchDisabledText() {
    // The message number for the disabled feed search comes from the deployment settings and is
    // read from the general display.
    return QString::fromStdU16String(
        GetLocaleText(DeploymentSettings::GetDisabledMessageNumber(DeploymentFeature::kFeedSearch),
                      kGeneralDisplay, kLocaleMessages));
}

} // namespace

FeedSearchDialog::FeedSearchDialog(FeedSearch& search, RssChannelStore& store,
                                   const RssTreeNode* selectedFolder, QWidget* parent)
    : DialogFrame(kDisplay, DialogKeys::kDoneAndCancel, parent), search_(search), store_(store) {
    AddHeading(kTextQueryLabel);
    auto* queryRow = new QWidget;
    auto* queryLayout = new QHBoxLayout(queryRow);
    queryLayout->setContentsMargins(0, 0, 0, 0);
    query_ = new QLineEdit(queryRow);
    query_->setMaxLength(kQueryLength);
    queryLayout->addWidget(query_, 1);
    searchButton_ = new QPushButton(QString::fromStdU16String(GetLocaleText(kTextSearch)), queryRow);
    searchButton_->setAutoDefault(false);
    queryLayout->addWidget(searchButton_);
    AddWidget(queryRow);

    status_ = &AddText(kTextHint);
    progress_ = new QProgressBar;
    progress_->setRange(0, kProgressSteps);
    progress_->setTextVisible(false);
    AddWidget(progress_);
    resultHint_ = &AddText(kTextTickHint);
    results_ = new QListWidget;
    results_->setWordWrap(true);
    results_->setAlternatingRowColors(true);
    results_->setMinimumHeight(kResultListHeight);
    AddWidget(results_);

    AddHeading(kTextFolderLabel);
    folderList_ = &AddList();
    folders_ =
        std::make_unique<DialogFolderList>(*folderList_, store_, FolderScope::kNewsFolders, selectedFolder);

    poll_.setInterval(FeedSearch::kPollInterval);
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
    connect(searchButton_, &QPushButton::clicked, this, [this] { StartSearch(); });
    connect(query_, &QLineEdit::returnPressed, this, [this] { StartSearch(); });
    EnterState(State::kQuery);
}

FeedSearchDialog::~FeedSearchDialog() = default;

RssTreeNode* FeedSearchDialog::GetChosenFolder() const {
    return folders_->GetChosenFolder();
}

bool FeedSearchDialog::StartSearch() {
    // A second search cannot start while one runs or while results are shown; a query of only
    // spaces is ignored.
    if (state_ != State::kQuery) {
        return false;
    }
    const std::u16string query = query_->text().trimmed().toStdU16String();
    if (query.empty()) {
        return false;
    }
    if (!search_.IsConfigured()) {
        ShowMessage(QMessageBox::Critical, SearchDisabledText());
        return false;
    }
    if (!search_.Search(query, FeedSearch::kResultCount)) {
        ShowMessage(QMessageBox::Critical, GetMessageText(kTextSearchFailed));
        return false;
    }
    EnterState(State::kSearching);
    return true;
}

bool FeedSearchDialog::OnDone() {
    // Done during a search keeps the dialog open.
    if (state_ == State::kSearching) {
        return false;
    }
    RssTreeNode* folder = GetChosenFolder();
    std::vector<RssChannelObject*> added;
    // Row numbers index candidates_ because ShowResults adds one row per candidate in order;
    // without a chosen folder no row is visited and the dialog closes having added nothing.
    for (int row = 0; folder != nullptr && row < results_->count(); ++row) {
        // A feed the folder has already is not subscribed a second time there.
        if (results_->item(row)->checkState() != Qt::Checked ||
            HoldsFeed(*folder, candidates_[size_t(row)]->GetLink())) {
            continue;
        }
        auto channel = std::make_unique<RssChannelObject>(*candidates_[size_t(row)]);
        // Switched on, so that the refresh that follows fetches it; its count joins the totals then.
        channel->SetFlags(ObjectFlags::kSwitchedOn | ObjectFlags::kNotCounted);
        // The store takes ownership; the returned reference is kept for the handler, which runs
        // only when at least one channel was added.
        added.push_back(&store_.AddChannel(*folder, std::move(channel)));
    }
    if (!added.empty() && onSubscribed_) {
        onSubscribed_(added);
    }
    return true;
}

void FeedSearchDialog::Poll() {
    if (search_.IsRunning()) {
        // Cycles 0 to kProgressSteps: from 20 the next poll gives 21 % 21, back to 0.
        progress_->setValue((progress_->value() + 1) % (kProgressSteps + 1));
        return;
    }
    // Stopping first has the finished search handled once, before a message box runs its own event
    // loop and the timer could fire again.
    poll_.stop();
    if (search_.Succeeded()) {
        ShowResults();
        return;
    }
    EnterState(State::kQuery);
    // A reply that held no feeds gets its own message; any other failure gets the general failure
    // text.
    ShowMessage(QMessageBox::Critical,
                GetMessageText(search_.WasAnsweredWithoutAFeed() ? kTextAnswerNotFeeds : kTextSearchFailed));
}

void FeedSearchDialog::ShowResults() {
    // The candidates replace any earlier ones, and the list is rebuilt to match them row for row.
    candidates_ = search_.MakeCandidates();
    results_->clear();
    for (const auto& candidate : candidates_) {
        auto* item = new QListWidgetItem(RowText(*candidate), results_);
        item->setToolTip(QString::fromStdU16String(candidate->GetDesc()));
        // Rows are checkable but not selectable, and start unticked so nothing is subscribed
        // without a choice.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (candidates_.empty()) {
        // Nothing to tick: the query can be changed at once.
        EnterState(State::kQuery);
        // The text is set after EnterState, which would otherwise overwrite it with the hint.
        status_->setText(GetLabelText(kTextNoFeedsFound));
        return;
    }
    EnterState(State::kResults);
}

void FeedSearchDialog::EnterState(State state) {
    state_ = state;
    const bool searching = state == State::kSearching;
    const bool editable = state == State::kQuery;
    query_->setVisible(!searching);
    query_->setEnabled(editable);
    searchButton_->setVisible(!searching);
    searchButton_->setEnabled(editable);
    folderList_->setVisible(!searching);
    folderList_->setEnabled(editable);
    progress_->setVisible(searching);
    // The status line shows in kQuery and kSearching, the tick hint and list only in kResults.
    status_->setVisible(state != State::kResults);
    resultHint_->setVisible(state == State::kResults);
    results_->setVisible(state == State::kResults);
    if (searching) {
        status_->setText(GetLabelText(kTextSearching));
        progress_->setValue(0);
        // The timer drives Poll until the search ends.
        poll_.start();
    } else if (editable) {
        status_->setText(GetLabelText(kTextHint));
        query_->setFocus();
    } else {
        results_->setFocus();
    }
}

void OpenFeedSearchDialog(QWidget* parent, FeedSearch& search, RssChannelStore& store,
                          const RssTreeNode* selectedFolder, FeedSearchDialog::Subscribed subscribed) {
    // Without a configured search the dialog is never built; a message box over the parent says
    // why.
    if (!search.IsConfigured()) {
        CreateProgramMessageBox(QMessageBox::Critical, SearchDisabledText(), parent)->exec();
        return;
    }
    FeedSearchDialog dialog(search, store, selectedFolder, parent);
    dialog.SetSubscribedHandler(std::move(subscribed));
    dialog.exec();
}

} // namespace quillan
