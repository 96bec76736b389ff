// Fuzzes the locale loader: pugixml's reading of Locale.xml, the language list, and the lookups of
// texts by language, display, category, state and number, with the cache, the string table as the
// fallback and the maker's web address put in. The input is the file.
#include "config/Locale.h"

#include "config/DeploymentSettings.h"
#include "support/FuzzInput.h"

#include <array>
#include <cstdint>
#include <string>

namespace {

// Numbers the shipped and test locale files use, and a few that no file does.
constexpr std::array<unsigned, 12> kNumbers = {0, 1, 3, 4, 7, 15, 20, 21, 57, 150, 1000, 32772};
constexpr std::array<unsigned, 3> kDisplays = {0, 105, 7};
constexpr std::array<unsigned, 3> kStates = {quillan::kLocaleNormal, quillan::kLocaleSelected,
                                             quillan::kLocaleDisabled};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Texts with "{website}" get the maker's site put in; never read the installation's files.
    quillan::DeploymentSettings settings;
    settings.SetMakerHost("www.example.com");
    quillan::DeploymentSettings::SetCurrent(settings);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static quillan::fuzz::ScratchFile file("Locale.xml");
    quillan::Locale locale;
    if (!locale.Load(file.Write(data, size))) {
        return 0;
    }
    std::vector<quillan::LocaleLanguage> languages = locale.GetLanguages();
    if (languages.size() > 4) {
        languages.resize(4);
    }
    std::u16string text;
    for (const quillan::LocaleLanguage& language : languages) {
        if (!locale.SelectLanguage(language.number)) {
            continue;
        }
        for (const unsigned number : kNumbers) {
            for (const unsigned display : kDisplays) {
                for (unsigned category = quillan::kLocaleMessages; category <= quillan::kLocaleButtons;
                     ++category) {
                    for (const unsigned state : kStates) {
                        locale.FindInFile(text, number, display, category, state);
                    }
                }
            }
            // Twice, the second time from the cache.
            locale.GetText(text, number, quillan::kGeneralDisplay, quillan::kLocaleLabels,
                           quillan::kLocaleNormal);
            locale.GetText(text, number, quillan::kGeneralDisplay, quillan::kLocaleLabels,
                           quillan::kLocaleNormal);
        }
    }
    return 0;
}
