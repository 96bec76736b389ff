/*
 * Exercises the storage settings page, which moves the news and media content between the device
 * and a card and can delete it all. SetUp writes a fixed set of files under a temporary content
 * directory, stores that path in the settings and adds one channel to the store. MakePage builds
 * the page with two locations and three hooks: one records the path handed on, one snapshots the
 * files when it is called and one counts deletions. Tests replace the page mover's file copier or
 * space probe to fail, cancel or watch a copy. They then compare the files on both sides, the
 * stored path and the page's state. FilesBelow turns a directory into a map from path to bytes, so
 * a whole tree is compared with one equality.
 */
#include "DialogTestSupport.h"
#include "config/Paths.h"
#include "config/Settings.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"
#include "platform/Files.h"
#include "ui/StoragePage.h"

#include <QComboBox>
#include <QProgressDialog>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace quillan {
namespace {

namespace fs = std::filesystem;

// Every file below a directory with its bytes, by relative path.
std::map<std::string, std::string> FilesBelow(const std::string& directory) {
    std::map<std::string, std::string> files;
    // A missing directory gives an empty map instead of an error, so a place that was never
    // created can still be compared.
    if (!fs::exists(directory)) {
        return files;
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory)) {
        if (entry.is_regular_file()) {
            // Keys are relative to `directory`, so the same tree under the device and under the
            // card gives equal maps. `.value()` assumes that every read succeeds.
            files[entry.path().lexically_relative(directory).string()] =
                ReadWholeFile(entry.path().string()).value();
        }
    }
    return files;
}

class StorageDialogTest : public test::DialogTest {
protected:
    void SetUp() override {
        contentPath_ = home_.Path() + "Content/";
        // The card's content place sits two levels below the card root, so a test can block it
        // with a file at either level.
        cardPath_ = card_.Path() + "Quillan/Content/";
        SetContentPath(settings_, contentPath_);
        for (const auto& [path, bytes] : kContent) {
            // Each file's parent directory is created before the file is written into it.
            ASSERT_TRUE(CreatePath(contentPath_ + fs::path(path).parent_path().string() + "/"));
            ASSERT_TRUE(WriteFileAtomically(contentPath_ + path, bytes));
        }
        ASSERT_TRUE(store_.BuildDefaultSkeleton());
        auto channel = std::make_unique<RssChannelObject>(u"One", u"https://example.org/1.xml");
        channel->SetId(1);
        // The channel gets id 1 and is switched on, so the delete test can watch its id drop to 0.
        channel->SetFlags(ObjectFlags::kSwitchedOn);
        channel_ = &store_.AddChannel(*store_.FindReservedFolder(ReservedFolders::kNews), std::move(channel));
    }

    std::unique_ptr<StoragePage> MakePage() {
        // The device location has an empty name, which the page shows as "Device". The second hook
        // snapshots the content at the moment the page calls it, before anything is deleted.
        auto page = std::make_unique<StoragePage>(
            settings_, store_, std::vector<ContentLocation>{{"", contentPath_}, {"Card", cardPath_}},
            StoragePage::Hooks{[this](const std::string& path) { handedPaths_.push_back(path); },
                               [this] { releasedWith_ = FilesBelow(contentPath_); },
                               [this] { ++deletedCalls_; }},
            nullptr);
        // answers_ records the text of each message the page shows and replies with
        // answers_.answer.
        page->SetMessagePresenter(answers_.Presenter());
        page->show();
        return page;
    }

    // The media file is 5000 bytes, so the content totals 14 + 4 + 5000 + 14 = 5032 bytes. The
    // small-card case relies on this exceeding the 4000 bytes its probe reports.
    const std::map<std::string, std::string> kContent{{"00001/feed.xml", "<rss>one</rss>"},
                                                      {"00001/fav.ico", "icon"},
                                                      {"00001/Media/ABC.jpg", std::string(5000, 'j')},
                                                      {"00002/feed.xml", "<rss>two</rss>"}};
    test::TemporaryDirectory home_;
    test::TemporaryDirectory card_;
    // Settings takes home_'s path, so home_ must stay declared above it to be constructed first.
    Settings settings_{home_.Path()};
    RssChannelStore store_;
    RssChannelObject* channel_ = nullptr;
    std::string contentPath_;
    std::string cardPath_;
    test::MessageAnswers answers_;
    std::vector<std::string> handedPaths_;
    std::map<std::string, std::string> releasedWith_;
    int deletedCalls_ = 0;
};

TEST_F(StorageDialogTest, TheListOffersTheDeviceAndTheCardsWithTheCurrentPlaceChosen) {
    const auto page = MakePage();
    QComboBox& list = page->GetLocationList();
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.itemText(0), QStringLiteral("Device"));
    EXPECT_EQ(list.itemText(1), QStringLiteral("Card"));
    // Index 0 is chosen because the stored content path is the device location.
    EXPECT_EQ(list.currentIndex(), 0);
    ASSERT_TRUE(test::SaveDialogScreenshot(*page, "settings-storage"));
}

TEST_F(StorageDialogTest, ACurrentPlaceThatIsNoneOfTheLocationsIsOfferedUnderItsPath) {
    // This path is on the card but matches neither location, so the page must add it as a third
    // entry.
    const std::string elsewhere = card_.Path() + "Elsewhere/";
    SetContentPath(settings_, elsewhere);
    const auto page = MakePage();
    QComboBox& list = page->GetLocationList();
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.currentText(), QString::fromStdString(elsewhere));
    // Pressing Done with the selection unchanged moves nothing and hands on no path.
    page->PressDone();
    EXPECT_TRUE(handedPaths_.empty());
}

TEST_F(StorageDialogTest, DoneWithACardMovesTheContentThereAndStoresThePath) {
    const auto page = MakePage();
    QStringList progressTexts;
    page->GetMover().SetFileCopier(
        [&](const fs::path& from, const fs::path& to, const ContentMoveDialog::CopyProgress& progress) {
            // The copier runs in the middle of the move, so it sees the progress dialogs that are
            // open while each file is copied.
            for (const QProgressDialog* dialog : page->findChildren<QProgressDialog*>()) {
                progressTexts << dialog->labelText();
            }
            return ContentMoveDialog::CopyFile(from, to, progress);
        });
    // Index 1 is the card entry.
    page->GetLocationList().setCurrentIndex(1);
    page->PressDone();
    // Each file was copied under the progress dialog.
    EXPECT_EQ(progressTexts, QStringList(int(kContent.size()), QStringLiteral("Moving news and media...")));
    EXPECT_EQ(page->result(), QDialog::Accepted);
    EXPECT_TRUE(answers_.texts.empty());
    EXPECT_EQ(FilesBelow(cardPath_), kContent);
    // After a successful copy the old directory is gone, so the content is not left in both
    // places.
    EXPECT_FALSE(fs::exists(contentPath_));
    EXPECT_EQ(GetContentPath(settings_), cardPath_);
    EXPECT_EQ(handedPaths_, std::vector<std::string>{cardPath_});
    EXPECT_TRUE(page->IsContentMoved());
}

TEST_F(StorageDialogTest, ChoosingTheCurrentPlaceAgainDoesNothing) {
    const auto page = MakePage();
    // Index 0 is already the current place, so Done accepts without moving anything.
    page->GetLocationList().setCurrentIndex(0);
    page->PressDone();
    EXPECT_EQ(page->result(), QDialog::Accepted);
    EXPECT_EQ(FilesBelow(contentPath_), kContent);
    EXPECT_FALSE(fs::exists(cardPath_));
    EXPECT_TRUE(handedPaths_.empty());
    EXPECT_FALSE(page->IsContentMoved());
}

// Every way a move can fail leaves each file where it was, the card as it was found, the stored path
// unchanged, and the page open showing the current place.
TEST_F(StorageDialogTest, AFailedMoveLosesNothingAndKeepsTheOldPlace) {
    // Each case sets up one kind of failure on a fresh page and names the one message the page
    // must show.
    struct Case {
        const char* what;
        std::function<void(StoragePage&)> prepare;
        QString told;
    };
    // Shared by the copier lambdas below. Only the first two cases reset or count it, so after the
    // loop it holds what the small-card case counted.
    int copies = 0;
    const Case cases[] = {
        {"a write failing at the third file",
         [&](StoragePage& page) {
             copies = 0;
             page.GetMover().SetFileCopier([&](const fs::path& from, const fs::path& to,
                                               const ContentMoveDialog::CopyProgress& progress) {
                 // The first two calls copy normally and the third returns false without copying.
                 // The move therefore fails part way, with files already on the card.
                 return ++copies < 3 && ContentMoveDialog::CopyFile(from, to, progress);
             });
         },
         "Out of space!"},
        {"a card with less room than the content",
         [&](StoragePage& page) {
             copies = 0;
             // Reports 4000 free bytes, fewer than the 5032 the content needs, so the move must be
             // refused before any copy.
             page.GetMover().SetSpaceProbe([](const fs::path&) { return std::optional<uintmax_t>(4000); });
             page.GetMover().SetFileCopier([&](const fs::path& from, const fs::path& to,
                                               const ContentMoveDialog::CopyProgress& progress) {
                 ++copies;
                 return ContentMoveDialog::CopyFile(from, to, progress);
             });
         },
         "Out of space!"},
        {"a file on the card where a channel's directory must go",
         [&](StoragePage&) {
             ASSERT_TRUE(CreatePath(cardPath_));
             // A plain file takes the name of the second channel's directory, so that directory
             // cannot be made on the card.
             ASSERT_TRUE(WriteFileAtomically(cardPath_ + "00002", "in the way"));
         },
         "Out of space!"},
        {"a card whose place cannot be made",
         [&](StoragePage&) { ASSERT_TRUE(WriteFileAtomically(card_.Path() + "Quillan", "not a directory")); },
         "Unable to new create path!"},
    };
    for (const Case& check : cases) {
        SCOPED_TRACE(check.what);
        // Clears what the previous case left, so each case starts from a card without the content
        // place.
        fs::remove_all(card_.Path() + "Quillan");
        answers_.texts.clear();
        const auto page = MakePage();
        check.prepare(*page);
        // Taken after prepare, so a file that a case placed on the card counts as what was found
        // there and must still be there afterwards.
        const std::map<std::string, std::string> cardBefore = FilesBelow(card_.Path());
        page->GetLocationList().setCurrentIndex(1);
        page->PressDone();
        EXPECT_TRUE(page->isVisible());
        // The list goes back to the device entry after the failure.
        EXPECT_EQ(page->GetLocationList().currentIndex(), 0);
        ASSERT_EQ(answers_.texts.size(), 1u);
        EXPECT_EQ(answers_.texts[0], check.told);
        EXPECT_EQ(FilesBelow(contentPath_), kContent);
        EXPECT_EQ(FilesBelow(card_.Path()), cardBefore);
        EXPECT_EQ(GetContentPath(settings_), contentPath_);
        EXPECT_TRUE(handedPaths_.empty());
        EXPECT_FALSE(page->IsContentMoved());
    }
    // The small card was refused before anything was copied.
    EXPECT_EQ(copies, 0);
}

TEST_F(StorageDialogTest, CancellingTheMovesProgressRemovesTheCopyAndTellsNothing) {
    const auto page = MakePage();
    int copies = 0;
    page->GetMover().SetFileCopier(
        [&](const fs::path& from, const fs::path& to, const ContentMoveDialog::CopyProgress& progress) {
            // The cancel is triggered from inside the copier, so it happens while the second file
            // is being moved.
            if (++copies == 2) {
                // The user presses the progress dialog's Cancel while the second file is copied.
                for (QProgressDialog* dialog : page->findChildren<QProgressDialog*>()) {
                    dialog->cancel();
                }
            }
            return ContentMoveDialog::CopyFile(from, to, progress);
        });
    page->GetLocationList().setCurrentIndex(1);
    page->PressDone();
    // Two calls in all: no further file is started after the cancel.
    EXPECT_EQ(copies, 2);
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(answers_.texts.empty());
    EXPECT_EQ(FilesBelow(contentPath_), kContent);
    // Neither channel directory is left on the card, including the partly copied one.
    EXPECT_FALSE(fs::exists(cardPath_ + "00001"));
    EXPECT_FALSE(fs::exists(cardPath_ + "00002"));
    EXPECT_EQ(GetContentPath(settings_), contentPath_);
    EXPECT_EQ(page->GetLocationList().currentIndex(), 0);
}

TEST_F(StorageDialogTest, ALargeFileIsCopiedWholeInPiecesThatMoveTheProgress) {
    test::TemporaryDirectory directory;
    const std::string source = directory.Path() + "large.mp3";
    // 5 MiB plus 7 bytes: five whole pieces of 1 << 20 bytes and a last piece of 7, as the list
    // below expects.
    std::string bytes(5 * 1024 * 1024 + 7, '\0');
    for (size_t index = 0; index < bytes.size(); ++index) {
        // The pattern's period of 251 does not divide the piece size, so a piece written at the
        // wrong offset would change the bytes compared below.
        bytes[index] = char(index * 7 % 251);
    }
    ASSERT_TRUE(WriteFileAtomically(source, bytes));
    std::vector<uintmax_t> pieces;
    // The progress callback receives each piece's size and returns true to go on.
    ASSERT_TRUE(ContentMoveDialog::CopyFile(source, directory.Path() + "copy.mp3", [&](uintmax_t piece) {
        pieces.push_back(piece);
        return true;
    }));
    EXPECT_EQ(ReadWholeFile(directory.Path() + "copy.mp3"), bytes);
    EXPECT_EQ(pieces, (std::vector<uintmax_t>{1 << 20, 1 << 20, 1 << 20, 1 << 20, 1 << 20, 7}));
    // A stop asked for after the first piece ends the copy with a failure.
    EXPECT_FALSE(ContentMoveDialog::CopyFile(source, directory.Path() + "stopped.mp3",
                                             [](uintmax_t) { return false; }));
}

TEST_F(StorageDialogTest, DeleteAllContentAsksAndOnYesEmptiesThePlaceAndTheTreesContent) {
    const auto page = MakePage();
    // The first click is answered No and must change nothing.
    answers_.answer = QMessageBox::No;
    page->GetDeleteButton().click();
    ASSERT_EQ(answers_.texts.size(), 1u);
    EXPECT_EQ(answers_.texts[0],
              QStringLiteral(
                  "This operation will delete all news & media content. Are you sure you want to proceed?"));
    EXPECT_EQ(FilesBelow(contentPath_), kContent);
    EXPECT_EQ(channel_->GetId(), 1u);
    EXPECT_TRUE(page->GetDeleteButton().isEnabled());

    answers_.answer = QMessageBox::Yes;
    page->GetDeleteButton().click();
    // The player and the workers let go of the content before it went.
    EXPECT_EQ(releasedWith_, kContent);
    // The place is emptied but the directory itself stays.
    EXPECT_TRUE(FilesBelow(contentPath_).empty());
    EXPECT_TRUE(IsDirectory(contentPath_));
    // Deleting the content also resets the channel's id from 1 to 0.
    EXPECT_EQ(channel_->GetId(), 0u);
    EXPECT_EQ(deletedCalls_, 1);
    EXPECT_TRUE(page->IsContentDeleted());
    EXPECT_FALSE(page->GetDeleteButton().isEnabled());

    // The button stays disabled for the rest of the dialog, and the page does not ask again.
    page->DeleteAllContent();
    // Two questions so far, one per click: the direct call asked nothing and deleted nothing more.
    EXPECT_EQ(answers_.texts.size(), 2u);
    EXPECT_EQ(deletedCalls_, 1);
}

} // namespace
} // namespace quillan
