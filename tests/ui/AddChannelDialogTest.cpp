/*
 * Tests the dialogs that add a feed channel or a weather channel to an RssChannelStore. The
 * fixture builds the default folder skeleton and finds the reserved News, Podcasts and Weather
 * folders. It also gives the deployment settings a weather host. Each test fills the dialog's
 * fields through its accessors, calls PressDone or clicks Cancel, and then checks the store, the
 * added channel and its flags. Refusals are read from a MessageAnswers presenter, which records
 * each message text for the test.
 */
#include "ui/AddChannelDialog.h"

#include "DialogTestSupport.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"
#include "ui/WeatherChannelDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace quillan {
namespace {

class AddChannelDialogTest : public test::DialogTest {
protected:
    // ASSERT in SetUp stops the test when the skeleton or a reserved folder is missing, so later
    // code never uses a null folder.
    void SetUp() override {
        ASSERT_TRUE(store_.BuildDefaultSkeleton());
        news_ = store_.FindReservedFolder(ReservedFolders::kNews);
        podcasts_ = store_.FindReservedFolder(ReservedFolders::kPodcast);
        weather_ = store_.FindReservedFolder(ReservedFolders::kWeather);
        ASSERT_TRUE(news_ && podcasts_ && weather_);
        // With a weather host set, the weather dialog builds its link on this host. A default
        // DeploymentSettings has no host and is refused.
        deployment_.SetWeatherHost("weather.example.invalid");
    }

    // Item texts are compared trimmed, so leading or trailing white space in list entries does not
    // affect the checks.
    static QStringList ListTexts(const QComboBox& list) {
        QStringList texts;
        for (int index = 0; index < list.count(); ++index) {
            texts << list.itemText(index).trimmed();
        }
        return texts;
    }

    RssChannelStore store_;
    RssTreeNode* news_ = nullptr;
    RssTreeNode* podcasts_ = nullptr;
    RssTreeNode* weather_ = nullptr;
    DeploymentSettings deployment_;
};

TEST_F(AddChannelDialogTest, DoneAddsTheChannelUnderTheChosenFolderSwitchedOnAndUncounted) {
    AddChannelDialog dialog(store_, news_, nullptr);
    // The feed dialog lists News and Podcasts but not Weather, so index 1 picks Podcasts.
    EXPECT_EQ(ListTexts(dialog.GetFolderList()), (QStringList{"News & RSS", "Podcasts"}));
    dialog.GetTitleField().setText(QStringLiteral("Example News"));
    // The surrounding spaces are expected to be trimmed from the stored link.
    dialog.GetAddressField().setText(QStringLiteral(" https://example.org/feed.xml "));
    dialog.GetDescriptionField().setText(QStringLiteral("All the news"));
    dialog.GetFolderList().setCurrentIndex(1);
    ASSERT_TRUE(test::SaveDialogScreenshot(dialog, "dialog-add-channel"));
    dialog.PressDone();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    RssChannelObject* channel = dialog.GetAddedChannel();
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->GetTreeNode()->GetParent(), podcasts_);
    EXPECT_EQ(channel->GetName(), u"Example News");
    EXPECT_EQ(channel->GetLink(), u"https://example.org/feed.xml");
    EXPECT_EQ(channel->GetDesc(), u"All the news");
    EXPECT_EQ(channel->GetFlags(), ObjectFlags::kSwitchedOn | ObjectFlags::kNotCounted);
    ASSERT_EQ(store_.GetChannels().size(), 1u);
    EXPECT_EQ(store_.GetChannels()[0], channel);
    // Counted in the folders' channel totals as every added channel is.
    EXPECT_EQ(podcasts_->GetObject().GetChannelTotal(), 1u);
}

TEST_F(AddChannelDialogTest, AChannelWithoutATitleIsShownByItsAddress) {
    AddChannelDialog dialog(store_, news_, nullptr);
    dialog.GetAddressField().setText(QStringLiteral("http://example.org/rss"));
    dialog.PressDone();
    ASSERT_NE(dialog.GetAddedChannel(), nullptr);
    EXPECT_EQ(dialog.GetAddedChannel()->GetName(), u"http://example.org/rss");
}

TEST_F(AddChannelDialogTest, RefusedAddressesAreToldAndAddNothing) {
    // An existing channel with the same link in News makes the last case a duplicate.
    store_.AddChannel(*news_, std::make_unique<RssChannelObject>(u"Old", u"https://example.org/feed.xml"));
    struct Case {
        QString address;
        QString told;
    };
    const Case cases[] = {
        {QString(), "Type the address of the feed."},
        {QStringLiteral("  "), "Type the address of the feed."},
        {QStringLiteral("ftp://example.org/feed.xml"),
         "A feed address begins with http:// or https:// and names a host."},
        {QStringLiteral("file:///etc/passwd"),
         "A feed address begins with http:// or https:// and names a host."},
        {QStringLiteral("example.org/feed.xml"),
         "A feed address begins with http:// or https:// and names a host."},
        {QStringLiteral("http:///feed.xml"),
         "A feed address begins with http:// or https:// and names a host."},
        {QStringLiteral("https://example.org/feed.xml"), "That folder already holds this feed."},
    };
    for (const Case& check : cases) {
        AddChannelDialog dialog(store_, news_, nullptr);
        test::MessageAnswers answers;
        dialog.SetMessagePresenter(answers.Presenter());
        // Shown so that isVisible can prove the dialog stays open after each refusal.
        dialog.show();
        dialog.GetTitleField().setText(QStringLiteral("Title"));
        dialog.GetAddressField().setText(check.address);
        dialog.PressDone();
        EXPECT_TRUE(dialog.isVisible()) << check.address.toStdString();
        // Each refused address produces exactly one message.
        ASSERT_EQ(answers.texts.size(), 1u) << check.address.toStdString();
        EXPECT_EQ(answers.texts[0], check.told);
        EXPECT_EQ(dialog.GetAddedChannel(), nullptr);
    }
    // Only the channel added before the loop remains.
    EXPECT_EQ(store_.GetChannels().size(), 1u);
}

TEST_F(AddChannelDialogTest, CancelAddsNothing) {
    AddChannelDialog dialog(store_, news_, nullptr);
    dialog.GetAddressField().setText(QStringLiteral("https://example.org/feed.xml"));
    dialog.GetCancelButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(store_.GetChannels().empty());
    EXPECT_EQ(news_->GetChildCount(), 0u);
}

TEST_F(AddChannelDialogTest, TheWeatherFormAsksForTheZipOrThePostalCode) {
    struct Case {
        bool zip;
        std::u16string expectedLink;
    };
    // Each case uses its own store, so a channel added in the first case is not seen by the
    // second. The checkbox chooses between a ZipCode and a PostalCode query, and the code is
    // trimmed of its spaces.
    for (const Case& check : {Case{true, u"http://weather.example.invalid/GetXml.aspx?ZipCode=10001"},
                              Case{false, u"http://weather.example.invalid/GetXml.aspx?PostalCode=10001"}}) {
        RssChannelStore store;
        ASSERT_TRUE(store.BuildDefaultSkeleton());
        RssTreeNode* weather = store.FindReservedFolder(ReservedFolders::kWeather);
        WeatherChannelDialog dialog(store, deployment_, weather, nullptr);
        EXPECT_EQ(ListTexts(dialog.GetFolderList()), QStringList{"Weather"});
        dialog.GetCodeField().setText(QStringLiteral(" 10001 "));
        dialog.GetZipBox().setChecked(check.zip);
        if (check.zip) {
            ASSERT_TRUE(test::SaveDialogScreenshot(dialog, "dialog-add-weather"));
        }
        dialog.PressDone();
        RssChannelObject* channel = dialog.GetAddedChannel();
        ASSERT_NE(channel, nullptr);
        EXPECT_EQ(channel->GetTreeNode()->GetParent(), weather);
        EXPECT_EQ(channel->GetName(), u"10001");
        EXPECT_EQ(channel->GetLink(), check.expectedLink);
        EXPECT_EQ(channel->GetFlags(), ObjectFlags::kSwitchedOn | ObjectFlags::kNotCounted);
    }
}

TEST_F(AddChannelDialogTest, TheWeatherFormRefusesBadCodesAndAnInstallationWithoutTheService) {
    struct Case {
        QString code;
        bool serviceSetUp;
        QString told;
    };
    // This PostalCode channel for 10001 makes the "10001" case a duplicate.
    store_.AddChannel(*weather_,
                      std::make_unique<RssChannelObject>(
                          u"10001", u"http://weather.example.invalid/GetXml.aspx?PostalCode=10001"));
    const Case cases[] = {
        {QString(), true, "Type a ZIP or postal code of at most 34 characters."},
        {QString(35, QLatin1Char('1')), true, "Type a ZIP or postal code of at most 34 characters."},
        {QStringLiteral("10001"), true, "That folder already holds the forecasts for this code."},
        {QStringLiteral("90210"), false,
         "Weather forecasts are not set up for this installation of Quillan! (weather.host in "
         "deployment.conf)."},
    };
    for (const Case& check : cases) {
        // When the service is not set up, a default DeploymentSettings without a weather host is
        // passed, and the dialog reports that with its message.
        WeatherChannelDialog dialog(store_, check.serviceSetUp ? deployment_ : DeploymentSettings(), weather_,
                                    nullptr);
        test::MessageAnswers answers;
        dialog.SetMessagePresenter(answers.Presenter());
        dialog.GetCodeField().setText(check.code);
        dialog.PressDone();
        ASSERT_EQ(answers.texts.size(), 1u) << check.code.toStdString();
        EXPECT_EQ(answers.texts[0], check.told);
        EXPECT_EQ(dialog.GetAddedChannel(), nullptr);
    }
    EXPECT_EQ(store_.GetChannels().size(), 1u);
}

} // namespace
} // namespace quillan
