/*
 * Tests the feed search page against a fake search service. The page sends the typed query, shows
 * the returned feeds as a checklist and, on Done, subscribes the ticked ones in the chosen folder.
 * The fixture builds a default tree with a "Tech" folder under news. OpenPage wires the page's
 * message boxes into told_ and its subscribed channels into subscribed_. Search types a query,
 * presses Search and serves events until the page leaves the searching state, so each test sees
 * the state after the answer has arrived.
 */
#include "ui/FeedSearchDialog.h"

#include "ServiceDialogTestSupport.h"
#include "config/DeploymentSettings.h"
#include "config/Locale.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"
#include "services/FakeFeedSearchService.h"
#include "services/FeedSearch.h"
#include "support/TemporaryDirectory.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace quillan::test {
namespace {

// A tree with the default folders and "Tech" inside the news folder, and the page over it
// searching the fake service.
class FeedSearchDialogTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadLocale(TestDataPath("../../data/Locale.xml")));
        // Resetting the store builds the reserved folders, which the news lookup below relies on.
        ASSERT_TRUE(store_.ResetToDefault());
        RssTreeNode& news = *store_.FindReservedFolder(ReservedFolders::kNews);
        auto tech = std::make_unique<RssObject>(u"Tech");
        tech->SetFlags(ObjectFlags::kRootOrNews);
        // Keeps a pointer to the node the tree now owns, so tests can pass it as the selected
        // folder and count its children.
        tech_ = &news.AddChild(std::make_unique<RssTreeNode>(std::move(tech)));
    }

    std::unique_ptr<FeedSearchDialog> OpenPage(const RssTreeNode* selected = nullptr) {
        // Passing null as selected leaves the choice of folder to the page.
        auto page = std::make_unique<FeedSearchDialog>(search_, store_, selected);
        page->SetMessagePresenter(told_.Presenter());
        // Appends rather than replaces, so several subscriptions on one page add up in order.
        page->SetSubscribedHandler([this](const std::vector<RssChannelObject*>& channels) {
            subscribed_.insert(subscribed_.end(), channels.begin(), channels.end());
        });
        page->show();
        return page;
    }

    // Types the query, presses the Search button and serves events until the search has ended.
    void Search(FeedSearchDialog& page, const QString& query) {
        QTest::keyClicks(&page.GetQueryField(), query);
        QTest::mouseClick(&page.GetSearchButton(), Qt::LeftButton);
        // The state must change at once on the click; the answer itself arrives only while events
        // are served.
        ASSERT_EQ(page.GetState(), FeedSearchDialog::State::kSearching);
        ASSERT_TRUE(ServeEventsUntil([&] { return page.GetState() != FeedSearchDialog::State::kSearching; }));
    }

    std::string PageText(unsigned number, unsigned category = kLocaleLabels) {
        // Looks up a text of the page's own display in the loaded locale and converts it to UTF-8,
        // so it compares with the strings the presenter kept.
        return QString::fromStdU16String(GetLocaleText(number, FeedSearchDialog::kDisplay, category))
            .toStdString();
    }

    FakeFeedSearchService service_;
    // Declared after service_, so the fake's settings exist when FeedSearch is built from them.
    FeedSearch search_{service_.GetSettings()};
    RssChannelStore store_;
    RssTreeNode* tech_ = nullptr;
    ToldMessages told_;
    std::vector<RssChannelObject*> subscribed_;
};

TEST_F(FeedSearchDialogTest, TickedFeedsAreSubscribedInTheChosenFolder) {
    service_.AnswerFeeds({{"Alpha news", "http://alpha.example/rss", "All about alpha", ""},
                          {"Beta", "https://beta.example/feed", "", ""},
                          {"Gamma", "http://gamma.example/atom", "", ""}});
    auto page = OpenPage(tech_);
    EXPECT_EQ(page->GetChosenFolder(), tech_);
    Search(*page, "space & time");

    ASSERT_EQ(page->GetState(), FeedSearchDialog::State::kResults);
    const std::vector<ReceivedRequest> requests = service_.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    // The query goes out form-encoded, with spaces as "+" and "&" as "%26", so "space & time"
    // becomes space+%26+time.
    EXPECT_EQ(requests[0].target, "/feeds/results.aspx?format=rss&count=16&q=space+%26+time");
    QListWidget& list = page->GetResultList();
    ASSERT_EQ(list.count(), 3);
    // Each row shows the feed's title and link on two lines.
    EXPECT_EQ(list.item(0)->text().toStdString(), "Alpha news\nhttp://alpha.example/rss");
    EXPECT_TRUE(list.isVisible());
    // While results are shown, the query and the folder are locked, so the feeds go to the folder
    // the search was made for.
    EXPECT_FALSE(page->GetQueryField().isEnabled());
    EXPECT_FALSE(page->GetFolderList().isEnabled());

    list.item(0)->setCheckState(Qt::Checked);
    list.item(2)->setCheckState(Qt::Checked);
    ASSERT_TRUE(SaveScreenshot(*page, "feed-search-results"));
    page->PressDone();
    EXPECT_EQ(page->result(), QDialog::Accepted);

    // Only the ticked first and third feeds are added. Each becomes a switched-on channel marked
    // not counted, with the title, link and description from the answer.
    ASSERT_EQ(tech_->GetChildCount(), 2u);
    ASSERT_EQ(subscribed_.size(), 2u);
    EXPECT_EQ(subscribed_[0]->GetTreeNode()->GetParent(), tech_);
    EXPECT_EQ(subscribed_[0]->GetName(), u"Alpha news");
    EXPECT_EQ(subscribed_[0]->GetLink(), u"http://alpha.example/rss");
    EXPECT_EQ(subscribed_[0]->GetDesc(), u"All about alpha");
    EXPECT_EQ(subscribed_[0]->GetFlags(), ObjectFlags::kSwitchedOn | ObjectFlags::kNotCounted);
    EXPECT_EQ(subscribed_[1]->GetLink(), u"http://gamma.example/atom");
    EXPECT_EQ(store_.GetChannels().size(), 2u);
    EXPECT_TRUE(told_.texts.empty());
}

TEST_F(FeedSearchDialogTest, AFeedTheFolderHoldsAlreadyIsNotAddedAgain) {
    // The folder already holds a channel with Alpha's link, so ticking Alpha adds nothing. Beta
    // comes twice with one link and is added only once.
    store_.AddChannel(*tech_, std::make_unique<RssChannelObject>(u"Mine", u"http://alpha.example/rss"));
    service_.AnswerFeeds({{"Alpha", "http://alpha.example/rss", "", ""},
                          {"Beta", "http://beta.example/rss", "", ""},
                          {"Beta again", "http://beta.example/rss", "", ""}});
    auto page = OpenPage(tech_);
    Search(*page, "alpha");
    ASSERT_EQ(page->GetResultList().count(), 3);
    for (int row = 0; row < 3; ++row) {
        page->GetResultList().item(row)->setCheckState(Qt::Checked);
    }
    page->PressDone();
    ASSERT_EQ(subscribed_.size(), 1u);
    EXPECT_EQ(subscribed_[0]->GetName(), u"Beta");
    // Tech then holds the earlier channel and Beta.
    EXPECT_EQ(tech_->GetChildCount(), 2u);
}

TEST_F(FeedSearchDialogTest, CancellingAfterTheResultsAddsNothing) {
    service_.AnswerFeeds({{"Alpha", "http://alpha.example/rss", "", ""}});
    auto page = OpenPage();
    // Without a folder chosen in the guide the news folder is the target.
    EXPECT_EQ(page->GetChosenFolder(), store_.FindReservedFolder(ReservedFolders::kNews));
    Search(*page, "alpha");
    ASSERT_EQ(page->GetResultList().count(), 1);
    page->GetResultList().item(0)->setCheckState(Qt::Checked);
    page->PressCancel();
    EXPECT_EQ(page->result(), QDialog::Rejected);
    // Destroys the page before checking, so nothing done at teardown can add a channel either.
    page.reset();
    EXPECT_TRUE(store_.GetChannels().empty());
    EXPECT_TRUE(subscribed_.empty());
}

TEST_F(FeedSearchDialogTest, AFailedSearchIsToldAndTheQueryCanBeChanged) {
    // Each case gives the fake's HTTP answer and the number of the locale message the user should
    // get; a page that is not RSS and a server error must be told apart.
    const struct {
        const char* name;
        LoopbackAnswer answer;
        unsigned message;
    } cases[] = {
        {"web page instead of RSS", {200, "<html><body><p>Sorry<br></body></html>", "text/html", {}}, 10},
        {"server error", {503, "busy", "text/plain", {}}, 9},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        told_.texts.clear();
        service_.Answer(testCase.answer);
        auto page = OpenPage();
        Search(*page, "alpha");
        // After a failure the page returns to its query state with the text kept, so the user can
        // edit it and retry; Done then closes accepted without adding anything.
        EXPECT_EQ(page->GetState(), FeedSearchDialog::State::kQuery);
        EXPECT_EQ(told_.texts, (std::vector<std::string>{PageText(testCase.message, kLocaleMessages)}));
        EXPECT_TRUE(page->GetQueryField().isEnabled());
        EXPECT_EQ(page->GetQueryField().text(), "alpha");
        EXPECT_FALSE(page->GetResultList().isVisible());
        page->PressDone();
        EXPECT_EQ(page->result(), QDialog::Accepted);
        EXPECT_TRUE(store_.GetChannels().empty());
    }
    // The two messages must differ, or the cases above could not tell one failure from the other.
    EXPECT_NE(PageText(10, kLocaleMessages), PageText(9, kLocaleMessages));
}

TEST_F(FeedSearchDialogTest, AnAnswerWithoutFeedsSaysSoAndKeepsTheQueryOpen) {
    service_.AnswerFeeds({});
    auto page = OpenPage();
    Search(*page, "nothing");
    EXPECT_EQ(page->GetState(), FeedSearchDialog::State::kQuery);
    // An empty feed list is not an error: the status line says so and no message box appears.
    EXPECT_EQ(page->GetStatusLine().text().toStdString(), PageText(3));
    EXPECT_TRUE(told_.texts.empty());
}

TEST_F(FeedSearchDialogTest, ThePageKeepsServingEventsWhileTheServiceIsSilent) {
    service_.NeverAnswer();
    auto page = OpenPage();
    QTest::keyClicks(&page->GetQueryField(), "slow");
    // Return in the query field starts the search just as the Search button does.
    QTest::keyClick(&page->GetQueryField(), Qt::Key_Return);
    ASSERT_EQ(page->GetState(), FeedSearchDialog::State::kSearching);
    EXPECT_FALSE(page->GetQueryField().isVisible());
    EXPECT_FALSE(page->GetFolderList().isVisible());
    EXPECT_EQ(page->GetStatusLine().text().toStdString(), PageText(2));
    // The progress moves at every poll while the request hangs, so the loop is never held up.
    const QProgressBar& progress = page->GetProgress();
    EXPECT_TRUE(progress.isVisible());
    const int start = progress.value();
    // Waits for three more steps of the progress bar, which move only while events are served
    // during the hang.
    EXPECT_TRUE(ServeEventsUntil([&] { return progress.value() >= start + 3; }));
    EXPECT_EQ(page->GetState(), FeedSearchDialog::State::kSearching);
    // Done is refused while the search runs: the dialog stays open.
    page->PressDone();
    EXPECT_TRUE(page->isVisible());
    // A second search cannot start while one is running.
    EXPECT_FALSE(page->StartSearch());
    // Ends the hanging request so none is left pending when the fixture is torn down.
    search_.Cancel();
}

TEST_F(FeedSearchDialogTest, AnEmptyQuerySendsNothing) {
    auto page = OpenPage();
    QTest::keyClicks(&page->GetQueryField(), "   ");
    // A query of spaces only counts as empty: nothing is sent and the state stays query.
    EXPECT_FALSE(page->StartSearch());
    EXPECT_EQ(page->GetState(), FeedSearchDialog::State::kQuery);
    EXPECT_TRUE(service_.GetRequests().empty());
}

TEST_F(FeedSearchDialogTest, WithoutASearchServiceTheUserIsToldAndNothingIsSent) {
    // Default deployment settings configure no search service.
    FeedSearch unconfigured{DeploymentSettings()};
    FeedSearchDialog page(unconfigured, store_, nullptr);
    page.SetMessagePresenter(told_.Presenter());
    page.GetQueryField().setText("news");
    EXPECT_FALSE(page.StartSearch());
    EXPECT_EQ(page.GetState(), FeedSearchDialog::State::kQuery);
    // The message comes from the general display, not the page's, under the number the deployment
    // settings give for the disabled feature.
    const unsigned number = DeploymentSettings::GetDisabledMessageNumber(DeploymentFeature::kFeedSearch);
    EXPECT_EQ(told_.texts,
              std::vector<std::string>{
                  QString::fromStdU16String(GetLocaleText(number, kGeneralDisplay, kLocaleMessages))
                      .toStdString()});
    // Guards against the lookup and the told text both being empty and still comparing equal.
    EXPECT_FALSE(told_.texts[0].empty());
}

} // namespace
} // namespace quillan::test
