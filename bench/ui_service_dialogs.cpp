// Opening the service dialogs at 480 x 640, from their construction to their first painted frame:
// the import dialog and the feed search dialog over a tree of 200 folders (their folder lists), and
// the share dialog over an address book of 1,000 contacts (its contact list).

#include "UiBenchmarkSupport.h"
#include "config/DeploymentSettings.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelStore.h"
#include "services/FeedSearch.h"
#include "share/AddressBook.h"
#include "share/MailStores.h"
#include "share/ShareStory.h"
#include "ui/FeedSearchDialog.h"
#include "ui/ImportDialog.h"
#include "ui/ShareDialog.h"
#include "ui/SystemFonts.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kFolders = 200;
constexpr int kContacts = 1000;

std::u16string ToText(int number) {
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// The default tree with 200 folders in the news folder, ten of them holding nine more each.
quillan::RssChannelStore& FolderTree() {
    static quillan::RssChannelStore store;
    if (store.GetRoot() == nullptr) {
        store.BuildDefaultSkeleton();
        quillan::RssTreeNode* news = store.FindReservedFolder(quillan::ReservedFolders::kNews);
        quillan::RssTreeNode* parent = news;
        for (int number = 0; number < kFolders; ++number) {
            auto folder = std::make_unique<quillan::RssObject>(u"Folder " + ToText(number));
            folder->SetFlags(quillan::ObjectFlags::kRootOrNews);
            quillan::RssTreeNode& added =
                parent->AddChild(std::make_unique<quillan::RssTreeNode>(std::move(folder)));
            parent = number % 20 == 0 ? &added : number % 20 == 9 ? news : parent;
        }
    }
    return store;
}

quillan::AddressBook ContactBook() {
    std::vector<quillan::Contact> contacts;
    for (int number = 0; number < kContacts; ++number) {
        contacts.push_back({u"Contact " + ToText(number), {u"contact" + ToText(number) + u"@example.org"}});
    }
    return quillan::AddressBook(std::move(contacts));
}

// Shows the dialog and paints its first frame, as the window's loop would at its opening.
void ShowAndPaint(QWidget& dialog, QImage& frame) {
    dialog.show();
    dialog.render(&frame);
}

void BM_OpenImportDialog(benchmark::State& state) {
    quillan::bench::EnsureApplication<QApplication>("bench_ui_service_dialogs");
    QImage frame(480, 640, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        quillan::ImportDialog dialog(FolderTree(), nullptr);
        ShowAndPaint(dialog, frame);
    }
}
BENCHMARK(BM_OpenImportDialog)->Unit(benchmark::kMillisecond);

void BM_OpenFeedSearchDialog(benchmark::State& state) {
    quillan::bench::EnsureApplication<QApplication>("bench_ui_service_dialogs");
    QImage frame(480, 640, QImage::Format_ARGB32_Premultiplied);
    quillan::DeploymentSettings settings;
    settings.SetFeedSearchBaseAddress("http://127.0.0.1:9");
    quillan::FeedSearch search(settings);
    for (auto _ : state) {
        quillan::FeedSearchDialog dialog(search, FolderTree(), nullptr);
        ShowAndPaint(dialog, frame);
    }
}
BENCHMARK(BM_OpenFeedSearchDialog)->Unit(benchmark::kMillisecond);

void BM_OpenShareDialog(benchmark::State& state) {
    quillan::bench::EnsureApplication<QApplication>("bench_ui_service_dialogs");
    QImage frame(480, 640, QImage::Format_ARGB32_Premultiplied);
    const quillan::AddressBook book = ContactBook();
    const quillan::MailStores stores("/nonexistent/");
    for (auto _ : state) {
        quillan::ShareDialog dialog({u"Story", u"http://example.org/story"}, book, stores, 0);
        ShowAndPaint(dialog, frame);
    }
}
BENCHMARK(BM_OpenShareDialog)->Unit(benchmark::kMillisecond);

} // namespace
