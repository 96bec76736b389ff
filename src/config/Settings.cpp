/*
 * Maps each SettingId to a fixed description (value name, section, type, default) and reads and
 * writes those values in a RegistryStore kept in the home's settings.reg. Every read and write
 * looks up a description and turns its section number into a key path under the program's key. For
 * names ending in "%d" it also appends a list number to form the value name. When the store has
 * nothing, dword reads fall back to a per-setting default and string reads to an empty string. The
 * typed getters and setters are thin wrappers over four private helpers, while the
 * description-based public members serve callers that start from a value name found by Find.
 */
#include "config/Settings.h"

#include "platform/LetterCase.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace quillan {

namespace {

using Type = SettingDescription::Type;

// Both front ends (quillan and quillan-cli) are one program to the store.
constexpr std::string_view kProgramKey = "quillan";

// Indexed by SettingId: Describe takes entry static_cast<size_t>(id), so a new setting must go
// into SettingId and here at the same position, which the static_asserts below check at compile
// time. String entries carry 0 as defaultDword; their reads default to an empty string instead.
constexpr std::array kSettings{
    SettingDescription{SettingId::EmailIndex, "EmailIndex", SettingsSection::Account, Type::Dword, 0,
                       "index of the e-mail account used for sharing"},
    SettingDescription{SettingId::RefreshOption, "RefreshOption", SettingsSection::General, Type::Dword, 0,
                       "automatic refresh: 0 never, 1 on mains power, 2 hourly, 3 daily"},
    SettingDescription{SettingId::DownloadImages, "DownloadImages", SettingsSection::General, Type::Dword, 1,
                       "download story images (0/1)"},
    SettingDescription{SettingId::DownloadAudio, "DownloadAudio", SettingsSection::General, Type::Dword, 1,
                       "download podcast audio (0/1)"},
    SettingDescription{SettingId::DownloadTimeIndex, "DownloadTimeIndex", SettingsSection::General,
                       Type::Dword, 0, "podcast download-time choice"},
    SettingDescription{SettingId::ArticleLengthIndex, "ArticleLengthIndex", SettingsSection::General,
                       Type::Dword, 0, "headline list details: 0 off, 1 on"},
    SettingDescription{SettingId::ViewMode, "ViewMode", SettingsSection::General, Type::Dword, 0,
                       "story view: 0 page, 1 speed reading"},
    SettingDescription{SettingId::ViewSpeed, "ViewSpeed", SettingsSection::General, Type::Dword, 0,
                       "speed-reading speed, 0 to 3"},
    SettingDescription{SettingId::TemperatureScale, "TemperatureScale", SettingsSection::General, Type::Dword,
                       0, "weather temperature unit"},
    SettingDescription{SettingId::FontSize, "FontSize%d", SettingsSection::General, Type::Dword, 1,
                       "text size of list N: 0 small, 1 medium, 2 large"},
    SettingDescription{SettingId::ListSortMode, "ListSortMode%d", SettingsSection::General, Type::Dword, 0,
                       "order of list N (headlines, list 3: 0 by date, 1 by rank); list 2 defaults to 1"},
    SettingDescription{SettingId::LastRunVersion, "LastRunVersion", SettingsSection::General, Type::String, 0,
                       "program version of the last run"},
    SettingDescription{SettingId::CurrentVersion, "CurrentVersion", SettingsSection::General, Type::String, 0,
                       "version last offered by the update check"},
    SettingDescription{SettingId::AideRssPostRankState, "AideRssPostRankState", SettingsSection::General,
                       Type::Dword, 1, "PostRank filtering on (0/1)"},
    SettingDescription{SettingId::AideRssPostRankLevel, "AideRssPostRankLevel", SettingsSection::General,
                       Type::Dword, 0, "PostRank level choice"},
    SettingDescription{SettingId::AideRssPostRankMaxStories, "AideRssPostRankMaxStories",
                       SettingsSection::General, Type::Dword, 25, "PostRank maximum number of stories"},
    SettingDescription{SettingId::ChannelIndex, "ChannelIndex", SettingsSection::General, Type::Dword, 0,
                       "last channel number handed out"},
    SettingDescription{SettingId::ContentPath, "ContentPath", SettingsSection::Storage, Type::String, 0,
                       "where channel content is kept (empty: the home's Content/)"},
    SettingDescription{SettingId::LanguageId, "Language_Id", SettingsSection::General, Type::Dword, 0,
                       "language of the interface texts"},
    SettingDescription{SettingId::ContactsPath, "ContactsPath", SettingsSection::Account, Type::String, 0,
                       "folder of vCard files to share with (empty: the home's Contacts/)"},
    SettingDescription{SettingId::DesktopNotifications, "DesktopNotifications", SettingsSection::General,
                       Type::Dword, 1, "1 tells the desktop when a refresh brings new stories, 0 does not"},
    SettingDescription{SettingId::WindowGeometry, "WindowGeometry", SettingsSection::General, Type::String, 0,
                       "the GUI window's place and size when it last closed: x,y,width,height"},
};

// Indexed by section number minus one, so the order must follow the SettingsSection numbering:
// section 4 (General) is element 3.
constexpr std::array<std::string_view, 6> kSectionNames{"Account", "Network", "Storage",
                                                        "General", "Colors",  "Audio"};

// A name ending in %d stands for one stored value per list, as with FontSize%d.
bool IsListSetting(const SettingDescription& setting) {
    return setting.name.ends_with("%d");
}

// Drops the two-character %d suffix: "FontSize%d" gives "FontSize"; other names come back whole.
std::string_view BaseName(const SettingDescription& setting) {
    return IsListSetting(setting) ? setting.name.substr(0, setting.name.size() - 2) : setting.name;
}

// Value name used in the store: FontSize%d with list 3 gives "FontSize3". For a setting without %d
// the list number is ignored, so the 0 the setters pass never reaches the name.
std::string ValueName(const SettingDescription& setting, int listNumber) {
    std::string name(BaseName(setting));
    if (IsListSetting(setting)) {
        name += std::to_string(listNumber);
    }
    return name;
}

// Evaluated at compile time; false as soon as an entry's id differs from its position.
constexpr bool TableFollowsTheIds() {
    for (size_t index = 0; index < kSettings.size(); ++index) {
        if (static_cast<size_t>(kSettings[index].id) != index) {
            return false;
        }
    }
    return true;
}
static_assert(TableFollowsTheIds(), "kSettings lists the settings in the order of SettingId");
// Together with the order check, this makes Describe's direct index valid for every id below
// Count.
static_assert(kSettings.size() == static_cast<size_t>(SettingId::Count), "kSettings lists every SettingId");

} // namespace

// Plain concatenation: home must already end with a path separator, e.g. home "q/" gives
// "q/settings.reg".
Settings::Settings(const std::string& home) : store_(home + "settings.reg") {}

// Spans the whole table in SettingId order.
std::span<const SettingDescription> Settings::GetDescriptions() {
    return kSettings;
}

// No range check: id must be below SettingId::Count, which the table covers.
const SettingDescription& Settings::Describe(SettingId id) {
    return kSettings[static_cast<size_t>(id)];
}

// Only 1 to 6 map to a name, e.g. 3 gives the program key followed by \Storage; 0 or 7 give an
// empty string.
std::string Settings::GetKeyPath(int section) {
    if (section < 1 || section > static_cast<int>(kSectionNames.size())) {
        return {};
    }
    return "Software\\Orv\\" + std::string(kProgramKey) + "\\" + std::string(kSectionNames[section - 1]);
}

// Scans the table in order and returns the first match; listNumber is reset to 0 first, so it is 0
// for a plain setting and for a miss.
const SettingDescription* Settings::Find(std::string_view name, int& listNumber) {
    listNumber = 0;
    for (const auto& setting : kSettings) {
        const std::string_view base = BaseName(setting);
        // A plain setting must match the whole name, compared with EqualsIgnoringAsciiCase.
        if (!IsListSetting(setting)) {
            if (EqualsIgnoringAsciiCase(name, base)) {
                return &setting;
            }
            continue;
        }
        // A list name needs the base followed by one to nine characters, all checked to be digits
        // below. At most nine digits keep the number below 1,000,000,000, inside the int that
        // std::stoi returns. Example: "fontsize12" matches FontSize%d with listNumber 12, while
        // "FontSize" alone or with ten digits is rejected.
        if (name.size() <= base.size() || name.size() > base.size() + 9 ||
            !EqualsIgnoringAsciiCase(name.substr(0, base.size()), base)) {
            continue;
        }
        const std::string_view digits = name.substr(base.size());
        if (std::all_of(digits.begin(), digits.end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
            // Leading zeros are accepted: "FontSize03" gives list 3, which reads and writes the
            // same value name as "FontSize3".
            listNumber = std::stoi(std::string(digits));
            return &setting;
        }
    }
    // Unknown name; listNumber stays 0.
    return nullptr;
}

// List 2 of ListSortMode is the one exception to the table default: it defaults to 1, every other
// list to the table's 0.
uint32_t Settings::GetDefaultDword(const SettingDescription& setting, int listNumber) {
    if (setting.id == SettingId::ListSortMode && listNumber == 2) {
        return 1;
    }
    return setting.defaultDword;
}

// Empty when the store holds no readable dword under the section's key and the list's value name.
std::optional<uint32_t> Settings::ReadStoredDword(const SettingDescription& setting, int listNumber) const {
    return store_.ReadDword(GetKeyPath(static_cast<int>(setting.section)), ValueName(setting, listNumber));
}

// Strings take no list number: the table's name is used directly as the value name.
std::optional<std::u16string> Settings::ReadStoredString(const SettingDescription& setting) const {
    return store_.ReadString(GetKeyPath(static_cast<int>(setting.section)), setting.name);
}

// Returns the store's result, unlike the id-based overload, which drops it.
bool Settings::WriteDword(const SettingDescription& setting, int listNumber, uint32_t value) {
    return store_.WriteDword(GetKeyPath(static_cast<int>(setting.section)), ValueName(setting, listNumber),
                             value);
}

bool Settings::WriteString(const SettingDescription& setting, std::u16string_view value) {
    return store_.WriteString(GetKeyPath(static_cast<int>(setting.section)), setting.name, value);
}

// Falls back to GetDefaultDword when nothing is stored, so an unset FontSize reads 1 and an unset
// list 2 of ListSortMode reads 1.
uint32_t Settings::ReadDword(SettingId id, int listNumber) const {
    const SettingDescription& setting = Describe(id);
    return ReadStoredDword(setting, listNumber).value_or(GetDefaultDword(setting, listNumber));
}

// The store's result is discarded, so the typed setters cannot tell their caller whether the write
// succeeded.
void Settings::WriteDword(SettingId id, int listNumber, uint32_t value) {
    WriteDword(Describe(id), listNumber, value);
}

// An unset string reads as empty, so to the getters an empty stored value and no stored value look
// the same.
std::u16string Settings::ReadString(SettingId id) const {
    return ReadStoredString(Describe(id)).value_or(std::u16string());
}

void Settings::WriteString(SettingId id, std::u16string_view value) {
    WriteString(Describe(id), value);
}

// Each getter and setter below names one SettingId; the setters of settings without a list pass
// list 0, which ValueName ignores.
uint32_t Settings::GetEmailIndex() const {
    return ReadDword(SettingId::EmailIndex);
}
void Settings::SetEmailIndex(uint32_t value) {
    WriteDword(SettingId::EmailIndex, 0, value);
}
uint32_t Settings::GetRefreshOption() const {
    return ReadDword(SettingId::RefreshOption);
}
void Settings::SetRefreshOption(uint32_t value) {
    WriteDword(SettingId::RefreshOption, 0, value);
}
uint32_t Settings::GetDownloadImages() const {
    return ReadDword(SettingId::DownloadImages);
}
void Settings::SetDownloadImages(uint32_t value) {
    WriteDword(SettingId::DownloadImages, 0, value);
}
uint32_t Settings::GetDownloadAudio() const {
    return ReadDword(SettingId::DownloadAudio);
}
void Settings::SetDownloadAudio(uint32_t value) {
    WriteDword(SettingId::DownloadAudio, 0, value);
}
uint32_t Settings::GetDownloadTimeIndex() const {
    return ReadDword(SettingId::DownloadTimeIndex);
}
void Settings::SetDownloadTimeIndex(uint32_t value) {
    WriteDword(SettingId::DownloadTimeIndex, 0, value);
}
uint32_t Settings::GetArticleLengthIndex() const {
    return ReadDword(SettingId::ArticleLengthIndex);
}
void Settings::SetArticleLengthIndex(uint32_t value) {
    WriteDword(SettingId::ArticleLengthIndex, 0, value);
}
uint32_t Settings::GetViewMode() const {
    return ReadDword(SettingId::ViewMode);
}
void Settings::SetViewMode(uint32_t value) {
    WriteDword(SettingId::ViewMode, 0, value);
}
uint32_t Settings::GetViewSpeed() const {
    return ReadDword(SettingId::ViewSpeed);
}
void Settings::SetViewSpeed(uint32_t value) {
    WriteDword(SettingId::ViewSpeed, 0, value);
}
uint32_t Settings::GetTemperatureScale() const {
    return ReadDword(SettingId::TemperatureScale);
}
void Settings::SetTemperatureScale(uint32_t value) {
    WriteDword(SettingId::TemperatureScale, 0, value);
}
// list is appended to FontSize to form the value name; nothing here limits it to lists that exist.
uint32_t Settings::GetFontSize(int list) const {
    return ReadDword(SettingId::FontSize, list);
}
void Settings::SetFontSize(int list, uint32_t value) {
    WriteDword(SettingId::FontSize, list, value);
}
// Unset lists read 0, except list 2, which reads 1.
uint32_t Settings::GetListSortMode(int list) const {
    return ReadDword(SettingId::ListSortMode, list);
}
void Settings::SetListSortMode(int list, uint32_t value) {
    WriteDword(SettingId::ListSortMode, list, value);
}
// Empty when nothing is stored.
std::u16string Settings::GetLastRunVersion() const {
    return ReadString(SettingId::LastRunVersion);
}
void Settings::SetLastRunVersion(std::u16string_view value) {
    WriteString(SettingId::LastRunVersion, value);
}
std::u16string Settings::GetCurrentVersion() const {
    return ReadString(SettingId::CurrentVersion);
}
void Settings::SetCurrentVersion(std::u16string_view value) {
    WriteString(SettingId::CurrentVersion, value);
}
uint32_t Settings::GetAideRssPostRankState() const {
    return ReadDword(SettingId::AideRssPostRankState);
}
void Settings::SetAideRssPostRankState(uint32_t value) {
    WriteDword(SettingId::AideRssPostRankState, 0, value);
}
uint32_t Settings::GetAideRssPostRankLevel() const {
    return ReadDword(SettingId::AideRssPostRankLevel);
}
void Settings::SetAideRssPostRankLevel(uint32_t value) {
    WriteDword(SettingId::AideRssPostRankLevel, 0, value);
}
uint32_t Settings::GetAideRssPostRankMaxStories() const {
    return ReadDword(SettingId::AideRssPostRankMaxStories);
}
void Settings::SetAideRssPostRankMaxStories(uint32_t value) {
    WriteDword(SettingId::AideRssPostRankMaxStories, 0, value);
}
uint32_t Settings::GetChannelIndex() const {
    return ReadDword(SettingId::ChannelIndex);
}
void Settings::SetChannelIndex(uint32_t value) {
    WriteDword(SettingId::ChannelIndex, 0, value);
}
// Gives the stored text only; an empty result is left for the caller to turn into a path.
std::u16string Settings::GetContentPathValue() const {
    return ReadString(SettingId::ContentPath);
}
void Settings::SetContentPathValue(std::u16string_view value) {
    WriteString(SettingId::ContentPath, value);
}
uint32_t Settings::GetLanguageId() const {
    return ReadDword(SettingId::LanguageId);
}
void Settings::SetLanguageId(uint32_t value) {
    WriteDword(SettingId::LanguageId, 0, value);
}
uint32_t Settings::GetDesktopNotifications() const {
    return ReadDword(SettingId::DesktopNotifications);
}
void Settings::SetDesktopNotifications(uint32_t value) {
    WriteDword(SettingId::DesktopNotifications, 0, value);
}
// Returned as stored; nothing here parses the x,y,width,height form.
std::u16string Settings::GetWindowGeometryValue() const {
    return ReadString(SettingId::WindowGeometry);
}
void Settings::SetWindowGeometryValue(std::u16string_view value) {
    WriteString(SettingId::WindowGeometry, value);
}
std::u16string Settings::GetContactsPathValue() const {
    return ReadString(SettingId::ContactsPath);
}
void Settings::SetContactsPathValue(std::u16string_view value) {
    WriteString(SettingId::ContactsPath, value);
}

} // namespace quillan
