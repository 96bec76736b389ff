#include "config/Settings.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace quillan {

namespace {

using Type = SettingDescription::Type;

// Both front ends (quillan and quillan-cli) are one program to the store.
constexpr std::string_view kProgramKey = "quillan";

constexpr std::array kSettings{
    SettingDescription{"EmailIndex", SettingsSection::Account, Type::Dword, 0,
                       "index of the e-mail account used for sharing"},
    SettingDescription{"RefreshOption", SettingsSection::General, Type::Dword, 0,
                       "automatic refresh: 0 never, 1 on mains power, 2 hourly, 3 daily"},
    SettingDescription{"DownloadImages", SettingsSection::General, Type::Dword, 1,
                       "download story images (0/1)"},
    SettingDescription{"DownloadAudio", SettingsSection::General, Type::Dword, 1,
                       "download podcast audio (0/1)"},
    SettingDescription{"DownloadTimeIndex", SettingsSection::General, Type::Dword, 0,
                       "podcast download-time choice"},
    SettingDescription{"ArticleLengthIndex", SettingsSection::General, Type::Dword, 0,
                       "headline list details: 0 off, 1 on"},
    SettingDescription{"ViewMode", SettingsSection::General, Type::Dword, 0,
                       "story view: 0 page, 1 speed reading"},
    SettingDescription{"ViewSpeed", SettingsSection::General, Type::Dword, 0, "speed-reading speed, 0 to 3"},
    SettingDescription{"TemperatureScale", SettingsSection::General, Type::Dword, 0,
                       "weather temperature unit"},
    SettingDescription{"FontSize%d", SettingsSection::General, Type::Dword, 1,
                       "text size of list N: 0 small, 1 medium, 2 large"},
    SettingDescription{"ListSortMode%d", SettingsSection::General, Type::Dword, 0,
                       "order of list N (headlines, list 3: 0 by date, 1 by rank); list 2 defaults to 1"},
    SettingDescription{"LastRunVersion", SettingsSection::General, Type::String, 0,
                       "program version of the last run"},
    SettingDescription{"CurrentVersion", SettingsSection::General, Type::String, 0,
                       "version last offered by the update check"},
    SettingDescription{"AideRssPostRankState", SettingsSection::General, Type::Dword, 1,
                       "PostRank filtering on (0/1)"},
    SettingDescription{"AideRssPostRankLevel", SettingsSection::General, Type::Dword, 0,
                       "PostRank level choice"},
    SettingDescription{"AideRssPostRankMaxStories", SettingsSection::General, Type::Dword, 25,
                       "PostRank maximum number of stories"},
    SettingDescription{"ChannelIndex", SettingsSection::General, Type::Dword, 0,
                       "last channel number handed out"},
    SettingDescription{"ContentPath", SettingsSection::Storage, Type::String, 0,
                       "where channel content is kept (empty: the home's Content/)"},
    SettingDescription{"Language_Id", SettingsSection::General, Type::Dword, 0,
                       "language of the interface texts"},
};

constexpr std::array<std::string_view, 6> kSectionNames{"Account", "Network", "Storage",
                                                        "General", "Colors",  "Audio"};

bool IsListSetting(const SettingDescription& setting) {
    return setting.name.ends_with("%d");
}

std::string_view BaseName(const SettingDescription& setting) {
    return IsListSetting(setting) ? setting.name.substr(0, setting.name.size() - 2) : setting.name;
}

std::string ValueName(const SettingDescription& setting, int listNumber) {
    std::string name(BaseName(setting));
    if (IsListSetting(setting)) {
        name += std::to_string(listNumber);
    }
    return name;
}

const SettingDescription& Describe(std::string_view name) {
    return *std::find_if(kSettings.begin(), kSettings.end(),
                         [&](const SettingDescription& setting) { return setting.name == name; });
}

bool EqualsIgnoringCase(std::string_view left, std::string_view right) {
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

Settings::Settings(const std::string& home) : store_(home + "settings.reg") {}

std::span<const SettingDescription> Settings::GetDescriptions() {
    return kSettings;
}

std::string Settings::GetKeyPath(int section) {
    if (section < 1 || section > static_cast<int>(kSectionNames.size())) {
        return {};
    }
    return "Software\\Orv\\" + std::string(kProgramKey) + "\\" + std::string(kSectionNames[section - 1]);
}

const SettingDescription* Settings::Find(std::string_view name, int& listNumber) {
    listNumber = 0;
    for (const auto& setting : kSettings) {
        const std::string_view base = BaseName(setting);
        if (!IsListSetting(setting)) {
            if (EqualsIgnoringCase(name, base)) {
                return &setting;
            }
            continue;
        }
        if (name.size() <= base.size() || name.size() > base.size() + 9 ||
            !EqualsIgnoringCase(name.substr(0, base.size()), base)) {
            continue;
        }
        const std::string_view digits = name.substr(base.size());
        if (std::all_of(digits.begin(), digits.end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
            listNumber = std::stoi(std::string(digits));
            return &setting;
        }
    }
    return nullptr;
}

uint32_t Settings::GetDefaultDword(const SettingDescription& setting, int listNumber) {
    if (setting.name == "ListSortMode%d" && listNumber == 2) {
        return 1;
    }
    return setting.defaultDword;
}

std::optional<uint32_t> Settings::ReadStoredDword(const SettingDescription& setting, int listNumber) const {
    return store_.ReadDword(GetKeyPath(static_cast<int>(setting.section)), ValueName(setting, listNumber));
}

std::optional<std::u16string> Settings::ReadStoredString(const SettingDescription& setting) const {
    return store_.ReadString(GetKeyPath(static_cast<int>(setting.section)), setting.name);
}

bool Settings::WriteDword(const SettingDescription& setting, int listNumber, uint32_t value) {
    return store_.WriteDword(GetKeyPath(static_cast<int>(setting.section)), ValueName(setting, listNumber),
                             value);
}

bool Settings::WriteString(const SettingDescription& setting, std::u16string_view value) {
    return store_.WriteString(GetKeyPath(static_cast<int>(setting.section)), setting.name, value);
}

uint32_t Settings::ReadDword(std::string_view name, int listNumber) const {
    const SettingDescription& setting = Describe(name);
    return ReadStoredDword(setting, listNumber).value_or(GetDefaultDword(setting, listNumber));
}

void Settings::WriteDword(std::string_view name, uint32_t value, int listNumber) {
    WriteDword(Describe(name), listNumber, value);
}

std::u16string Settings::ReadString(std::string_view name) const {
    return ReadStoredString(Describe(name)).value_or(std::u16string());
}

void Settings::WriteString(std::string_view name, std::u16string_view value) {
    WriteString(Describe(name), value);
}

uint32_t Settings::GetEmailIndex() const {
    return ReadDword("EmailIndex");
}
void Settings::SetEmailIndex(uint32_t value) {
    WriteDword("EmailIndex", value);
}
uint32_t Settings::GetRefreshOption() const {
    return ReadDword("RefreshOption");
}
void Settings::SetRefreshOption(uint32_t value) {
    WriteDword("RefreshOption", value);
}
uint32_t Settings::GetDownloadImages() const {
    return ReadDword("DownloadImages");
}
void Settings::SetDownloadImages(uint32_t value) {
    WriteDword("DownloadImages", value);
}
uint32_t Settings::GetDownloadAudio() const {
    return ReadDword("DownloadAudio");
}
void Settings::SetDownloadAudio(uint32_t value) {
    WriteDword("DownloadAudio", value);
}
uint32_t Settings::GetDownloadTimeIndex() const {
    return ReadDword("DownloadTimeIndex");
}
void Settings::SetDownloadTimeIndex(uint32_t value) {
    WriteDword("DownloadTimeIndex", value);
}
uint32_t Settings::GetArticleLengthIndex() const {
    return ReadDword("ArticleLengthIndex");
}
void Settings::SetArticleLengthIndex(uint32_t value) {
    WriteDword("ArticleLengthIndex", value);
}
uint32_t Settings::GetViewMode() const {
    return ReadDword("ViewMode");
}
void Settings::SetViewMode(uint32_t value) {
    WriteDword("ViewMode", value);
}
uint32_t Settings::GetViewSpeed() const {
    return ReadDword("ViewSpeed");
}
void Settings::SetViewSpeed(uint32_t value) {
    WriteDword("ViewSpeed", value);
}
uint32_t Settings::GetTemperatureScale() const {
    return ReadDword("TemperatureScale");
}
void Settings::SetTemperatureScale(uint32_t value) {
    WriteDword("TemperatureScale", value);
}
uint32_t Settings::GetFontSize(int list) const {
    return ReadDword("FontSize%d", list);
}
void Settings::SetFontSize(int list, uint32_t value) {
    WriteDword("FontSize%d", value, list);
}
uint32_t Settings::GetListSortMode(int list) const {
    return ReadDword("ListSortMode%d", list);
}
void Settings::SetListSortMode(int list, uint32_t value) {
    WriteDword("ListSortMode%d", value, list);
}
std::u16string Settings::GetLastRunVersion() const {
    return ReadString("LastRunVersion");
}
void Settings::SetLastRunVersion(std::u16string_view value) {
    WriteString("LastRunVersion", value);
}
std::u16string Settings::GetCurrentVersion() const {
    return ReadString("CurrentVersion");
}
void Settings::SetCurrentVersion(std::u16string_view value) {
    WriteString("CurrentVersion", value);
}
uint32_t Settings::GetAideRssPostRankState() const {
    return ReadDword("AideRssPostRankState");
}
void Settings::SetAideRssPostRankState(uint32_t value) {
    WriteDword("AideRssPostRankState", value);
}
uint32_t Settings::GetAideRssPostRankLevel() const {
    return ReadDword("AideRssPostRankLevel");
}
void Settings::SetAideRssPostRankLevel(uint32_t value) {
    WriteDword("AideRssPostRankLevel", value);
}
uint32_t Settings::GetAideRssPostRankMaxStories() const {
    return ReadDword("AideRssPostRankMaxStories");
}
void Settings::SetAideRssPostRankMaxStories(uint32_t value) {
    WriteDword("AideRssPostRankMaxStories", value);
}
uint32_t Settings::GetChannelIndex() const {
    return ReadDword("ChannelIndex");
}
void Settings::SetChannelIndex(uint32_t value) {
    WriteDword("ChannelIndex", value);
}
std::u16string Settings::GetContentPathValue() const {
    return ReadString("ContentPath");
}
void Settings::SetContentPathValue(std::u16string_view value) {
    WriteString("ContentPath", value);
}
uint32_t Settings::GetLanguageId() const {
    return ReadDword("Language_Id");
}
void Settings::SetLanguageId(uint32_t value) {
    WriteDword("Language_Id", value);
}

} // namespace quillan
