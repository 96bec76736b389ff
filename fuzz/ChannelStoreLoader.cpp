// Fuzzes ChannelStoreLoader, the reader of the channel store file (MyChannels.xml): folders and
// channels in document order, their attributes, and the folder totals built on the way. A store
// that loads is then saved and loaded again, which must give back as many channels and the same
// channel total at the root. The last byte picks the chunk size, and the whole input is the document.
#include "model/ChannelStoreLoader.h"

#include "model/RssChannelStore.h"
#include "support/FuzzInput.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Store times are local: fix the zone, so an input reproduces the same way every time.
    setenv("TZ", "Europe/Berlin", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    const uint8_t selector = quillan::fuzz::SelectorOf(data, size);

    // The tree start-up gives the loader: an unnamed root folder.
    quillan::RssChannelStore store;
    auto root = std::make_unique<quillan::RssObject>(u"");
    root->SetFlags(quillan::ObjectFlags::kRootOrNews);
    store.GetTree().SetRoot(std::make_unique<quillan::RssTreeNode>(std::move(root)));

    quillan::ChannelStoreLoader loader(store.GetChannels(), store.GetTree());
    if (!loader.Create()) {
        return 0;
    }
    if (!quillan::fuzz::ParseInChunks(loader, document, quillan::fuzz::ChunkSizeFor(selector))) {
        return 0;
    }

    static quillan::fuzz::ScratchFile saved("MyChannels.xml");
    const uint32_t channelTotal = store.GetRoot()->GetObject().GetChannelTotal();
    if (!store.SaveToFile(saved.Path())) {
        std::abort();
    }
    quillan::RssChannelStore reloaded;
    if (!reloaded.LoadFromFile(saved.Path()) || reloaded.GetChannels().size() != store.GetChannels().size() ||
        reloaded.GetRoot()->GetObject().GetChannelTotal() != channelTotal) {
        std::abort();
    }
    return 0;
}
