#include "xml/EntityFilter.h"

#include <gtest/gtest.h>

namespace quillan {

namespace {

std::string FilterWhole(std::string_view input) {
    EntityFilter filter;
    std::string output;
    filter.Filter(input, output);
    filter.Finish(output);
    return output;
}

std::string FilterInPieces(std::string_view input, size_t pieceSize) {
    EntityFilter filter;
    std::string output;
    for (size_t offset = 0; offset < input.size(); offset += pieceSize) {
        filter.Filter(input.substr(offset, pieceSize), output);
    }
    filter.Finish(output);
    return output;
}

struct Case {
    std::string input;
    std::string expected;
};

const Case kCases[] = {
    {"<a>&nbsp;x&eacute;</a>", "<a>&#160;x&#233;</a>"},
    {"<a title=\"caf&eacute;\" alt='&hellip;'>", "<a title=\"caf&#233;\" alt='&#8230;'>"},
    // XML's own entities and character references stay; an escaped reference is not unescaped.
    {"<a>&amp;&lt;&gt;&quot;&apos;&#233;&#xE9;&amp;nbsp;</a>",
     "<a>&amp;&lt;&gt;&quot;&apos;&#233;&#xE9;&amp;nbsp;</a>"},
    // Names HTML does not know, references without ';', bare ampersands and overlong names stay.
    {"<a>&bogus; &nbsp &copy< & &;</a>", "<a>&bogus; &nbsp &copy< & &;</a>"},
    {"<a>&" + std::string(40, 'n') + ";</a>", "<a>&" + std::string(40, 'n') + ";</a>"},
    // Case matters, and a name may stand for two code points.
    {"<a>&AMP;&Eacute;&NotEqualTilde;</a>", "<a>&#38;&#201;&#8770;&#824;</a>"},
    // Inside CDATA, comments and processing instructions nothing changes; after them it does.
    {"<a><![CDATA[&nbsp; ]] ]]]>&nbsp;</a>", "<a><![CDATA[&nbsp; ]] ]]]>&#160;</a>"},
    {"<!-- &nbsp; - -- --->&nbsp;<a/>", "<!-- &nbsp; - -- --->&#160;<a/>"},
    {"<?xml-stylesheet href='&nbsp;' ?>&nbsp;", "<?xml-stylesheet href='&nbsp;' ?>&#160;"},
    // A '>' inside a quoted attribute value does not end the tag.
    {"<a b=\"x>&nbsp;\">&copy;</a>", "<a b=\"x>&#160;\">&#169;</a>"},
    // Names the document declares keep their declared meaning; others are rewritten.
    {"<!DOCTYPE rss [<!ENTITY nbsp \"&#32;\"> <!-- <!ENTITY copy 'x'> --> <!ENTITY % hellip 'x'>]>"
     "<rss>&nbsp;&copy;&hellip;</rss>",
     "<!DOCTYPE rss [<!ENTITY nbsp \"&#32;\"> <!-- <!ENTITY copy 'x'> --> <!ENTITY % hellip 'x'>]>"
     "<rss>&nbsp;&#169;&#8230;</rss>"},
    {"<!DOCTYPE rss PUBLIC \"-//Netscape//DTD RSS 0.91//EN\" \"rss-0.91.dtd\"><rss>&ouml;</rss>",
     "<!DOCTYPE rss PUBLIC \"-//Netscape//DTD RSS 0.91//EN\" \"rss-0.91.dtd\"><rss>&#246;</rss>"},
    {"", ""},
    {"<", "<"},
    {"&nbsp;", "&#160;"},
};

} // namespace

TEST(EntityFilterTest, RewritesOnlyUndeclaredHtmlEntities) {
    for (const auto& testCase : kCases) {
        EXPECT_EQ(FilterWhole(testCase.input), testCase.expected) << testCase.input;
    }
}

TEST(EntityFilterTest, ChunkBoundariesChangeNothing) {
    for (const auto& testCase : kCases) {
        for (const size_t pieceSize : {size_t(1), size_t(2), size_t(3), size_t(5), size_t(8)}) {
            EXPECT_EQ(FilterInPieces(testCase.input, pieceSize), testCase.expected)
                << testCase.input << " in pieces of " << pieceSize;
        }
    }
}

TEST(EntityFilterTest, Utf16PassesUnchanged) {
    using namespace std::string_literals;
    const std::string littleEndian = "\xFF\xFE<\0a\0>\0&\0n\0b\0s\0p\0;\0<\0/\0a\0>\0"s;
    const std::string bigEndian = "\xFE\xFF\0<\0a\0>\0&\0n\0b\0s\0p\0;\0<\0/\0a\0>"s;
    const std::string withoutMark = "<\0a\0>\0&\0e\0a\0c\0u\0t\0e\0;\0<\0/\0a\0>\0"s;
    for (const std::string& document : {littleEndian, bigEndian, withoutMark}) {
        EXPECT_EQ(FilterWhole(document), document);
        EXPECT_EQ(FilterInPieces(document, 1), document);
    }
}

TEST(EntityFilterTest, AnEmptyPieceWithoutBytesChangesNothing) {
    // A final call with no data at all (a null pointer and no length), in each state the filter can
    // be in between pieces.
    for (const std::string before : {"", "<a>", "<a>&nb", "<a b=\"&eacute"}) {
        EntityFilter filter;
        std::string output;
        filter.Filter(before, output);
        filter.Filter(std::string_view(), output);
        filter.Filter("sp;x", output);
        filter.Finish(output);
        EXPECT_EQ(output, FilterWhole(before + "sp;x")) << before;
    }
}

TEST(EntityFilterTest, ResetForgetsTheLastDocument) {
    EntityFilter filter;
    std::string output;
    filter.Filter("<!DOCTYPE a [<!ENTITY nbsp ' '>]><a>&nb", output);
    filter.Reset();
    output.clear();
    filter.Filter("<a>&nbsp;</a>", output);
    filter.Finish(output);
    EXPECT_EQ(output, "<a>&#160;</a>");
}

} // namespace quillan
