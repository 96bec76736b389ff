/*
 * Flattens the tree's groups into one list, puts it back in answer order with a stable sort on
 * item index, and makes one channel per item whose link has a host.
 */
#include "services/FeedCandidates.h"

#include "net/UrlHost.h"
#include "platform/Utf.h"

#include <algorithm>

namespace quillan {

std::vector<std::unique_ptr<RssChannelObject>> MakeFeedCandidates(const HeadlineTree& items) {
    std::vector<const RssNewsObject*> ordered;
    ordered.reserve(items.GetItemCount());
    for (size_t group = 0; group < items.GetGroupCount(); ++group) {
        const HeadlineTree::Group& ages = items.GetGroup(group);
        for (size_t index = 0; index < ages.GetItemCount(); ++index) {
            ordered.push_back(&ages.GetItem(index));
        }
    }
    // Stable, so items with equal indexes keep the order of their groups.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const RssNewsObject* left, const RssNewsObject* right) {
                         return left->GetItemIndex() < right->GetItemIndex();
                     });
    std::vector<std::unique_ptr<RssChannelObject>> candidates;
    for (const RssNewsObject* item : ordered) {
        // Items for which FindUrlHost finds no host are skipped.
        if (!FindUrlHost(ToUtf8(item->GetLink()))) {
            continue;
        }
        const std::u16string& title = item->GetName().empty() ? item->GetLink() : item->GetName();
        candidates.push_back(
            std::make_unique<RssChannelObject>(title, item->GetLink(), item->GetDescription()));
    }
    return candidates;
}

} // namespace quillan
