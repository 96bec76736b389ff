#pragma once

#include <cstdint>
#include <string_view>

namespace quillan {

class RssTreeNode;

// The folders every tree has directly below its root, shown under locale texts instead of names.
namespace ReservedFolders {
inline constexpr std::u16string_view kNews = u"~!NEWS";
inline constexpr std::u16string_view kPodcast = u"~!PODCAST";
inline constexpr std::u16string_view kWeather = u"~!WEATHER";
inline constexpr std::u16string_view kReservedPrefix = u"~!";
} // namespace ReservedFolders

// The locale text number under which a folder name is shown (15 news, 16 podcasts, 17 weather), or 0
// for a name that is shown as it is. The comparison is exact.
uint32_t GetReservedFolderTextId(std::u16string_view name);

// The English display name of a folder: the reserved names' texts, any other name unchanged.
std::u16string_view GetDefaultFolderDisplayName(std::u16string_view name);

// True when the node or one of its ancestors is the weather folder (name compared without case).
bool IsInWeatherFolder(const RssTreeNode* node);

} // namespace quillan
