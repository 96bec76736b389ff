/*
 * Answers interface-text lookups from a parsed locale XML document held by one process-wide
 * Locale. A key is a text number, a display, a category and a state: the category picks a section
 * element and the state picks an element name inside the item, below language, displays and
 * display elements matched by decimal "id". GetText tries the eight-entry cache, then the file,
 * then the string table, and caches what it finds. Neither Load nor SelectLanguage clears that
 * cache.
 */
#include "config/Locale.h"

#include "config/Paths.h"
#include "config/Settings.h"
#include "config/StringTable.h"
#include "model/ReservedFolders.h"
#include "platform/LetterCase.h"
#include "platform/Utf.h"

#include <charconv>
#include <limits>
#include <pugixml.hpp>

namespace quillan {

namespace {

// The first child element, of any name, whose "id" attribute reads exactly as the number in decimal.
pugi::xml_node FindChildById(pugi::xml_node parent, const std::string& id) {
    // The compare is textual, so an id of "07" does not match number 7, and the element's name is
    // not checked.
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && id == child.attribute("id").value()) {
            return child;
        }
    }
    return {};
}

pugi::xml_node FindChildIgnoringCase(pugi::xml_node parent, const char* name) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && EqualsIgnoringAsciiCase(child.name(), name)) {
            return child;
        }
    }
    return {};
}

// The section element that holds a category's texts, or null for any other category, which makes
// FindInFile fail.
const char* GetSectionName(unsigned category) {
    switch (category) {
    case kLocaleMessages:
        return "messages";
    case kLocaleLabels:
        return "labels";
    case kLocaleMenuItems:
        return "menu_items";
    case kLocaleButtons:
        return "buttons";
    default:
        return nullptr;
    }
}

// The element name of a text in its section, or null for a state the category does not have.
const char* GetStateName(unsigned category, unsigned state) {
    switch (category) {
    case kLocaleMessages:
    case kLocaleLabels:
        return "text";
    case kLocaleMenuItems:
        return state == kLocaleNormal     ? "normal"
               : state == kLocaleSelected ? "selected"
               : state == kLocaleDisabled ? "disabled"
                                          : nullptr;
    case kLocaleButtons:
        return state == kLocaleNormal ? "normal" : state == kLocaleDisabled ? "disabled" : nullptr;
    default:
        return nullptr;
    }
}

// All the character data below the element, in document order, walked without recursion.
std::string CollectText(pugi::xml_node element) {
    std::string text;
    pugi::xml_node current = element.first_child();
    while (current) {
        if (current.type() == pugi::node_pcdata || current.type() == pugi::node_cdata) {
            text += current.value();
        }
        // The walk descends first. A node without children climbs to the nearest ancestor that has
        // a next sibling, stopping at `element` so it never leaves the subtree;
        // <text>a<b>c</b>d</text> yields "acd".
        if (current.first_child()) {
            current = current.first_child();
            continue;
        }
        while (current && current != element && !current.next_sibling()) {
            current = current.parent();
        }
        current = current == element ? pugi::xml_node() : current.next_sibling();
    }
    return text;
}

// A language number as the file writes it; missing, unreadable or negative gives 0.
unsigned ReadLanguageNumber(const char* value) {
    std::string_view text(value);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    unsigned long long number = 0;
    // " +12" reads 12, and so does "12x", since from_chars stops at the first non-digit; "-3", an
    // empty value and anything above the unsigned range give 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || number > std::numeric_limits<unsigned>::max()) {
        return 0;
    }
    return static_cast<unsigned>(number);
}

Locale& GetProgramLocale() {
    // Created at the first call; every free function below shares this one object.
    static Locale locale;
    return locale;
}

} // namespace

Locale::Locale() = default;

Locale::~Locale() = default;

bool Locale::Load(const std::string& path) {
    // Cleared first, so a failed load leaves the object unloaded rather than serving the previous
    // document.
    loaded_ = false;
    auto document = std::make_unique<pugi::xml_document>();
    // No DOCTYPE processing: the file can name no other file and expand no entities of its own.
    if (!document->load_file(path.c_str(), pugi::parse_default, pugi::encoding_auto)) {
        document_.reset();
        return false;
    }
    document_ = std::move(document);
    loaded_ = true;
    return true;
}

bool Locale::SelectLanguage(unsigned number) {
    if (!loaded_) {
        return false;
    }
    // Any child element of the root with that id counts, whatever its name, and a miss leaves
    // language_ unchanged.
    if (!FindChildById(document_->document_element(), std::to_string(number))) {
        return false;
    }
    language_ = number;
    return true;
}

std::vector<LocaleLanguage> Locale::GetLanguages() const {
    std::vector<LocaleLanguage> languages;
    if (!loaded_) {
        return languages;
    }
    // Only children named exactly "language" are listed, while SelectLanguage accepts any element
    // by its id.
    for (pugi::xml_node language : document_->document_element().children("language")) {
        languages.push_back({ReadLanguageNumber(language.attribute("id").value()),
                             ToUtf16(language.attribute("name").value()),
                             ToUtf16(language.attribute("charset").value())});
    }
    return languages;
}

bool Locale::GetText(std::u16string& text, unsigned number, unsigned display, unsigned category,
                     unsigned state) {
    text.clear();
    if (FindInCache(text, number, display, category, state)) {
        return true;
    }
    if (FindInFile(text, number, display, category, state)) {
        // Only texts from the file get the maker's web address put in; string-table texts are
        // cached as they were loaded.
        text = InsertMakersWebAddress(text);
    } else if (!LoadStringTableText(number, text)) {
        return false;
    }
    AddToCache({number, display, category, state, text});
    return true;
}

bool Locale::FindInCache(std::u16string& text, unsigned number, unsigned display, unsigned category,
                         unsigned state) {
    for (size_t index = 0; index < cache_.size(); ++index) {
        const CacheEntry& entry = cache_[index];
        if (entry.number == number && entry.display == display && entry.category == category &&
            entry.state == state) {
            text = entry.text;
            // A hit in the back half trades places with the front entry.
            if (index >= kCacheSize / 2) {
                std::swap(cache_[index], cache_[0]);
            }
            return true;
        }
    }
    return false;
}

bool Locale::FindInFile(std::u16string& text, unsigned number, unsigned display, unsigned category,
                        unsigned state) const {
    text.clear();
    const char* sectionName = GetSectionName(category);
    const char* stateName = GetStateName(category, state);
    if (!loaded_ || !sectionName || !stateName) {
        return false;
    }
    // The language element is looked up again on every call from language_, which stays 0 until a
    // SelectLanguage succeeds.
    const pugi::xml_node language = FindChildById(document_->document_element(), std::to_string(language_));
    if (!language) {
        return false;
    }
    const std::string displayId = std::to_string(display);
    pugi::xml_node displayElement;
    // There may be several "displays" elements; they are searched in order until one holds the
    // display id.
    for (pugi::xml_node displays = language.first_child(); displays && !displayElement;
         displays = displays.next_sibling()) {
        if (displays.type() == pugi::node_element && EqualsIgnoringAsciiCase(displays.name(), "displays")) {
            displayElement = FindChildById(displays, displayId);
        }
    }
    // When an earlier step found nothing, pugixml's null node yields null children, so the chain
    // falls through to the check on `string`.
    const pugi::xml_node section = FindChildIgnoringCase(displayElement, sectionName);
    const pugi::xml_node item = FindChildById(section, std::to_string(number));
    const pugi::xml_node string = item.child(stateName);
    if (!string) {
        return false;
    }
    text = ToUtf16(CollectText(string));
    return true;
}

void Locale::AddToCache(CacheEntry entry) {
    // At eight entries the oldest, at the back, is dropped before the new entry goes in front.
    if (cache_.size() == kCacheSize) {
        cache_.pop_back();
    }
    cache_.insert(cache_.begin(), std::move(entry));
}

bool LoadLocale(const std::string& path) {
    return GetProgramLocale().Load(path);
}

bool LoadProgramLocale(const Settings& settings) {
    if (!LoadLocale(GetLocalePath())) {
        return false;
    }
    // A language id the file lacks is ignored here: the current language stays as it was, and
    // loading still counts as success.
    SelectLanguage(settings.GetLanguageId());
    return true;
}

bool SelectLanguage(unsigned number) {
    return GetProgramLocale().SelectLanguage(number);
}

std::vector<LocaleLanguage> GetLanguages() {
    return GetProgramLocale().GetLanguages();
}

bool GetLocaleText(std::u16string& text, unsigned number, unsigned display, unsigned category,
                   unsigned state) {
    return GetProgramLocale().GetText(text, number, display, category, state);
}

std::u16string GetLocaleText(unsigned number, unsigned display, unsigned category, unsigned state) {
    std::u16string text;
    // The found flag is dropped, and the caller gets whatever text GetText left.
    GetLocaleText(text, number, display, category, state);
    return text;
}

std::u16string GetFolderDisplayName(std::u16string_view storedName) {
    const uint32_t textNumber = GetReservedFolderTextId(storedName);
    // Zero means the name is not a reserved folder's.
    return textNumber == 0 ? std::u16string(storedName)
                           : GetLocaleText(textNumber, kGeneralDisplay, kLocaleLabels);
}

} // namespace quillan
