/*
 * Checks the settings pages and the about dialog against a Settings store kept in a fresh
 * temporary home for each test. Each page shows its values from Settings when built, the test
 * changes its widgets directly, and only PressDone writes back and calls the page's hand-on
 * callback. reject writes and hands on nothing. Further cases cover stored values outside a page's
 * choices, the language page's restart notice, and the about dialog's OK button.
 */
#include "DialogTestSupport.h"
#include "config/Settings.h"
#include "platform/Files.h"
#include "ui/AboutDialog.h"
#include "ui/EmailPage.h"
#include "ui/FiltersPage.h"
#include "ui/GeneralPage.h"
#include "ui/LanguagePage.h"
#include "ui/PodcastPage.h"
#include "ui/WeatherPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <optional>

namespace quillan {
namespace {

class SettingsPageDialogTest : public test::DialogTest {
protected:
    test::TemporaryDirectory home_;
    // Declared after home_, so the temporary directory exists before Settings is built from its
    // path.
    Settings settings_{home_.Path()};
};

QStringList ListTexts(const QComboBox& list) {
    QStringList texts;
    for (int index = 0; index < list.count(); ++index) {
        texts << list.itemText(index);
    }
    return texts;
}

TEST_F(SettingsPageDialogTest, GeneralPageWritesTheRefreshChoiceAndHandsOnThePictureChoiceAtDone) {
    // Option 2 is the third entry, "Every hour", and a stored DownloadImages of 1 shows as a
    // checked box.
    settings_.SetRefreshOption(2);
    settings_.SetDownloadImages(1);
    std::optional<bool> handedImages;
    GeneralPage page(
        settings_, [&](bool images) { handedImages = images; }, nullptr);
    EXPECT_EQ(ListTexts(page.GetRefreshList()),
              (QStringList{"Never", "When plugged in", "Every hour", "Every day"}));
    EXPECT_EQ(page.GetRefreshList().currentText(), QStringLiteral("Every hour"));
    EXPECT_TRUE(page.GetImagesBox().isChecked());
    ASSERT_TRUE(test::SaveDialogScreenshot(page, "settings-general"));

    page.GetRefreshList().setCurrentIndex(1);
    page.GetImagesBox().setChecked(false);
    // Nothing is written or handed on before Done.
    EXPECT_EQ(settings_.GetRefreshOption(), 2u);
    EXPECT_FALSE(handedImages);
    page.PressDone();
    EXPECT_EQ(page.result(), QDialog::Accepted);
    EXPECT_EQ(settings_.GetRefreshOption(), 1u);
    EXPECT_EQ(settings_.GetDownloadImages(), 0u);
    EXPECT_EQ(handedImages, false);
}

TEST_F(SettingsPageDialogTest, PodcastPageHandsTheRequestSystemTheAudioLimit) {
    struct Case {
        bool audio;
        int episodeIndex;
        uint32_t expectedLimit;
    };
    // With audio on, the limit is the episode index plus one (2 → 3, 0 → 1). With audio off, the
    // limit is 0 whatever the index.
    for (const Case& check : {Case{true, 2, 3}, Case{false, 4, 0}, Case{true, 0, 1}}) {
        std::optional<uint32_t> limit;
        PodcastPage page(
            settings_, [&](uint32_t audioLimit) { limit = audioLimit; }, nullptr);
        page.GetAudioBox().setChecked(check.audio);
        page.GetEpisodeList().setCurrentIndex(check.episodeIndex);
        // Each case saves under the same name, so only the last case's picture remains.
        ASSERT_TRUE(test::SaveDialogScreenshot(page, "settings-podcast"));
        page.PressDone();
        EXPECT_EQ(settings_.GetDownloadAudio(), check.audio ? 1u : 0u);
        EXPECT_EQ(settings_.GetDownloadTimeIndex(), uint32_t(check.episodeIndex));
        EXPECT_EQ(limit, check.expectedLimit) << check.audio << " " << check.episodeIndex;
    }
}

TEST_F(SettingsPageDialogTest, FiltersPageListsFollowTheCheckBoxAndAreWrittenAtDone) {
    // State 0 shows the box unchecked, and both lists stay disabled until it is checked.
    settings_.SetAideRssPostRankState(0);
    FiltersPage page(settings_, nullptr);
    EXPECT_FALSE(page.GetFilterBox().isChecked());
    EXPECT_FALSE(page.GetLevelList().isEnabled());
    EXPECT_FALSE(page.GetCountList().isEnabled());
    page.GetFilterBox().setChecked(true);
    EXPECT_TRUE(page.GetLevelList().isEnabled());
    EXPECT_TRUE(page.GetCountList().isEnabled());
    ASSERT_TRUE(test::SaveDialogScreenshot(page, "settings-filters"));
    page.GetLevelList().setCurrentIndex(2);
    page.GetCountList().setCurrentIndex(3);
    page.PressDone();
    // The level is stored as its index (2). The count is stored as a number of stories (100)
    // rather than as index 3.
    EXPECT_EQ(settings_.GetAideRssPostRankState(), 1u);
    EXPECT_EQ(settings_.GetAideRssPostRankLevel(), 2u);
    EXPECT_EQ(settings_.GetAideRssPostRankMaxStories(), 100u);
}

TEST_F(SettingsPageDialogTest, WeatherPageStoresTheScaleOfTheCheckedButton) {
    // Scale 0 selects Fahrenheit. Checking Celsius unchecks it, as the two buttons are exclusive.
    settings_.SetTemperatureScale(0);
    WeatherPage page(settings_, nullptr);
    EXPECT_TRUE(page.GetFahrenheitButton().isChecked());
    page.GetCelsiusButton().setChecked(true);
    EXPECT_FALSE(page.GetFahrenheitButton().isChecked());
    ASSERT_TRUE(test::SaveDialogScreenshot(page, "settings-weather"));
    page.PressDone();
    EXPECT_EQ(settings_.GetTemperatureScale(), 1u);
}

TEST_F(SettingsPageDialogTest, EmailPageListsTheAccountsAndStoresThePosition) {
    // The page lists exactly the names it is given, and starts on the first.
    EmailPage page(settings_, {"Outbox", "Work", "Home"}, nullptr);
    EXPECT_EQ(ListTexts(page.GetAccountList()), (QStringList{"Outbox", "Work", "Home"}));
    EXPECT_EQ(page.GetAccountList().currentIndex(), 0);
    ASSERT_TRUE(test::SaveDialogScreenshot(page, "settings-email"));
    page.GetAccountList().setCurrentIndex(2);
    page.PressDone();
    EXPECT_EQ(settings_.GetEmailIndex(), 2u);
}

TEST_F(SettingsPageDialogTest, EmailPageOfAHomeListsTheOutboxThenTheAccountsFile) {
    // The accounts file has one [Work] section. The built-in Outbox comes first, followed by the
    // file's sections in order.
    ASSERT_TRUE(WriteFileAtomically(home_.Path() + "accounts.conf", "[Work]\nfrom = me@example.org\n"));
    const std::vector<std::string> names = GetMailAccountNames(home_.Path());
    EXPECT_EQ(names, (std::vector<std::string>{"Outbox", "Work"}));
}

TEST_F(SettingsPageDialogTest, LanguagePageTellsOfTheRestartOnlyWhenTheLanguageChanged) {
    const std::vector<LocaleLanguage> languages{{0, u"English", u"utf-8"}, {1, u"Deutsch", u"utf-8"}};
    // Both rounds start from language 0, so only choosing 1 is a change that brings up the notice.
    for (const int chosen : {0, 1}) {
        settings_.SetLanguageId(0);
        LanguagePage page(settings_, languages, nullptr);
        test::MessageAnswers answers;
        page.SetMessagePresenter(answers.Presenter());
        EXPECT_EQ(ListTexts(page.GetLanguageList()), (QStringList{"English", "Deutsch"}));
        page.GetLanguageList().setCurrentIndex(chosen);
        ASSERT_TRUE(test::SaveDialogScreenshot(page, "settings-language"));
        page.PressDone();
        EXPECT_EQ(settings_.GetLanguageId(), uint32_t(chosen));
        if (chosen == 0) {
            EXPECT_TRUE(answers.texts.empty());
        } else {
            ASSERT_EQ(answers.texts.size(), 1u);
            EXPECT_EQ(answers.texts[0],
                      QStringLiteral("You will need to restart Quillan! for changes to take effect."));
        }
    }
}

// Values no page offers, as another program or a hand-edited settings file may leave them: each
// page shows the nearest choice it has.
TEST_F(SettingsPageDialogTest, OutOfRangeSettingsShowTheNearestChoice) {
    // Each value is past its page's choices. The expectations below show the refresh list, episode
    // list, email list and language list falling back to their last entry, level 4 to "Good", 30
    // stories to the nearest "25 stories", and scale 5 to Celsius.
    settings_.SetRefreshOption(9);
    settings_.SetDownloadTimeIndex(77);
    settings_.SetAideRssPostRankLevel(4);
    settings_.SetAideRssPostRankMaxStories(30);
    settings_.SetEmailIndex(5);
    settings_.SetLanguageId(6);
    settings_.SetTemperatureScale(5);
    // The pages are temporaries, and their hand-on callbacks are empty.
    EXPECT_EQ(GeneralPage(settings_, {}, nullptr).GetRefreshList().currentText(),
              QStringLiteral("Every day"));
    EXPECT_EQ(PodcastPage(settings_, {}, nullptr).GetEpisodeList().currentText(),
              QStringLiteral("Latest 5 episodes"));
    FiltersPage filters(settings_, nullptr);
    EXPECT_EQ(filters.GetLevelList().currentText(), QStringLiteral("Good"));
    EXPECT_EQ(filters.GetCountList().currentText(), QStringLiteral("25 stories"));
    EXPECT_EQ(EmailPage(settings_, {"Outbox", "Work"}, nullptr).GetAccountList().currentText(),
              QStringLiteral("Work"));
    EXPECT_EQ(LanguagePage(settings_, {{0, u"English", {}}, {1, u"Deutsch", {}}}, nullptr)
                  .GetLanguageList()
                  .currentText(),
              QStringLiteral("Deutsch"));
    EXPECT_TRUE(WeatherPage(settings_, nullptr).GetCelsiusButton().isChecked());
}

// A page closed other than by Done (the window's close box) writes nothing and hands nothing on.
TEST_F(SettingsPageDialogTest, APageClosedWithoutDoneChangesNoSetting) {
    bool handed = false;
    {
        GeneralPage page(
            settings_, [&](bool) { handed = true; }, nullptr);
        page.GetRefreshList().setCurrentIndex(3);
        page.GetImagesBox().setChecked(false);
        // reject is what the window's close box calls.
        page.reject();
    }
    {
        PodcastPage page(
            settings_, [&](uint32_t) { handed = true; }, nullptr);
        page.GetAudioBox().setChecked(false);
        page.GetEpisodeList().setCurrentIndex(4);
        page.reject();
    }
    {
        FiltersPage page(settings_, nullptr);
        page.GetFilterBox().setChecked(false);
        page.GetCountList().setCurrentIndex(0);
        page.reject();
    }
    {
        WeatherPage page(settings_, nullptr);
        page.GetCelsiusButton().setChecked(true);
        page.reject();
    }
    EXPECT_FALSE(handed);
    // After the rejected pages, ReadStoredDword must return false for every Dword-typed
    // description.
    for (const SettingDescription& description : Settings::GetDescriptions()) {
        if (description.type == SettingDescription::Type::Dword) {
            EXPECT_FALSE(settings_.ReadStoredDword(description, 3)) << description.name;
        }
    }
}

TEST_F(SettingsPageDialogTest, AboutShowsTheVersionAndItsOkButtonCloses) {
    AboutDialog about(nullptr);
    EXPECT_TRUE(about.GetVersionLabel().text().startsWith(QStringLiteral("Version ")));
    EXPECT_GT(about.GetVersionLabel().text().size(), QStringLiteral("Version ").size());
    ASSERT_TRUE(test::SaveDialogScreenshot(about, "settings-about"));
    about.show();
    QPushButton* ok = nullptr;
    // The OK button is found by its text. If several buttons match, the last one wins.
    for (QPushButton* button : about.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("OK")) {
            ok = button;
        }
    }
    ASSERT_NE(ok, nullptr);
    ok->click();
    // Clicking OK both accepts and hides the dialog.
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

} // namespace
} // namespace quillan
