#pragma once

#include "model/RssChannelObject.h"
#include "ui/DialogFrame.h"

#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace quillan {

class DialogFolderList;
class FeedSearch;
class RssChannelStore;
class RssTreeNode;

// The feed search dialog: a query sent to the feed search service on the search's own request
// thread and polled every 50 ms, so that the dialog never waits; the feeds found listed with check
// boxes, and on Done the ticked ones subscribed in the folder chosen before the search.
class FeedSearchDialog : public DialogFrame {
public:
    // The dialog's texts (its display in the locale file) and what it asks for.
    static constexpr unsigned kDisplay = 195;
    static constexpr int kQueryLength = 159;

    enum class State {
        kQuery,     // the query and the folder can be edited
        kSearching, // the search runs; the dialog shows its progress
        kResults,   // the feeds found are listed; the query and the folder are fixed
    };

    // Receives the channels Done added, to refresh them and show them in the lists.
    using Subscribed = std::function<void(const std::vector<RssChannelObject*>& channels)>;

    // `search` is the program's search object and `store` its tree; both must outlive the dialog.
    // The folder list, of the folders outside the weather folder, starts at `selectedFolder` (or the
    // nearest folder above it that the list holds), else at the first.
    FeedSearchDialog(FeedSearch& search, RssChannelStore& store, const RssTreeNode* selectedFolder,
                     QWidget* parent = nullptr);
    ~FeedSearchDialog() override;

    void SetSubscribedHandler(Subscribed handler) { onSubscribed_ = std::move(handler); }

    // Starts the search of the query field's text; false, with nothing sent, for an empty query,
    // while a search runs or the results are shown, or when the search could not start (told).
    bool StartSearch();

    State GetState() const { return state_; }
    QLineEdit& GetQueryField() const { return *query_; }
    QPushButton& GetSearchButton() const { return *searchButton_; }
    QListWidget& GetResultList() const { return *results_; }
    // The folder list, and the folder chosen in it.
    QComboBox& GetFolderList() const { return *folderList_; }
    RssTreeNode* GetChosenFolder() const;
    QProgressBar& GetProgress() const { return *progress_; }
    // The line under the query: the hint, "Searching...", or "No feeds found.".
    QLabel& GetStatusLine() const { return *status_; }

protected:
    // DialogFrame: adds a copy of every ticked feed that the chosen folder does not hold yet to
    // that folder and hands them to the subscribed handler; refused while a search runs.
    bool OnDone() override;

private:
    void Poll();
    void ShowResults();
    void EnterState(State state);

    FeedSearch& search_;
    RssChannelStore& store_;
    // Controls, owned by the frame.
    QLineEdit* query_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* resultHint_ = nullptr;
    QListWidget* results_ = nullptr;
    QComboBox* folderList_ = nullptr;
    std::unique_ptr<DialogFolderList> folders_;
    QTimer poll_;
    State state_ = State::kQuery;
    // The feeds found, in the order of the list's rows.
    std::vector<std::unique_ptr<RssChannelObject>> candidates_;
    Subscribed onSubscribed_;
};

// Runs the feed search dialog modally over the window (command 32847); the channels subscribed go
// to `subscribed`. Tells the user, without opening the dialog, when the installation has no search
// service. Window thread only.
void OpenFeedSearchDialog(QWidget* parent, FeedSearch& search, RssChannelStore& store,
                          const RssTreeNode* selectedFolder, FeedSearchDialog::Subscribed subscribed);

} // namespace quillan
