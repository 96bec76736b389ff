/*
 * Maps the reserved folder names to locale text numbers and English display names, and tells
 * whether a node lies under the weather folder.
 */
#include "model/ReservedFolders.h"

#include "model/RssTreeNode.h"
#include "platform/LetterCase.h"

#include <algorithm>

namespace quillan {

uint32_t GetReservedFolderTextId(std::u16string_view name) {
    if (name == ReservedFolders::kNews) {
        return 15;
    }
    if (name == ReservedFolders::kPodcast) {
        return 16;
    }
    if (name == ReservedFolders::kWeather) {
        return 17;
    }
    return 0;
}

std::u16string_view GetDefaultFolderDisplayName(std::u16string_view name) {
    switch (GetReservedFolderTextId(name)) {
    case 15:
        return u"News & RSS";
    case 16:
        return u"Podcasts";
    case 17:
        return u"Weather";
    default:
        return name;
    }
}

// The walk starts at the node itself, so the weather folder counts as inside itself, and a null
// node gives false. Unlike GetReservedFolderTextId, case is ignored here.
bool IsInWeatherFolder(const RssTreeNode* node) {
    for (; node; node = node->GetParent()) {
        if (EqualsIgnoringAsciiCase(node->GetObject().GetName(), ReservedFolders::kWeather)) {
            return true;
        }
    }
    return false;
}

} // namespace quillan
