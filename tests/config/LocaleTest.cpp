/*
 * Exercises Locale. Load parses an XML locale file, and SelectLanguage picks one of its languages
 * by id. GetText looks up a number, display, category and state, falling back to the string table
 * by number, and keeps recent hits in a small cache that survives later Load calls. The cache
 * tests load a first file, read some keys, load a second file with different texts, and then tell
 * cached answers from fresh ones by their prefix. The free functions run against one program-wide
 * locale whose cache lasts the whole process.
 */
#include "config/Locale.h"

#include "config/DeploymentSettings.h"
#include "config/Settings.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace quillan {

namespace {

// A locale file whose language 0 holds labels 1 to `count` of display 0, each reading prefix + number.
std::string MakeLabels(const std::string& prefix, unsigned count) {
    // For example, MakeLabels("old ", 2) yields labels 1 and 2 reading "old 1" and "old 2" in
    // language 0, display 0.
    std::string document = "<locale><language id=\"0\"><displays><display id=\"0\"><labels>";
    for (unsigned number = 1; number <= count; ++number) {
        document += "<label id=\"" + std::to_string(number) + "\"><text>" + prefix + std::to_string(number) +
                    "</text></label>";
    }
    return document + "</labels></display></displays></language></locale>";
}

class LocaleTest : public testing::Test {
protected:
    // Both SetUp and TearDown reset the settings, so each test starts with no maker host whatever
    // ran before.
    void SetUp() override { DeploymentSettings::SetCurrent(DeploymentSettings()); }
    void TearDown() override { DeploymentSettings::SetCurrent(DeploymentSettings()); }

    // Loads a locale document written to a file of the fixture's directory.
    bool LoadText(Locale& locale, const std::string& document) {
        // Incrementing files_ gives each load a new file name, Locale1.xml then Locale2.xml; if
        // the write fails, Load is never tried.
        const std::string path = directory_.Path() + "Locale" + std::to_string(++files_) + ".xml";
        return WriteFileAtomically(path, document) && locale.Load(path);
    }

    // Drops the found flag and returns the text as GetText left it, which is empty when nothing
    // was found.
    std::u16string Text(Locale& locale, unsigned number, unsigned display, unsigned category,
                        unsigned state = kLocaleNormal) {
        std::u16string text;
        locale.GetText(text, number, display, category, state);
        return text;
    }

    test::TemporaryDirectory directory_;
    int files_ = 0;
};

} // namespace

// Without a file, GetText still answers from the string table, but there are no languages to
// select or list.
TEST_F(LocaleTest, WithoutAFileEveryTextComesFromTheStringTable) {
    Locale locale;
    EXPECT_FALSE(locale.Load(directory_.Path() + "Missing.xml"));
    EXPECT_FALSE(locale.IsLoaded());
    std::u16string text;
    EXPECT_TRUE(locale.GetText(text, 4, kGeneralDisplay, kLocaleMessages, kLocaleNormal));
    EXPECT_EQ(text, u"Unable to create content path.");
    EXPECT_FALSE(locale.SelectLanguage(0));
    EXPECT_TRUE(locale.GetLanguages().empty());
}

// A failed Load discards the document loaded before it, so lookups fall back and no languages are
// listed.
TEST_F(LocaleTest, MalformedFileIsNotLoadedAndLookupsFallBack) {
    Locale locale;
    ASSERT_TRUE(locale.Load(test::TestDataPath("locale/Rules.xml")));
    EXPECT_FALSE(locale.Load(test::TestDataPath("locale/Malformed.xml")));
    EXPECT_FALSE(locale.IsLoaded());
    EXPECT_EQ(Text(locale, 4, 0, kLocaleMessages), u"Unable to create content path.");
    EXPECT_TRUE(locale.GetLanguages().empty());
}

// Each case records in why the rule it pins; an empty expected text also means GetText must report
// failure.
TEST_F(LocaleTest, LooksUpByTheRulesOfTheFile) {
    Locale locale;
    ASSERT_TRUE(locale.Load(test::TestDataPath("locale/Rules.xml")));
    struct Case {
        unsigned number, display, category, state;
        std::u16string expected;
        const char* why;
    };
    const Case cases[] = {
        {4, 0, kLocaleMessages, 0, u"The content folder cannot be made.", "section names ignore case"},
        {15, 0, kLocaleLabels, 3, u"News", "the state does not matter for labels"},
        {7, 0, kLocaleMessages, 0, u"A network error occurred.", "\"007\" never matches 7"},
        {20, 0, kLocaleLabels, 0, u"Jan", "state element names are exact"},
        {21, 0, kLocaleLabels, 0, u"February the second month", "all character data of the element"},
        {32772, 0, kLocaleMenuItems, kLocaleNormal, u"Quit", "menu item, normal"},
        {32772, 0, kLocaleMenuItems, kLocaleSelected, u"Quit now", "menu item, selected"},
        {32772, 0, kLocaleMenuItems, kLocaleDisabled, u"Cannot quit", "menu item, disabled"},
        {32772, 0, kLocaleMenuItems, 2, u"", "no such state"},
        {1000, 105, kLocaleButtons, kLocaleDisabled, u"Closed", "a second \"displays\" element"},
        {1000, 105, kLocaleButtons, kLocaleSelected, u"", "buttons have no selected state"},
        {4, 0, 4, 0, u"Unable to create content path.", "unknown category: string table"},
        {15, 105, kLocaleLabels, 0, u"News & RSS", "not in that display: string table by number"},
        {32773, 0, kLocaleMenuItems, 0, u"", "nowhere at all"},
    };
    for (const auto& testCase : cases) {
        std::u16string text;
        const bool found =
            locale.GetText(text, testCase.number, testCase.display, testCase.category, testCase.state);
        EXPECT_EQ(text, testCase.expected) << testCase.why;
        // Ties the return value to the text: found exactly when something non-empty came back.
        EXPECT_EQ(found, !testCase.expected.empty()) << testCase.why;
    }
}

// Selecting language 7 switches messages to German, while a key missing there goes straight to the
// string table.
TEST_F(LocaleTest, SelectsLanguagesByTheirIdAsText) {
    Locale locale;
    ASSERT_TRUE(locale.Load(test::TestDataPath("locale/Rules.xml")));
    EXPECT_TRUE(locale.SelectLanguage(7));
    EXPECT_EQ(locale.GetLanguage(), 7u);
    EXPECT_EQ(Text(locale, 4, 0, kLocaleMessages), u"Der Inhaltsordner kann nicht angelegt werden.");
    // Language 7 lacks the label: the string table answers, not language 0.
    EXPECT_EQ(Text(locale, 15, 0, kLocaleLabels), u"News & RSS");

    // A failed selection keeps the previous language rather than clearing it.
    EXPECT_FALSE(locale.SelectLanguage(3));
    EXPECT_EQ(locale.GetLanguage(), 7u);
    // Any child of the root counts, whatever its name.
    EXPECT_TRUE(locale.SelectLanguage(9));
    EXPECT_EQ(Text(locale, 5, 0, kLocaleMessages), u"News request system failed to start.");
}

// Languages are listed in file order; negative, unreadable or missing ids all read as 0, so 0 is
// not unique in this list.
TEST_F(LocaleTest, ListsLanguagesWithUnreadableNumbersAsZero) {
    Locale locale;
    ASSERT_TRUE(locale.Load(test::TestDataPath("locale/Rules.xml")));
    const auto languages = locale.GetLanguages();
    ASSERT_EQ(languages.size(), 5u);
    const std::pair<unsigned, std::u16string> expected[] = {
        {0, u"English"}, {7, u"Deutsch"}, {0, u"Negative"}, {0, u"Unreadable"}, {0, u"Missing"}};
    for (size_t index = 0; index < languages.size(); ++index) {
        EXPECT_EQ(languages[index].number, expected[index].first) << index;
        EXPECT_EQ(languages[index].name, expected[index].second) << index;
    }
    EXPECT_EQ(languages[1].charset, u"iso-8859-1");
}

// Label 1 was cached from the old file and is still served after the reload, while label 2 was
// never asked for and comes from the new file.
TEST_F(LocaleTest, RepeatedLookupIsServedFromTheCache) {
    Locale locale;
    ASSERT_TRUE(LoadText(locale, MakeLabels("old ", 2)));
    EXPECT_EQ(Text(locale, 1, 0, kLocaleLabels), u"old 1");
    ASSERT_TRUE(LoadText(locale, MakeLabels("new ", 2)));
    EXPECT_EQ(Text(locale, 1, 0, kLocaleLabels), u"old 1");
    EXPECT_EQ(Text(locale, 2, 0, kLocaleLabels), u"new 2");
    // The key is all four numbers.
    EXPECT_EQ(Text(locale, 1, 0, kLocaleLabels, kLocaleDisabled), u"new 1");
}

// After labels 1 to 8 fill the cache, looking up 9 adds it and drops 1. Labels 2 to 8 then still
// give old texts, and 1 is read again from the new file.
TEST_F(LocaleTest, NinthLookupDropsTheOldestEntry) {
    Locale locale;
    ASSERT_TRUE(LoadText(locale, MakeLabels("old ", 9)));
    for (unsigned number = 1; number <= 8; ++number) {
        Text(locale, number, 0, kLocaleLabels);
    }
    ASSERT_TRUE(LoadText(locale, MakeLabels("new ", 9)));
    EXPECT_EQ(Text(locale, 9, 0, kLocaleLabels), u"new 9");
    for (unsigned number = 2; number <= 8; ++number) {
        EXPECT_EQ(Text(locale, number, 0, kLocaleLabels), u"old " + ToUtf16(std::to_string(number)))
            << number;
    }
    EXPECT_EQ(Text(locale, 1, 0, kLocaleLabels), u"new 1");
}

TEST_F(LocaleTest, HitInTheBackHalfTradesPlacesWithTheFront) {
    Locale locale;
    ASSERT_TRUE(LoadText(locale, MakeLabels("old ", 10)));
    for (unsigned number = 1; number <= 8; ++number) {
        Text(locale, number, 0, kLocaleLabels);
    }
    // Cache, front first: 8 7 6 5 4 3 2 1. A hit on 5 (front half) moves nothing; a hit on 1 (back
    // half) swaps it with 8, which becomes the oldest.
    Text(locale, 5, 0, kLocaleLabels);
    Text(locale, 1, 0, kLocaleLabels);
    ASSERT_TRUE(LoadText(locale, MakeLabels("new ", 10)));
    EXPECT_EQ(Text(locale, 9, 0, kLocaleLabels), u"new 9");
    // Labels 1 and 5 stayed cached and still give old texts; label 8 was dropped when 9 was added
    // and now reads from the new file.
    EXPECT_EQ(Text(locale, 1, 0, kLocaleLabels), u"old 1");
    EXPECT_EQ(Text(locale, 5, 0, kLocaleLabels), u"old 5");
    EXPECT_EQ(Text(locale, 8, 0, kLocaleLabels), u"new 8");
}

// A lookup that finds nothing leaves no cache entry, so the same key is found once a file holds
// it.
TEST_F(LocaleTest, MissingTextsAreNotCached) {
    Locale locale;
    // Number 8 is not in the string table either.
    ASSERT_TRUE(LoadText(locale, MakeLabels("old ", 7)));
    EXPECT_EQ(Text(locale, 8, 0, kLocaleLabels), u"");
    ASSERT_TRUE(LoadText(locale, MakeLabels("new ", 8)));
    EXPECT_EQ(Text(locale, 8, 0, kLocaleLabels), u"new 8");
}

// GetText fills the marker with the current maker host or drops its bracketed part when there is
// none. FindInFile still returns the raw text, marker and brackets included.
TEST_F(LocaleTest, MakersWebAddressIsPutIntoTexts) {
    Locale withoutAddress;
    ASSERT_TRUE(withoutAddress.Load(test::TestDataPath("locale/Rules.xml")));
    EXPECT_EQ(Text(withoutAddress, 57, 0, kLocaleLabels), u"Visit more.");
    EXPECT_EQ(Text(withoutAddress, 13, 0, kLocaleMessages),
              u"Unable to download new version of Quillan! You can retry this operation at a later date.");

    DeploymentSettings settings;
    settings.SetMakerHost("www.example.org");
    DeploymentSettings::SetCurrent(settings);
    Locale withAddress;
    ASSERT_TRUE(withAddress.Load(test::TestDataPath("locale/Rules.xml")));
    EXPECT_EQ(Text(withAddress, 57, 0, kLocaleLabels), u"Visit www.example.org for more.");
    EXPECT_EQ(Text(withAddress, 13, 0, kLocaleMessages),
              u"Unable to download new version of Quillan! You can retry this operation at a later date or "
              u"visit www.example.org for more information.");
    std::u16string asWritten;
    EXPECT_TRUE(withAddress.FindInFile(asWritten, 57, 0, kLocaleLabels, kLocaleNormal));
    EXPECT_EQ(asWritten, u"Visit[ {website} for] more.");
}

// Builds UTF-16 little-endian bytes by hand, low byte first, with the byte-order mark leading. For
// example, U+00E7 becomes the bytes E7 00, and every character here fits in one code unit.
TEST_F(LocaleTest, ReadsFilesInUtf16) {
    const std::u16string document =
        u"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?><locale><language id=\"0\" name=\"Fran\u00E7ais\">"
        u"<displays><display id=\"0\"><labels><label id=\"14\"><text>Accueil \u00E9t\u00E9</text></label>"
        u"</labels></display></displays></language></locale>";
    std::string bytes;
    for (const char16_t unit : document) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    Locale locale;
    ASSERT_TRUE(LoadText(locale, bytes));
    EXPECT_EQ(Text(locale, 14, 0, kLocaleLabels), u"Accueil \u00E9t\u00E9");
    EXPECT_EQ(locale.GetLanguages().at(0).name, u"Fran\u00E7ais");
}

// The free functions act on the one program-wide locale that LoadLocale filled.
TEST_F(LocaleTest, ProgramLocaleServesTheFreeFunctions) {
    ASSERT_TRUE(LoadLocale(test::TestDataPath("locale/Rules.xml")));
    EXPECT_TRUE(SelectLanguage(7));
    EXPECT_EQ(GetLanguages().size(), 5u);
    EXPECT_EQ(GetLocaleText(4, kGeneralDisplay, kLocaleMessages),
              u"Der Inhaltsordner kann nicht angelegt werden.");
    std::u16string text;
    EXPECT_FALSE(GetLocaleText(text, 32773, kGeneralDisplay, kLocaleMenuItems, kLocaleNormal));
    EXPECT_TRUE(text.empty());
}

// The program's locale keeps its cache for the whole process: each test below asks for keys no
// other test of the program's locale asks for.
TEST_F(LocaleTest, StartUpLoadsTheInstalledFileInTheStoredLanguage) {
    // There is no Locale.xml in the home, so LoadProgramLocale reads the installed two-language
    // file and selects the stored language 1.
    test::TemporaryHome home;
    Settings settings(home.Path());
    settings.SetLanguageId(1);
    ASSERT_TRUE(LoadProgramLocale(settings));
    EXPECT_EQ(GetLanguages().size(), 2u);
    EXPECT_EQ(GetLocaleText(42, kGeneralDisplay, kLocaleLabels), u"Ordner hinzuf\u00FCgen");
}

// A Locale.xml in the home is preferred over the installed one, as the five languages of the test
// file show.
TEST_F(LocaleTest, StartUpPrefersTheHomesFile) {
    test::TemporaryHome home;
    const auto rules = ReadWholeFile(test::TestDataPath("locale/Rules.xml"));
    ASSERT_TRUE(rules);
    ASSERT_TRUE(WriteFileAtomically(home.Path() + "Locale.xml", *rules));
    Settings settings(home.Path());
    settings.SetLanguageId(0);
    ASSERT_TRUE(LoadProgramLocale(settings));
    EXPECT_EQ(GetLanguages().size(), 5u);
    EXPECT_EQ(GetLocaleText(21, kGeneralDisplay, kLocaleLabels), u"February the second month");
}

// Only an exact, case-sensitive match of a reserved name gets its label; other names,
// reserved-looking or not, come back unchanged.
TEST_F(LocaleTest, ReservedFoldersAreShownUnderTheirLabels) {
    ASSERT_TRUE(LoadLocale(test::TestDataPath("locale/Rules.xml")));
    ASSERT_TRUE(SelectLanguage(0));
    EXPECT_EQ(GetFolderDisplayName(u"~!NEWS"), u"News");
    EXPECT_EQ(GetFolderDisplayName(u"~!news"), u"~!news");
    EXPECT_EQ(GetFolderDisplayName(u"~!OTHER"), u"~!OTHER");
    EXPECT_EQ(GetFolderDisplayName(u"Tech"), u"Tech");
}

} // namespace quillan
