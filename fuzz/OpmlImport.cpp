// Fuzzes the OPML import: pugixml's reading of the file, the outlines read into a temporary tree at
// any depth, and the merge into the subscription tree with its folder matching, dropping of feeds
// already subscribed and sorting. Merging the same file a second time must add nothing, and no
// feed address may end up subscribed twice. The input is the file.
#include "opml/OpmlImport.h"

#include "model/RssChannelStore.h"
#include "model/RssTree.h"
#include "support/FuzzInput.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static quillan::fuzz::ScratchFile file("import.opml");
    const std::string& path = file.Write(data, size);

    quillan::RssChannelStore store;
    if (!store.BuildDefaultSkeleton() || !quillan::ImportOpml(store, path)) {
        return 0;
    }
    std::unordered_set<std::u16string> links;
    for (const quillan::RssChannelObject* channel : store.GetChannels()) {
        if (!links.insert(channel->GetLink()).second) {
            std::abort();
        }
    }
    const size_t channels = store.GetChannels().size();
    quillan::RssTreeNode& firstFolder = *store.GetRoot()->GetChild(0);
    if (!quillan::MergeOpml(store, path, firstFolder) || store.GetChannels().size() != channels) {
        std::abort();
    }
    return 0;
}
