#include "net/UrlEncoding.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace quillan {
namespace {

TEST(UrlEncodingTest, UrlEncodeKeepsLettersDigitsAndTheTenSafeCharactersAndEscapesTheRest) {
    const struct {
        std::u16string text;
        std::string encoded;
    } cases[] = {
        {u"news", "news"},
        {u"Quillan 2024", "Quillan+2024"},
        {u"a&b", "a%26b"},
        {u"~user", "%7Euser"},
        {u"$-_.!*'(),", "$-_.!*'(),"},
        {u"(a*b),c", "(a*b),c"},
        {u"caf\u00E9", "caf%C3%A9"},
        {u"100% = / ? # +", "100%25+%3D+%2F+%3F+%23+%2B"},
        {u"\"<>[]{}|\\^`;:@", "%22%3C%3E%5B%5D%7B%7D%7C%5C%5E%60%3B%3A%40"},
        {u"\u65B0\u805E", "%E6%96%B0%E8%81%9E"},
        {u"\U0001F4F0", "%F0%9F%93%B0"},
        {u"tab\there\r\n", "tab%09here%0D%0A"},
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(UrlEncode(text), encoded) << encoded;
    }
}

TEST(UrlEncodingTest, UrlEncodeOfAnEmptyTextFails) {
    EXPECT_EQ(UrlEncode(u""), std::nullopt);
}

TEST(UrlEncodingTest, FormEncodeJoinsEncodedPairsAndLeavesOutFieldsThatDoNotEncode) {
    const struct {
        FormFields fields;
        std::string encoded;
    } cases[] = {
        {{}, ""},
        {{{u"q", u"world news"}}, "q=world+news"},
        {{{u"url", u"http://a.example/?x=1&y=2"}, {u"title", u"A & B"}},
         "url=http%3A%2F%2Fa.example%2F%3Fx%3D1%26y%3D2&title=A+%26+B"},
        {{{u"first", u""}, {u"second", u"2"}}, "second=2"},
        {{{u"first", u"1"}, {u"", u"nameless"}, {u"third", u"3"}}, "first=1&third=3"},
        {{{u"only", u""}}, ""},
    };
    for (const auto& [fields, encoded] : cases) {
        EXPECT_EQ(FormEncode(fields), encoded) << encoded;
    }
}

} // namespace
} // namespace quillan
