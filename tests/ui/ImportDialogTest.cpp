/*
 * Tests the import dialog, which reads an OPML list into a chosen folder of the channel store. On
 * success it reports the number of added channels through its message presenter and its imported
 * handler. Files that are not OPML, are malformed or are missing are reported instead, leave the
 * store unchanged and keep the dialog open. Cancel, and Done with an empty field, do nothing, and
 * the browse dialog offers OPML files and remembers its directory. Each test opens dialogs over
 * the fixture's store, enters a path, presses Return and serves events until reading has ended.
 */
#include "ui/ImportDialog.h"

#include "ServiceDialogTestSupport.h"
#include "config/Locale.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "support/TemporaryDirectory.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

namespace quillan::test {
namespace {

// The default tree with "Tech" inside the news folder, and the dialog over it.
class ImportDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // The locale must be loaded before any dialog reports a text, and before Message() looks
        // one up, or the expected strings would not resolve.
        ASSERT_TRUE(LoadLocale(TestDataPath("../../data/Locale.xml")));
        ASSERT_TRUE(store_.ResetToDefault());
        news_ = store_.FindReservedFolder(ReservedFolders::kNews);
        auto tech = std::make_unique<RssObject>(u"Tech");
        tech->SetFlags(ObjectFlags::kRootOrNews);
        // AddChild takes ownership of the new node and returns a reference to it, so tech_ points
        // into the tree that store_ holds and stays valid for the whole test.
        tech_ = &news_->AddChild(std::make_unique<RssTreeNode>(std::move(tech)));
    }

    // The selected node is the folder the dialog starts with; with nullptr the dialog picks one
    // itself. Each message the dialog shows lands in told_.texts, and each call of the imported
    // handler appends its count to imported_.
    std::unique_ptr<ImportDialog> OpenDialog(const RssTreeNode* selected = nullptr) {
        auto dialog = std::make_unique<ImportDialog>(store_, selected);
        dialog->SetMessagePresenter(told_.Presenter());
        dialog->SetImportedHandler([this](size_t added) { imported_.push_back(added); });
        // The dialog must be shown, because the tests check its visibility and send it keyboard
        // events.
        dialog->show();
        return dialog;
    }

    // Enters the file (Enter in the file field is Done) and serves events until the file has been
    // dealt with.
    void Import(ImportDialog& dialog, const std::string& path) {
        dialog.GetFileField().setText(QString::fromStdString(path));
        QTest::keyClick(&dialog.GetFileField(), Qt::Key_Return);
        // Reading runs while events are served, so right after Return the dialog must already be
        // reading with its progress bar on screen. The screenshot is taken in that state.
        ASSERT_TRUE(dialog.IsReading());
        EXPECT_TRUE(dialog.GetProgress().isVisible());
        ASSERT_TRUE(SaveScreenshot(dialog, "import-dialog"));
        // This fails the test if reading never ends, rather than leaving it to hang.
        ASSERT_TRUE(ServeEventsUntil([&] { return !dialog.IsReading(); }));
    }

    // This returns the message text with that number for a display, the dialog's own by default,
    // converted from UTF-16 to UTF-8 to match told_.texts.
    std::string Message(unsigned number, unsigned display = ImportDialog::kDisplay) {
        return QString::fromStdU16String(GetLocaleText(number, display, kLocaleMessages)).toStdString();
    }

    RssChannelStore store_;
    RssTreeNode* news_ = nullptr;
    RssTreeNode* tech_ = nullptr;
    TemporaryDirectory directory_;
    ToldMessages told_;
    // Holds one entry for each import that completed and called the handler.
    std::vector<size_t> imported_;
};

TEST_F(ImportDialogTest, AnOpmlListIsMergedIntoTheChosenFolder) {
    auto dialog = OpenDialog(news_);
    // The folder passed to OpenDialog is the chosen one until the list changes it.
    EXPECT_EQ(dialog->GetChosenFolder(), news_);
    QComboBox& folders = dialog->GetFolderList();
    // Only the end of each entry is matched, so text before the folder name in an entry does not
    // stop "Tech" from being found.
    folders.setCurrentIndex(folders.findText("Tech", Qt::MatchEndsWith));
    ASSERT_EQ(dialog->GetChosenFolder(), tech_);
    Import(*dialog, TestDataPath("opml/Basic.opml"));

    // A successful import accepts and closes the dialog, and both the handler and the presenter
    // report the same count.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(imported_, std::vector<size_t>{5});
    EXPECT_EQ(told_.texts, std::vector<std::string>{"New channels added: 5."});
    ASSERT_EQ(store_.GetChannels().size(), 5u);
    // The file's folders below Tech, sorted: "news" (a folder of the file) and "Tech", named like
    // the target and so merged into it, with its channels directly in Tech.
    std::vector<std::u16string> names;
    for (const auto& child : tech_->GetChildren()) {
        names.push_back(child->GetObject().GetName());
    }
    // The expected order is not case-sensitive: "alpha" comes before "Gadgets", and "news" before
    // "Zeta".
    EXPECT_EQ(names, (std::vector<std::u16string>{u"alpha", u"Gadgets", u"news", u"Zeta"}));
    for (const RssChannelObject* channel : store_.GetChannels()) {
        bool insideTech = false;
        // This walks from the channel's node up to the root, so a channel at any depth below Tech
        // counts as inside it.
        for (const RssTreeNode* node = channel->GetTreeNode(); node != nullptr; node = node->GetParent()) {
            insideTech = insideTech || node == tech_;
        }
        EXPECT_TRUE(insideTech) << ToUtf8(channel->GetName());
    }

    // The same file again adds nothing and says so.
    told_.texts.clear();
    // A second import of the same file into Tech finds every channel already present. It still
    // reports, with a count of zero, and the store keeps 5 channels.
    auto again = OpenDialog(tech_);
    Import(*again, TestDataPath("opml/Basic.opml"));
    EXPECT_EQ(told_.texts, std::vector<std::string>{"New channels added: 0."});
    EXPECT_EQ(store_.GetChannels().size(), 5u);
}

TEST_F(ImportDialogTest, AFileThatIsNotAnOpmlListIsToldAndChangesNothing) {
    const std::string feed = directory_.Path() + "feed.xml";
    // This is well-formed XML but an RSS feed rather than an OPML list, so it must be refused with
    // the dialog's own message 2 rather than the general message 48.
    ASSERT_TRUE(WriteFileAtomically(feed, "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>A "
                                          "feed</title><item><title>Story</title></item></channel></rss>"));
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {feed, Message(2)},
        {TestDataPath("opml/Malformed.opml"), Message(48, kGeneralDisplay)},
        {directory_.Path() + "missing.opml", Message(48, kGeneralDisplay)},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.path);
        told_.texts.clear();
        // Each case gets a fresh dialog, so a failure in one case leaves nothing behind for the
        // next.
        auto dialog = OpenDialog(tech_);
        Import(*dialog, testCase.path);
        EXPECT_EQ(told_.texts, std::vector<std::string>{testCase.message});
        // The dialog stays open for another file, with its controls usable again.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->GetFileField().isEnabled());
        EXPECT_FALSE(dialog->GetProgress().isVisible());
        EXPECT_TRUE(store_.GetChannels().empty());
        // No folders from the file may be left in Tech after a failed read.
        EXPECT_EQ(tech_->GetChildCount(), 0u);
        EXPECT_TRUE(imported_.empty());
    }
    // The two texts must differ, or the feed case could not be told apart from the malformed and
    // missing cases.
    EXPECT_NE(Message(2), Message(48, kGeneralDisplay));
}

TEST_F(ImportDialogTest, CancelImportsNothing) {
    auto dialog = OpenDialog(tech_);
    dialog->GetFileField().setText(QString::fromStdString(TestDataPath("opml/Basic.opml")));
    // Return was never pressed, so no reading has started and Cancel only rejects the dialog.
    dialog->PressCancel();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->IsReading());
    EXPECT_TRUE(store_.GetChannels().empty());
    EXPECT_TRUE(told_.texts.empty());
}

TEST_F(ImportDialogTest, TheFileDialogListsOpmlFilesAndFillsTheFileField) {
    const std::string list = directory_.Path() + "mine.opml";
    ASSERT_TRUE(WriteFileAtomically(list, "<opml version=\"2.0\"><body/></opml>"));
    auto dialog = OpenDialog();
    QFileDialog& chooser = dialog->Browse();
    EXPECT_EQ(chooser.nameFilters().size(), 1);
    // There is a single filter, and it lists both extensions.
    EXPECT_TRUE(chooser.nameFilters()[0].endsWith("(*.opml *.xml)"));
    chooser.setDirectory(QString::fromStdString(directory_.Path()));
    chooser.selectFile(QString::fromStdString(list));
    // QFileDialog::accept is protected, so the public virtual QDialog::accept is called instead
    // and dispatches to the file dialog's override.
    static_cast<QDialog&>(chooser).accept();
    EXPECT_EQ(dialog->GetFileField().text().toStdString(), list);
    // The next file dialog of the run opens where this file was.
    QFileDialog& next = dialog->Browse();
    // absolutePath has no trailing separator, while directory_.Path() ends with one, as the joined
    // path "mine.opml" above shows.
    EXPECT_EQ(next.directory().absolutePath().toStdString() + "/", directory_.Path());
    next.reject();
}

TEST_F(ImportDialogTest, DoneWithoutAFileDoesNothing) {
    auto dialog = OpenDialog();
    // With an empty file field, Done neither starts reading nor closes the dialog, and it shows no
    // message.
    dialog->PressDone();
    EXPECT_FALSE(dialog->IsReading());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(told_.texts.empty());
}

} // namespace
} // namespace quillan::test
