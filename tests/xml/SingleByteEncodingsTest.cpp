/*
 * Tests BuildSingleByteTable, which fills a table indexed by byte with the code point each byte
 * stands for in a named single-byte encoding, and -1 where the encoding leaves the byte undefined.
 * Names are matched in any case, and names outside the supported families are refused.
 */
#include "xml/SingleByteEncodings.h"

#include <gtest/gtest.h>
#include <string>

namespace quillan {

TEST(SingleByteEncodingsTest, BuildsTablesFromIconv) {
    struct Case {
        std::u16string_view name;
        unsigned char byte;
        int expected;
    };
    // Each case checks one byte of one encoding against a known value, including bytes left
    // undefined.
    const Case cases[] = {
        {u"windows-1252", 0x80, 0x20AC}, {u"windows-1252", 0x81, -1},     {u"WINDOWS-1252", 0x93, 0x201C},
        {u"windows-1250", 0x8A, 0x0160}, {u"windows-1251", 0xC0, 0x0410}, {u"windows-1253", 0xAA, -1},
        {u"windows-1258", 0xCC, 0x0300}, {u"windows-1258", 0x41, 0x41},   {u"iso-8859-2", 0xB1, 0x0105},
        {u"ISO-8859-7", 0xC1, 0x0391},   {u"iso-8859-15", 0xA4, 0x20AC},  {u"iso-8859-16", 0xA1, 0x0104},
        {u"iso-8859-11", 0xA1, 0x0E01},  {u"KOI8-R", 0xC1, 0x0430},       {u"koi8-u", 0xA4, 0x0454},
    };
    for (const auto& testCase : cases) {
        SingleByteTable table{};
        ASSERT_TRUE(BuildSingleByteTable(testCase.name, table))
            << std::string(testCase.name.begin(), testCase.name.end());
        EXPECT_EQ(table[testCase.byte], testCase.expected)
            << std::string(testCase.name.begin(), testCase.name.end()) << " byte " << int(testCase.byte);
        // Every accepted encoding keeps bytes below 0x80 as themselves.
        for (int byte = 0; byte < 0x80; ++byte) {
            ASSERT_EQ(table[static_cast<size_t>(byte)], byte) << "ASCII is kept as it is";
        }
    }
}

TEST(SingleByteEncodingsTest, RefusesEverythingElse) {
    // Refused: multibyte encodings, family members that do not exist, an alias, the empty name, a
    // trailing space and a non-ASCII digit.
    for (const std::u16string_view name : {u"utf-8", u"Shift_JIS", u"iso-8859-12", u"windows-1259", u"cp1252",
                                           u"koi8-ru", u"", u"windows-1252 ", u"iso-8859-\u0662"}) {
        SingleByteTable table{};
        EXPECT_FALSE(BuildSingleByteTable(name, table)) << std::string(name.begin(), name.end());
    }
}

} // namespace quillan
