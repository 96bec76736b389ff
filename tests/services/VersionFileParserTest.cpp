/*
 * Checks VersionFileParser against a table of small version documents, each row giving the
 * validity, version and location expected after one Parse. The rows pin down which elements and
 * attributes count, in which letter case, how entities and declared encodings turn into UTF-16
 * text, and what a walk that stops leaves behind.
 */
#include "services/VersionFileParser.h"

#include <gtest/gtest.h>
#include <string>

namespace quillan::test {
namespace {

// One row: a description for the report, the document bytes, and the three results the parser must
// give.
struct VersionFileCase {
    const char* what;
    std::string document;
    bool valid;
    std::u16string version;
    std::u16string location;
};

// Lets gtest name a failing row by its description instead of printing the whole struct.
void PrintTo(const VersionFileCase& testCase, std::ostream* out) {
    *out << testCase.what;
}

class VersionFileParserTest : public testing::TestWithParam<VersionFileCase> {};

TEST_P(VersionFileParserTest, ReadsTheOffer) {
    const VersionFileCase& testCase = GetParam();
    VersionFileParser parser;
    ASSERT_TRUE(parser.Create());
    ASSERT_TRUE(parser.Parse(testCase.document.data(), testCase.document.size(), true))
        << parser.GetErrorString();
    EXPECT_EQ(parser.IsValid(), testCase.valid);
    // The count is 1 exactly when the offer is valid. A missing or empty location leaves the
    // version already read, while a wrong name, an empty version, a later versionInfo or a wrongly
    // cased element leave the default 1.0.0.
    EXPECT_EQ(parser.GetCount(), testCase.valid ? 1u : 0u);
    EXPECT_EQ(parser.GetVersion(), testCase.version);
    EXPECT_EQ(parser.GetLocation(), testCase.location);
}

// Only the first row starts with the declaration, so the other rows show that it is optional.
const std::string kDeclaration = "<?xml version=\"1.0\"?>";

INSTANTIATE_TEST_SUITE_P(
    Documents, VersionFileParserTest,
    testing::Values(
        VersionFileCase{
            "a whole offer",
            kDeclaration +
                R"(<versionInfo><application name="quillan" version="1.3.0.1" location="http://maker.test/q.CAB"/></versionInfo>)",
            true, u"1.3.0.1", u"http://maker.test/q.CAB"},
        VersionFileCase{
            "the name in any case, other attributes ignored",
            R"(<VERSIONINFO><application build="7" location="http://m/p" version="2.0.0.1" name="QUILLAN"/></VERSIONINFO>)",
            true, u"2.0.0.1", u"http://m/p"},
        VersionFileCase{"no location",
                        R"(<versionInfo><application name="quillan" version="1.3.0.1"/></versionInfo>)",
                        false, u"1.3.0.1", u""},
        VersionFileCase{
            "an empty location",
            R"(<versionInfo><application name="quillan" version="1.3.0.1" location=""/></versionInfo>)",
            false, u"1.3.0.1", u""},
        VersionFileCase{
            "another program's name stops the walk",
            R"(<versionInfo><application name="other" version="1.3.0.1" location="http://m/p"/></versionInfo>)",
            false, u"1.0.0", u""},
        VersionFileCase{
            "an empty version stops the walk",
            R"(<versionInfo><application name="quillan" version="" location="http://m/p"/></versionInfo>)",
            false, u"1.0.0", u""},
        VersionFileCase{
            "a later versionInfo clears the offer",
            R"(<list><application name="quillan" version="1.3.0.1" location="http://m/p"/><versionInfo/></list>)",
            false, u"1.0.0", u""},
        VersionFileCase{
            "the application element is named exactly",
            R"(<versionInfo><Application name="quillan" version="1.3.0.1" location="http://m/p"/></versionInfo>)",
            false, u"1.0.0", u""},
        VersionFileCase{
            "an undeclared HTML entity and an escaped ampersand",
            R"(<versionInfo><application name="quillan" version="1.3&nbsp;beta" location="http://m/get?a=1&amp;b=2"/></versionInfo>)",
            true, u"1.3\u00a0beta", u"http://m/get?a=1&b=2"},
        VersionFileCase{"a single-byte encoding",
                        "<?xml version=\"1.0\" encoding=\"windows-1250\"?><versionInfo><application "
                        "name=\"quillan\" version=\"1.3 \x8a\" location=\"http://m/p\"/></versionInfo>",
                        true, u"1.3 \u0160", u"http://m/p"}));

// A document cut off inside a tag makes Parse itself fail, rather than just leaving the offer
// invalid.
TEST(VersionFileParser, ABrokenDocumentFails) {
    VersionFileParser parser;
    ASSERT_TRUE(parser.Create());
    const std::string document = "<versionInfo><application name=\"quillan\"";
    EXPECT_FALSE(parser.Parse(document.data(), document.size(), true));
}

} // namespace
} // namespace quillan::test
