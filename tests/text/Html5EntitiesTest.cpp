/*
 * Checks FindHtml5Entity on names from both ends of its table, on names without a trailing
 * semicolon, and on entities that map to two code points, then on names that must find nothing, in
 * both the narrow and UTF-16 forms.
 */
#include "text/Html5Entities.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillan {

namespace {

// Copies the returned code points into a vector so that gtest can compare them and print both
// sides on failure.
std::vector<char32_t> Lookup(std::string_view name) {
    const auto codePoints = FindHtml5Entity(name);
    return {codePoints.begin(), codePoints.end()};
}

} // namespace

TEST(Html5EntitiesTest, FindsNamesFromBothEndsOfTheTableAndTwoCharacterEntities) {
    struct Case {
        std::string_view name;
        std::vector<char32_t> expected;
    };
    // AElig and amp are found without the semicolon, while NotEqualTilde yields two code points.
    const Case cases[] = {
        {"AElig", {0xC6}},
        {"AElig;", {0xC6}},
        {"zwnj;", {0x200C}},
        {"eacute;", {0xE9}},
        {"Eacute;", {0xC9}},
        {"hellip;", {0x2026}},
        {"NotEqualTilde;", {0x2242, 0x338}},
        {"Afr;", {0x1D504}},
        {"amp", {0x26}},
        {"CounterClockwiseContourIntegral;", {0x2233}},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(Lookup(testCase.name), testCase.expected) << testCase.name;
    }
}

TEST(Html5EntitiesTest, UnknownNamesFindNothing) {
    // Lookups match case and the semicolon exactly, so hellip without one and HELLIP; with
    // capitals find nothing, unlike AElig and amp.
    for (const std::string_view name : {"", ";", "hellip", "HELLIP;", "nosuchname;", "&amp;", "zz;", "A"}) {
        EXPECT_TRUE(FindHtml5Entity(name).empty()) << name;
    }
    // A non-ASCII character in the name, or text after a full name, makes the UTF-16 lookup find
    // nothing, while copy; finds one code point.
    EXPECT_TRUE(FindHtml5Entity(std::u16string_view(u"\u00E9acute;")).empty());
    EXPECT_TRUE(FindHtml5Entity(std::u16string_view(u"CounterClockwiseContourIntegral;x")).empty());
    EXPECT_EQ(FindHtml5Entity(std::u16string_view(u"copy;")).size(), 1u);
}

} // namespace quillan
