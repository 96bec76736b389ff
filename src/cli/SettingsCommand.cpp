/*
 * Runs the settings command. With no arguments it lists every described setting with its stored
 * value, or its default marked "(default)". With a name it prints that one value, and with a name
 * and a value it writes it. Settings::Find turns the typed name into a description and a list
 * number, and ValueText and DisplayName use that number. Numbers go through ParseDword before
 * WriteDword, and text is converted to UTF-16 for WriteString.
 */
#include "cli/SettingsCommand.h"

#include "config/Settings.h"
#include "platform/Utf.h"

#include <charconv>
#include <ostream>

namespace quillan::cli {

namespace {

// The list numbers the program reads: 2 the channel list, 3 the headline list, 4 the story view.
constexpr int kFontSizeLists[] = {3, 4};
// The list numbers each per-list setting is printed for when everything is listed; settings
// without "%d" are printed once with 0.
constexpr int kSortModeLists[] = {2, 3};

// Replaces a trailing "%d" with the list number, so "FontSize%d" with 3 becomes "FontSize3". Any
// other name is returned unchanged, whatever the number.
std::string DisplayName(const SettingDescription& setting, int listNumber) {
    std::string name(setting.name);
    if (name.ends_with("%d")) {
        name.resize(name.size() - 2);
        name += std::to_string(listNumber);
    }
    return name;
}

std::string ValueText(const Settings& settings, const SettingDescription& setting, int listNumber,
                      bool& isDefault) {
    // Text settings are read without a list number. A missing one prints as "" and counts as the
    // default.
    if (setting.type == SettingDescription::Type::String) {
        const auto stored = settings.ReadStoredString(setting);
        isDefault = !stored;
        return "\"" + ToUtf8(stored.value_or(u"")) + "\"";
    }
    const auto stored = settings.ReadStoredDword(setting, listNumber);
    isDefault = !stored;
    // A number that was never stored shows the default for this list.
    return std::to_string(stored.value_or(Settings::GetDefaultDword(setting, listNumber)));
}

void PrintSetting(CliContext& context, const Settings& settings, const SettingDescription& setting,
                  int listNumber) {
    bool isDefault = false;
    const std::string value = ValueText(settings, setting, listNumber, isDefault);
    context.out << DisplayName(setting, listNumber) << " = " << value << (isDefault ? " (default)" : "")
                << '\n';
}

// Accepts decimal or 0x/0X hexadecimal: "0x1F" gives 31. "" and "0x" fail because nothing is left
// to parse, "12a" fails because parsing stops before the end, "-1" fails for the unsigned target,
// and anything above 4294967295 fails as out of range.
bool ParseDword(const std::string& text, uint32_t& value) {
    const bool hex = text.starts_with("0x") || text.starts_with("0X");
    const char* begin = text.data() + (hex ? 2 : 0);
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(begin, end, value, hex ? 16 : 10);
    return begin != end && error == std::errc() && stop == end;
}

} // namespace

int RunSettingsCommand(CliContext& context, std::span<const std::string> arguments) {
    Settings settings(context.home);
    if (arguments.empty()) {
        for (const auto& setting : Settings::GetDescriptions()) {
            if (setting.name == "FontSize%d") {
                for (const int list : kFontSizeLists) {
                    PrintSetting(context, settings, setting, list);
                }
            } else if (setting.name == "ListSortMode%d") {
                for (const int list : kSortModeLists) {
                    PrintSetting(context, settings, setting, list);
                }
            } else {
                PrintSetting(context, settings, setting, 0);
            }
        }
        return kExitOk;
    }
    // Three or more arguments are a usage error, checked before the name is looked up.
    if (arguments.size() > 2) {
        context.err << "quillan-cli: settings takes at most a name and a value\n";
        return kExitUsage;
    }
    int listNumber = 0;
    // Find also sets listNumber from the name, e.g. 3 for "FontSize3".
    const SettingDescription* setting = Settings::Find(arguments[0], listNumber);
    if (!setting) {
        context.err << "quillan-cli: unknown setting '" << arguments[0]
                    << "' (quillan-cli settings lists them)\n";
        return kExitUsage;
    }
    if (arguments.size() == 1) {
        bool isDefault = false;
        // A single value is printed bare, without the name or the "(default)" mark.
        context.out << ValueText(settings, *setting, listNumber, isDefault) << '\n';
        return kExitOk;
    }
    bool written = false;
    if (setting->type == SettingDescription::Type::String) {
        written = settings.WriteString(*setting, ToUtf16(arguments[1]));
    } else {
        uint32_t value = 0;
        if (!ParseDword(arguments[1], value)) {
            context.err << "quillan-cli: '" << arguments[1] << "' is not a number from 0 to 4294967295 for "
                        << DisplayName(*setting, listNumber) << '\n';
            return kExitUsage;
        }
        written = settings.WriteDword(*setting, listNumber, value);
    }
    if (!written) {
        context.err << "quillan-cli: cannot write the settings file in " << context.home << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace quillan::cli
