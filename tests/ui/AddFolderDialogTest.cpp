/*
 * Tests AddFolderDialog against a store holding the default skeleton plus a "Tech" folder under
 * News. The tests cover the folder list and its preselected entry, and the folder created by
 * PressDone with its parent, trimmed name and flags. They also cover each refused name and its
 * message, read from a recording presenter, and Cancel.
 */
#include "ui/AddFolderDialog.h"

#include "DialogTestSupport.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace quillan {
namespace {

class AddFolderDialogTest : public test::DialogTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(store_.BuildDefaultSkeleton());
        news_ = store_.FindReservedFolder(ReservedFolders::kNews);
        ASSERT_NE(news_, nullptr);
        auto tech = std::make_unique<RssObject>(u"Tech");
        // The kRootOrNews flag is what a folder made by the dialog carries, as the second test
        // checks.
        tech->SetFlags(ObjectFlags::kRootOrNews);
        // AddChild returns a reference to the node now owned by News, and its address is kept for
        // the tests.
        tech_ = &news_->AddChild(std::make_unique<RssTreeNode>(std::move(tech)));
    }

    RssChannelStore store_;
    RssTreeNode* news_ = nullptr;
    RssTreeNode* tech_ = nullptr;
};

TEST_F(AddFolderDialogTest, TheListHoldsRootAndEveryFolderWithThePreferredOneChosen) {
    AddFolderDialog dialog(store_, tech_, nullptr);
    QComboBox& list = dialog.GetFolderList();
    QStringList texts;
    for (int index = 0; index < list.count(); ++index) {
        texts << list.itemText(index).trimmed();
    }
    // Root comes first, then the folders in tree order, with a nested folder shown by its path.
    // The preferred folder Tech is selected at index 2.
    EXPECT_EQ(texts, (QStringList{"Root", "News & RSS", QStringLiteral("News & RSS \u203A Tech"), "Podcasts",
                                  "Weather"}));
    EXPECT_EQ(list.currentIndex(), 2);
    ASSERT_TRUE(test::SaveDialogScreenshot(dialog, "dialog-add-folder"));
}

TEST_F(AddFolderDialogTest, DoneMakesTheFolderUnderTheChosenFolderWithTheFoldersFlag) {
    AddFolderDialog dialog(store_, news_, nullptr);
    dialog.GetNameField().setText(QStringLiteral("  Science  "));
    // Index 2 is Tech in the list order checked above.
    dialog.GetFolderList().setCurrentIndex(2); // Tech
    dialog.PressDone();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    RssTreeNode* added = dialog.GetAddedFolder();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetParent(), tech_);
    EXPECT_FALSE(added->IsChannel());
    EXPECT_EQ(added->GetObject().GetName(), u"Science");
    EXPECT_EQ(added->GetObject().GetFlags(), ObjectFlags::kRootOrNews);
    ASSERT_EQ(tech_->GetChildCount(), 1u);
}

TEST_F(AddFolderDialogTest, RefusedNamesAreToldAndMakeNothing) {
    struct Case {
        QString name;
        QString told;
    };
    // Exactly the longest allowed name; one more character is refused, and that name is accepted
    // at the end of this test.
    const QString longest(int(AddFolderDialog::kMaxNameLength), QLatin1Char('n'));
    const Case cases[] = {
        {QString(), "Type a name for the new folder."},
        {QStringLiteral("   "), "Type a name for the new folder."},
        {QString(300, QLatin1Char('n')), "A folder name can have at most 255 characters."},
        {longest + QLatin1Char('n'), "A folder name can have at most 255 characters."},
        {QStringLiteral("Sport/Football"), "A folder name cannot contain \"/\"."},
        {QStringLiteral("~!NEWS"), "Names beginning with \"~!\" are kept for Quillan's own folders."},
        {QStringLiteral("tech"), "That folder already holds a folder of this name."},
        {QStringLiteral("News & RSS"), "That folder already holds a folder of this name."},
    };
    for (const Case& check : cases) {
        // "News & RSS" is checked under Root, where that folder exists. "tech" is refused under
        // News against "Tech", so names are compared without regard to case.
        AddFolderDialog dialog(store_, check.name == QStringLiteral("News & RSS") ? store_.GetRoot() : news_,
                               nullptr);
        test::MessageAnswers answers;
        dialog.SetMessagePresenter(answers.Presenter());
        dialog.show();
        dialog.GetNameField().setText(check.name);
        dialog.PressDone();
        EXPECT_TRUE(dialog.isVisible()) << check.name.toStdString();
        ASSERT_EQ(answers.texts.size(), 1u) << check.name.toStdString();
        EXPECT_EQ(answers.texts[0], check.told);
        EXPECT_EQ(dialog.GetAddedFolder(), nullptr);
    }
    // No refusal created anything: News still holds only Tech, and Root only its three reserved
    // folders.
    EXPECT_EQ(news_->GetChildCount(), 1u);
    EXPECT_EQ(store_.GetRoot()->GetChildCount(), 3u);

    // A name of exactly kMaxNameLength characters is accepted.
    AddFolderDialog dialog(store_, news_, nullptr);
    dialog.GetNameField().setText(longest);
    dialog.PressDone();
    EXPECT_NE(dialog.GetAddedFolder(), nullptr);
}

TEST_F(AddFolderDialogTest, CancelMakesNothing) {
    AddFolderDialog dialog(store_, news_, nullptr);
    dialog.show();
    dialog.GetNameField().setText(QStringLiteral("Science"));
    ASSERT_NE(dialog.GetCancelButton(), nullptr);
    // Clicking the dialog's own Cancel button rejects it without creating a folder.
    dialog.GetCancelButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.GetAddedFolder(), nullptr);
    EXPECT_EQ(news_->GetChildCount(), 1u);
}

} // namespace
} // namespace quillan
