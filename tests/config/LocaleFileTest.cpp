/*
 * Checks the shipped Locale.xml from the data directory. RequiredKeys builds the list of number,
 * display and category triples that two tests walk. The tests check that the file lists two
 * languages and holds every key as non-empty text in both. They also check that the English
 * display-0 texts equal the built-in string table once the web address is inserted, and that
 * sample German texts are translations.
 */
#include "config/DeploymentSettings.h"
#include "config/Locale.h"
#include "config/StringTable.h"
#include "platform/DataDirectory.h"

#include <gtest/gtest.h>
#include <vector>

namespace quillan {

namespace {

// One lookup address, handed to FindInFile as number, display, category in that order.
struct Key {
    unsigned number;
    unsigned display;
    unsigned category;
};

// Plain concatenation, so this relies on GetDataDirectory returning a path that already ends in a
// separator.
std::string ShippedLocalePath() {
    return GetDataDirectory() + "Locale.xml";
}

// Every text the program asks the locale for.
std::vector<Key> RequiredKeys() {
    std::vector<Key> keys;
    // Each number in the list becomes its own key, all sharing one display and category.
    const auto add = [&keys](unsigned display, unsigned category, std::initializer_list<unsigned> numbers) {
        for (const unsigned number : numbers) {
            keys.push_back({number, display, category});
        }
    };
    // Both ends are included, so addRange(0, kLocaleLabels, 14, 69) adds 56 keys; a first above
    // last adds none.
    const auto addRange = [&keys](unsigned display, unsigned category, unsigned first, unsigned last) {
        for (unsigned number = first; number <= last; ++number) {
            keys.push_back({number, display, category});
        }
    };
    // Display 0: messages, the labels of views, soft keys, dates and menus, and the menu items.
    add(0, kLocaleMessages, {3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 45, 46, 48, 54, 55, 58, 60, 61, 62});
    // Range between two named constants, which only covers anything if kTextWeatherNotSetUp is not
    // above kTextUpdateCheckNotSetUp.
    addRange(0, kLocaleMessages, kTextWeatherNotSetUp, kTextUpdateCheckNotSetUp);
    addRange(0, kLocaleLabels, 14, 69);
    add(0, kLocaleLabels, {103, 104});
    addRange(0, kLocaleLabels, 108, 132);
    addRange(0, kLocaleLabels, kTextMenu, kTextCancel);
    // The menu item numbers are not sorted; each is checked as its own key in display 0.
    add(0, kLocaleMenuItems,
        {32772, 32778, 32779, 32784, 32785, 32786, 32787, 32798, 32799, 32801, 32802, 32844, 32790,
         32792, 32809, 32888, 32776, 32889, 32774, 32796, 32791, 32843, 32849, 32804, 32883, 32891,
         32826, 32808, 32821, 32831, 32825, 32811, 32812, 32813, 32814, 32816, 32817, 32822, 32823,
         32824, 32827, 32828, 32829, 32830, 32847, 32850, 32851, 32852, 32853, 32857, 32856, 32855,
         32892, 32893, 32864, 32865, 32866, 32867, 32868, 32884, 32885, 32861, 32858, 32860, 32838,
         32845, 32833, 32832, 32834, 32839, 32840, 32841, 32881, 32880, 32879, 32878});
    // The dialogs: title and subtitle, every control that shows a text, the choices of their lists.
    add(105, kLocaleLabels, {0, 1, 1001, 1002, 202, 203});
    // A dialog's keys can span categories: display 105 has labels and a button, and display 195
    // also has a message.
    add(105, kLocaleButtons, {1000});
    add(140, kLocaleButtons, {1});
    add(161, kLocaleButtons, {1, 2});
    add(160, kLocaleLabels, {0, 1, 1003, 1011});
    add(164, kLocaleLabels, {0, 1, 1005, 1007, 1009, 1011});
    add(169, kLocaleLabels, {0, 1});
    add(177, kLocaleLabels, {0, 1, 1003});
    add(179, kLocaleLabels, {0, 1, 1003});
    add(183, kLocaleLabels, {0, 1, 6, 1019});
    add(183, kLocaleButtons, {1020});
    add(190, kLocaleLabels, {0, 1, 7, 8, 9, 10, 1021, 1031, 1032});
    add(195, kLocaleLabels, {0, 1, 2, 3, 1003, 1011, 1033, 1035});
    add(195, kLocaleMessages, {9});
    add(196, kLocaleLabels, {0, 1, 2, 3, 4, 5, 6, 1022, 1026});
    add(209, kLocaleLabels, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1036, 1037, 1038, 1040});
    add(257, kLocaleLabels, {0, 1, 1003, 1041, 1042});
    add(258, kLocaleLabels, {0, 1, 1011, 1043, 1045});
    return keys;
}

} // namespace

// Languages come back in file order, so index and number happen to agree here: English is 0,
// Deutsch is 1.
TEST(LocaleFileTest, ShipsEnglishAndGerman) {
    Locale locale;
    ASSERT_TRUE(locale.Load(ShippedLocalePath()));
    const auto languages = locale.GetLanguages();
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_EQ(languages[0].number, 0u);
    EXPECT_EQ(languages[0].name, u"English");
    EXPECT_EQ(languages[1].number, 1u);
    EXPECT_EQ(languages[1].name, u"Deutsch");
}

// FindInFile gives the text as the file holds it, so every key must be present in the file itself,
// once per selected language.
TEST(LocaleFileTest, EveryTextTheProgramAsksForIsInBothLanguages) {
    Locale locale;
    ASSERT_TRUE(locale.Load(ShippedLocalePath()));
    for (const unsigned language : {0u, 1u}) {
        ASSERT_TRUE(locale.SelectLanguage(language));
        for (const auto& key : RequiredKeys()) {
            std::u16string text;
            EXPECT_TRUE(locale.FindInFile(text, key.number, key.display, key.category, kLocaleNormal))
                << "language " << language << ", display " << key.display << ", category " << key.category
                << ", text " << key.number;
            // A key that is found but holds empty text still fails.
            EXPECT_FALSE(text.empty())
                << "language " << language << ", display " << key.display << ", text " << key.number;
        }
    }
}

// The string table fills in the current maker host, so the file's raw text is passed through
// InsertWebAddress with the same host before the two are compared.
TEST(LocaleFileTest, EnglishGeneralTextsAreTheStringTables) {
    DeploymentSettings settings;
    settings.SetMakerHost("www.example.org");
    DeploymentSettings::SetCurrent(settings);
    Locale locale;
    ASSERT_TRUE(locale.Load(ShippedLocalePath()));
    for (const auto& key : RequiredKeys()) {
        // Only display-0 keys that are not menu items are checked, because the string table is
        // keyed by number alone and holds no menu items or dialog texts.
        if (key.display != 0 || key.category == kLocaleMenuItems) {
            continue;
        }
        std::u16string fromFile;
        std::u16string fromTable;
        ASSERT_TRUE(locale.FindInFile(fromFile, key.number, 0, key.category, kLocaleNormal)) << key.number;
        ASSERT_TRUE(LoadStringTableText(key.number, fromTable)) << key.number;
        EXPECT_EQ(InsertWebAddress(fromFile, u"www.example.org"), fromTable) << key.number;
    }
    // Restores the default settings so later tests in the process see no maker host.
    DeploymentSettings::SetCurrent(DeploymentSettings());
}

// Uses GetText rather than FindInFile, with one sample key from each category, including a dialog
// button.
TEST(LocaleFileTest, GermanIsATranslation) {
    Locale locale;
    ASSERT_TRUE(locale.Load(ShippedLocalePath()));
    ASSERT_TRUE(locale.SelectLanguage(1));
    struct Case {
        unsigned number, display, category;
        std::u16string expected;
    };
    const Case cases[] = {
        {4, 0, kLocaleMessages, u"Der Inhaltsordner konnte nicht angelegt werden."},
        {15, 0, kLocaleLabels, u"Nachrichten & RSS"},
        {32772, 0, kLocaleMenuItems, u"Beenden"},
        {2, 161, kLocaleButtons, u"Abbrechen"},
    };
    for (const auto& testCase : cases) {
        std::u16string text;
        EXPECT_TRUE(
            locale.GetText(text, testCase.number, testCase.display, testCase.category, kLocaleNormal));
        EXPECT_EQ(text, testCase.expected) << testCase.number;
    }
}

} // namespace quillan
