#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
}

namespace quillan {

class Settings;

// What a text is, as the locale file sorts them: the section of a display it stands in.
enum LocaleCategory : unsigned {
    kLocaleMessages = 0,
    kLocaleLabels = 1,
    kLocaleMenuItems = 2,
    kLocaleButtons = 3,
};

// The state a menu item or button text is for; messages and labels have only the normal text.
enum LocaleState : unsigned {
    kLocaleNormal = 0,
    kLocaleSelected = 1, // menu items only
    kLocaleDisabled = 3,
};

// Display 0 holds the program's general texts; a dialog's texts are in the display numbered like
// its template.
inline constexpr unsigned kGeneralDisplay = 0;

// One language of the locale file, as the language page lists it.
struct LocaleLanguage {
    unsigned number = 0;
    std::u16string name;
    std::u16string charset;
};

// The interface texts of one locale file ("Locale.xml"), looked up by text number, display,
// category and state, with the program's string table as the fallback and a cache of the eight
// most recent lookups.
class Locale {
public:
    Locale();
    ~Locale();
    Locale(const Locale&) = delete;
    Locale& operator=(const Locale&) = delete;

    // Loads the locale file; false (and every lookup served by the string table) when the file is
    // missing or not well-formed.
    bool Load(const std::string& path);
    bool IsLoaded() const { return loaded_; }

    // Makes the language with that "id" current; false, leaving the current one, when the file is
    // not loaded or has no such language.
    bool SelectLanguage(unsigned number);
    unsigned GetLanguage() const { return language_; }

    // The "language" elements of the file in order; a missing, unreadable or negative "id" is 0.
    std::vector<LocaleLanguage> GetLanguages() const;

    // Fills `text` with the text of the key; true when one was found in the cache, the file or the
    // string table. Otherwise `text` is empty.
    bool GetText(std::u16string& text, unsigned number, unsigned display, unsigned category, unsigned state);

    // The file's own text of the key in the current language, as written (no cache, no string table,
    // no web address put in); false when the file has none.
    bool FindInFile(std::u16string& text, unsigned number, unsigned display, unsigned category,
                    unsigned state) const;

private:
    struct CacheEntry {
        unsigned number = 0;
        unsigned display = 0;
        unsigned category = 0;
        unsigned state = 0;
        std::u16string text;
    };
    static constexpr size_t kCacheSize = 8;

    bool FindInCache(std::u16string& text, unsigned number, unsigned display, unsigned category,
                     unsigned state);
    void AddToCache(CacheEntry entry);

    std::unique_ptr<pugi::xml_document> document_;
    bool loaded_ = false;
    unsigned language_ = 0;
    std::vector<CacheEntry> cache_; // most recent first
};

// The program's locale, loaded once at start-up and used on the user-interface thread.
bool LoadLocale(const std::string& path);
// Start-up's step: loads the home's Locale.xml (else the installed one) and selects the language of
// the setting "Language_Id". False when no file could be loaded: the string table then answers.
bool LoadProgramLocale(const Settings& settings);
bool SelectLanguage(unsigned number);
std::vector<LocaleLanguage> GetLanguages();
bool GetLocaleText(std::u16string& text, unsigned number, unsigned display, unsigned category,
                   unsigned state);

// The name a folder is shown under: the reserved folders' labels (15 "News & RSS", 16 "Podcasts",
// 17 "Weather"), any other name as it is.
std::u16string GetFolderDisplayName(std::u16string_view storedName);

// The text of the key, or an empty text when there is none.
std::u16string GetLocaleText(unsigned number, unsigned display = kGeneralDisplay,
                             unsigned category = kLocaleLabels, unsigned state = kLocaleNormal);

} // namespace quillan
