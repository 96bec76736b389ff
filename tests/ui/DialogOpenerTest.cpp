/*
 * Drives OpenDialog, which maps a menu command to its dialog, shows it over the parent window and
 * returns a DialogOutcome saying what the user did. The fixture fills a DialogContext with the
 * window, settings, store, home path and current folder. Each test uses ShownDialog, whose timer
 * is served by the dialog's modal loop, to act on the dialog once it is visible. Afterwards the
 * tests check the outcome's flags and the context's hooks (setImages, releaseContent,
 * contentDeleted), together with the store and the files on disk.
 */
#include "ui/DialogOpener.h"

#include "DialogTestSupport.h"
#include "config/DeploymentSettings.h"
#include "config/Paths.h"
#include "config/Settings.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"
#include "platform/Files.h"
#include "shell/MenuCommands.h"
#include "ui/AddFolderDialog.h"
#include "ui/GeneralPage.h"
#include "ui/StoragePage.h"
#include "ui/WeatherChannelDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace quillan {
namespace {

using test::ShownDialog;

class DialogOpenerTest : public test::DialogTest {
protected:
    void SetUp() override {
        // The reserved folders must exist before the news folder can be looked up as the default
        // target below.
        ASSERT_TRUE(store_.BuildDefaultSkeleton());
        window_.setGeometry(30, 40, 400, 600);
        context_.parent = &window_;
        context_.settings = &settings_;
        context_.store = &store_;
        context_.home = home_.Path();
        // Dialogs that add items put them under this folder, so a test that needs another target
        // reassigns it before opening.
        context_.folder = store_.FindReservedFolder(ReservedFolders::kNews);
    }

    // The program's home too: the Storage page offers it as the device's place.
    test::TemporaryHome home_;
    // Settings read the same temporary home, so home_ must be declared first; members are built in
    // declaration order.
    Settings settings_{home_.Path()};
    RssChannelStore store_;
    QWidget window_;
    DialogContext context_;
};

TEST_F(DialogOpenerTest, OnlyTheDialogsCommandsOpenOne) {
    for (const uint32_t command :
         {kCommandAbout, kCommandStorageSettings, kCommandLanguageSettings, kCommandAddChannel,
          kCommandAddFolder, kCommandEmailSettings, kCommandGeneralSettings, kCommandPodcastSettings,
          kCommandFilterSettings, kCommandWeatherSettings}) {
        // Streaming the command names the failing one in the report.
        EXPECT_TRUE(IsDialogCommand(command)) << command;
    }
    for (const uint32_t command : {kCommandRefreshAll, kCommandSearchFeeds, kCommandImport, kCommandExit}) {
        EXPECT_FALSE(IsDialogCommand(command)) << command;
        // A command that does not belong to a dialog opens nothing.
        EXPECT_FALSE(OpenDialog(command, context_).opened);
    }
    // Without the settings a settings page has nothing to show.
    DialogContext bare = context_;
    bare.settings = nullptr;
    // Copying the context and clearing only the settings isolates that one cause.
    EXPECT_FALSE(OpenDialog(kCommandGeneralSettings, bare).opened);
}

TEST_F(DialogOpenerTest, AddFolderCoversTheWindowAndReportsTheNewFolder) {
    QRect shownAt;
    // Runs inside OpenDialog's modal loop, so the geometry and fields are read while the dialog is
    // still up; PressDone then ends the loop.
    ShownDialog shown([&](DialogFrame& dialog) {
        shownAt = dialog.geometry();
        auto& addFolder = dynamic_cast<AddFolderDialog&>(dialog);
        addFolder.GetNameField().setText(QStringLiteral("Science"));
        addFolder.PressDone();
    });
    const DialogOutcome outcome = OpenDialog(kCommandAddFolder, context_);
    ASSERT_TRUE(shown.WasSeen());
    EXPECT_EQ(shownAt, window_.geometry());
    EXPECT_TRUE(outcome.opened);
    EXPECT_TRUE(outcome.accepted);
    EXPECT_TRUE(outcome.treeChanged);
    ASSERT_NE(outcome.added, nullptr);
    // The new folder hangs under the context's folder, here news.
    EXPECT_EQ(outcome.added->GetParent(), context_.folder);
    EXPECT_EQ(outcome.added->GetObject().GetName(), u"Science");
}

TEST_F(DialogOpenerTest, AddChannelInTheWeatherFolderOpensTheWeatherFormAndCancelAddsNothing) {
    DeploymentSettings weather;
    weather.SetWeatherHost("weather.example.invalid");
    const DeploymentSettings before = DeploymentSettings::Current();
    // The test sets a weather host in the current deployment settings and restores the previous
    // ones right after the call, before any ASSERT can end the test early.
    DeploymentSettings::SetCurrent(weather);
    context_.folder = store_.FindReservedFolder(ReservedFolders::kWeather);
    bool weatherForm = false;
    ShownDialog shown([&](DialogFrame& dialog) {
        weatherForm = dynamic_cast<WeatherChannelDialog*>(&dialog) != nullptr;
        dialog.PressCancel();
    });
    const DialogOutcome outcome = OpenDialog(kCommandAddChannel, context_);
    DeploymentSettings::SetCurrent(before);
    ASSERT_TRUE(shown.WasSeen());
    EXPECT_TRUE(weatherForm);
    EXPECT_TRUE(outcome.opened);
    EXPECT_FALSE(outcome.accepted);
    EXPECT_FALSE(outcome.treeChanged);
    EXPECT_EQ(outcome.added, nullptr);
    // Cancel leaves the store without any channel.
    EXPECT_TRUE(store_.GetChannels().empty());
}

TEST_F(DialogOpenerTest, GeneralSettingsHandTheNewPictureChoiceToTheHook) {
    std::optional<bool> handed;
    // The hook receives the new picture choice when the page closes with Done.
    context_.setImages = [&](bool images) { handed = images; };
    ShownDialog shown([&](DialogFrame& dialog) {
        auto& general = dynamic_cast<GeneralPage&>(dialog);
        general.GetImagesBox().setChecked(false);
        // Index 3 of the refresh list is stored as refresh option 3, as checked below.
        general.GetRefreshList().setCurrentIndex(3);
        general.PressDone();
    });
    const DialogOutcome outcome = OpenDialog(kCommandGeneralSettings, context_);
    ASSERT_TRUE(shown.WasSeen());
    EXPECT_TRUE(outcome.accepted);
    EXPECT_FALSE(outcome.treeChanged);
    EXPECT_EQ(handed, false);
    EXPECT_EQ(settings_.GetDownloadImages(), 0u);
    EXPECT_EQ(settings_.GetRefreshOption(), 3u);
}

TEST_F(DialogOpenerTest, DeletingAllContentIsReportedWhenTheStoragePageCloses) {
    // Content lives in a folder under the temporary home, with one file written so that deleting
    // has something to remove.
    const std::string contentPath = home_.Path() + "Content/";
    SetContentPath(settings_, contentPath);
    ASSERT_TRUE(CreatePath(contentPath + "00001/") &&
                WriteFileAtomically(contentPath + "00001/feed.xml", "<rss/>"));
    int released = 0;
    int deleted = 0;
    context_.releaseContent = [&] { ++released; };
    context_.contentDeleted = [&] { ++deleted; };
    ShownDialog shown([&](DialogFrame& dialog) {
        auto& storage = dynamic_cast<StoragePage&>(dialog);
        // Answers Yes to any box the page presents, including a confirmation of the delete,
        // without showing it.
        storage.SetMessagePresenter([](QMessageBox&) { return QMessageBox::Yes; });
        storage.GetDeleteButton().click();
        storage.PressDone();
    });
    const DialogOutcome outcome = OpenDialog(kCommandStorageSettings, context_);
    ASSERT_TRUE(shown.WasSeen());
    EXPECT_TRUE(outcome.contentDeleted);
    EXPECT_FALSE(outcome.contentMoved);
    // The release hook and the deleted hook each fire once, and the file is gone from disk.
    EXPECT_EQ(released, 1);
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(PathExists(contentPath + "00001/feed.xml"));
}

} // namespace
} // namespace quillan
