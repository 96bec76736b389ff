#pragma once

#include "platform/RegistryStore.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quillan {

// The sections settings live in, by number; only Account, Storage and General hold values.
enum class SettingsSection { Account = 1, Network = 2, Storage = 3, General = 4, Colors = 5, Audio = 6 };

// Every stored setting by name, in the order of the settings table; a misspelt name does not
// compile.
enum class SettingId {
    EmailIndex,
    RefreshOption,
    DownloadImages,
    DownloadAudio,
    DownloadTimeIndex,
    ArticleLengthIndex,
    ViewMode,
    ViewSpeed,
    TemperatureScale,
    FontSize,
    ListSortMode,
    LastRunVersion,
    CurrentVersion,
    AideRssPostRankState,
    AideRssPostRankLevel,
    AideRssPostRankMaxStories,
    ChannelIndex,
    ContentPath,
    LanguageId,
    ContactsPath,
    DesktopNotifications,
    WindowGeometry,
    // Not a setting: the number of settings.
    Count,
};

// One stored setting: its value name ("FontSize%d" style names take a list number), section, type and
// the value a read gives when nothing is stored.
struct SettingDescription {
    enum class Type { Dword, String };

    SettingId id;
    std::string_view name;
    SettingsSection section;
    Type type;
    uint32_t defaultDword = 0; // for "ListSortMode%d": the default of every list but list 2
    std::string_view summary;
};

// Every setting of the program with its default, read from and written to the settings store
// below Software\Orv\quillan. Nothing is cached: every read goes to the store.
class Settings {
public:
    // The settings of the home (its settings.reg).
    explicit Settings(const std::string& home);

    static std::span<const SettingDescription> GetDescriptions();
    static const SettingDescription& Describe(SettingId id);
    // The key path of a section, e.g. "Software\Orv\quillan\General"; empty for an unknown number.
    static std::string GetKeyPath(int section);

    uint32_t GetEmailIndex() const;
    void SetEmailIndex(uint32_t value);
    uint32_t GetRefreshOption() const;
    void SetRefreshOption(uint32_t value);
    uint32_t GetDownloadImages() const;
    void SetDownloadImages(uint32_t value);
    uint32_t GetDownloadAudio() const;
    void SetDownloadAudio(uint32_t value);
    uint32_t GetDownloadTimeIndex() const;
    void SetDownloadTimeIndex(uint32_t value);
    uint32_t GetArticleLengthIndex() const;
    void SetArticleLengthIndex(uint32_t value);
    uint32_t GetViewMode() const;
    void SetViewMode(uint32_t value);
    uint32_t GetViewSpeed() const;
    void SetViewSpeed(uint32_t value);
    uint32_t GetTemperatureScale() const;
    void SetTemperatureScale(uint32_t value);
    uint32_t GetFontSize(int list) const;
    void SetFontSize(int list, uint32_t value);
    uint32_t GetListSortMode(int list) const;
    void SetListSortMode(int list, uint32_t value);
    std::u16string GetLastRunVersion() const;
    void SetLastRunVersion(std::u16string_view value);
    std::u16string GetCurrentVersion() const;
    void SetCurrentVersion(std::u16string_view value);
    uint32_t GetAideRssPostRankState() const;
    void SetAideRssPostRankState(uint32_t value);
    uint32_t GetAideRssPostRankLevel() const;
    void SetAideRssPostRankLevel(uint32_t value);
    uint32_t GetAideRssPostRankMaxStories() const;
    void SetAideRssPostRankMaxStories(uint32_t value);
    uint32_t GetChannelIndex() const;
    void SetChannelIndex(uint32_t value);
    // The stored content path as written, empty when none is stored.
    std::u16string GetContentPathValue() const;
    void SetContentPathValue(std::u16string_view value);
    uint32_t GetLanguageId() const;
    void SetLanguageId(uint32_t value);
    // The folder of vCard files that sharing picks contacts from, as written; empty when none is
    // stored (the home's Contacts/ then).
    uint32_t GetDesktopNotifications() const;
    void SetDesktopNotifications(uint32_t value);
    std::u16string GetWindowGeometryValue() const;
    void SetWindowGeometryValue(std::u16string_view value);
    std::u16string GetContactsPathValue() const;
    void SetContactsPathValue(std::u16string_view value);

    // Access by value name for the command line: "FontSize3" names list 3 of "FontSize%d"; null when
    // the name is unknown. The stored readers give nothing when no readable value is stored.
    static const SettingDescription* Find(std::string_view name, int& listNumber);
    std::optional<uint32_t> ReadStoredDword(const SettingDescription& setting, int listNumber) const;
    std::optional<std::u16string> ReadStoredString(const SettingDescription& setting) const;
    static uint32_t GetDefaultDword(const SettingDescription& setting, int listNumber);
    bool WriteDword(const SettingDescription& setting, int listNumber, uint32_t value);
    bool WriteString(const SettingDescription& setting, std::u16string_view value);

private:
    uint32_t ReadDword(SettingId id, int listNumber = 0) const;
    void WriteDword(SettingId id, int listNumber, uint32_t value);
    std::u16string ReadString(SettingId id) const;
    void WriteString(SettingId id, std::u16string_view value);

    RegistryStore store_;
};

} // namespace quillan
