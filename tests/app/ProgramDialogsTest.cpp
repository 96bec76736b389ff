/*
 * Checks the dialogs and guards reached from the program's menus: adding a folder or a channel
 * from the Guide view, and refusing the storage settings page while a refresh runs. The fixture
 * starts the program on a fresh home and walks Home to the Guide. Each test hands ShownDialog a
 * callback that fills and confirms the dialog, runs the menu command, checks the Guide list's
 * selection, then closes the window and reads the saved tree back to find the new object on disk.
 */
#include "app/ProgramDriver.h"
#include "model/RssChannelStore.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "shell/MenuCommands.h"
#include "support/LoopbackServer.h"
#include "support/TemporaryDirectory.h"
#include "ui/AddChannelDialog.h"
#include "ui/AddFolderDialog.h"
#include "ui/DialogTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace quillan::test {
namespace {

class ProgramDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = StartProgram(home_.Path());
        ASSERT_NE(window_, nullptr);
        // Home row 0 is made current before the Guide command.
        window_->GetHomeList().SetCurrent(0);
        GoTo(*window_, kCommandHomeGuide);
    }

    // The tree as the window saved it at exit.
    std::unique_ptr<RssChannelStore> CloseAndReadTree() {
        // Closing runs the exit save; the window is destroyed before the file is read.
        window_->close();
        window_.reset();
        auto saved = std::make_unique<RssChannelStore>();
        EXPECT_TRUE(saved->LoadFromFile(home_.Path() + "MyChannels.xml"));
        return saved;
    }

    TemporaryHome home_;
    std::unique_ptr<ProgramWindow> window_;
};

TEST_F(ProgramDialogsTest, AddFolderFromTheGuidesMenuShowsTheFolderSelectedAndSavesIt) {
    ShownDialog fill([](DialogFrame& dialog) {
        auto& addFolder = dynamic_cast<AddFolderDialog&>(dialog);
        addFolder.GetNameField().setText(QStringLiteral("Local papers"));
        addFolder.PressDone();
    });
    // The command opens the dialog; once it returns, the Guide list must have the new folder
    // selected.
    window_->RunCommand(kCommandAddFolder);
    const RssTreeNode* selected = window_->GetGuideList().GetSelectedNode();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->GetObject().GetName(), u"Local papers");
    // Folders the program makes carry 0x200, so that later imports join them.
    EXPECT_NE(selected->GetObject().GetFlags() & ObjectFlags::kRootOrNews, 0u);

    const auto saved = CloseAndReadTree();
    bool found = false;
    // A pre-order walk over every node; found stays true once set, and only folders count, not
    // channels.
    saved->GetTree().VisitPreOrder(saved->GetTree().GetRoot(), [&found](RssTreeNode& node) {
        found = found || (!node.IsChannel() && node.GetObject().GetName() == u"Local papers");
    });
    EXPECT_TRUE(found);
}

TEST_F(ProgramDialogsTest, AddChannelFromTheGuidesMenuSelectsTheChannelAndSavesIt) {
    LoopbackServer server;
    ShownDialog fill([&server](DialogFrame& dialog) {
        auto& addChannel = dynamic_cast<AddChannelDialog&>(dialog);
        addChannel.GetTitleField().setText(QStringLiteral("Harbour news"));
        // The address points at the loopback server; nothing here waits for a fetch of it.
        addChannel.GetAddressField().setText(QString::fromStdString(server.Url("/harbour.xml")));
        addChannel.PressDone();
    });
    window_->RunCommand(kCommandAddChannel);
    const RssTreeNode* selected = window_->GetGuideList().GetSelectedNode();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->GetObject().GetName(), u"Harbour news");

    const auto saved = CloseAndReadTree();
    bool found = false;
    // The saved channels are searched by name.
    for (const auto& channel : saved->GetChannels()) {
        found = found || channel->GetName() == u"Harbour news";
    }
    EXPECT_TRUE(found);
}

TEST(ProgramStorageTest, TheContentIsNotMovedWhileARefreshWritesIntoIt) {
    TemporaryHome home;
    LoopbackServer server;
    // The slow feed never answers, so once the refresh starts the services stay busy while the
    // storage command runs.
    server.NeverAnswer("/slow.xml");
    {
        RssChannelStore store;
        ASSERT_TRUE(store.BuildDefaultSkeleton());
        auto channel = std::make_unique<RssChannelObject>(u"Slow", ToUtf16(server.Url("/slow.xml")));
        channel->SetFlags(ObjectFlags::kSwitchedOn | ObjectFlags::kNotCounted);
        store.AddChannel(*store.GetTree().GetRoot()->GetChild(0), std::move(channel));
        ASSERT_TRUE(store.SaveToFile(home.Path() + "MyChannels.xml"));
    }
    auto window = StartProgram(home.Path());
    ASSERT_NE(window, nullptr);
    window->RunCommand(kCommandRefreshAll);
    // Waits until the refresh is under way before asking for the storage page.
    ASSERT_TRUE(ServeUntil([&window] { return window->GetServices().IsBusy(); }));
    bool pageOpened = false;
    // If the settings page does open, this marks it and closes it with reject.
    ShownDialog page([&pageOpened](DialogFrame& dialog) {
        pageOpened = true;
        dialog.reject();
    });
    QString told;
    // The refusal comes as a modal box; the queued timer reads its text and accepts it.
    QTimer::singleShot(0, [&told] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                told = box->text();
                box->accept();
            }
        }
    });
    window->RunCommand(kCommandStorageSettings);
    // The busy services must keep the page from opening at all.
    EXPECT_FALSE(pageOpened);
    EXPECT_TRUE(told.contains(QStringLiteral("while channels are being refreshed"))) << told.toStdString();
    window->close();
}

} // namespace
} // namespace quillan::test
