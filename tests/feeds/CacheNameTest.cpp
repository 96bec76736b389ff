#include "feeds/CacheName.h"

#include <gtest/gtest.h>

namespace quillan {

TEST(CacheNameTest, NamesFromTheHashAndTheExtension) {
    struct Case {
        std::u16string url;
        std::u16string name;
    };
    const Case cases[] = {
        // A three-letter extension is kept with its letter case.
        {u"http://example.com/podcast/episode1.mp3", u"38815A9D6C9C0820F04C3DA359AA98C4654948107CDFEEF6.mp3"},
        {u"http://example.com/podcast/Episode1.MP3", u"2D6F46AC4FD389624FC97E4C36A7D9AF42916C558210E860.MP3"},
        // A four-letter extension, or a query after the extension: the digits alone.
        {u"http://example.com/photo.jpeg", u"3E6C9B86B46019CCDAA621214663E8E458C9752EBB1EDDB8"},
        {u"http://example.com/a.mp3?x=1", u"33C0D6D61DB8CC57DFCA43F0279D1B22A704DD818E7C10AF"},
        // Characters beyond ASCII are hashed as their UTF-16 code units.
        {u"http://ex.com/caf\u00E9.gif", u"8A90ECFEC6AB7FCAFECC6F87880DB1FC4EC3EB4DAE8DDB7A.gif"},
    };
    for (const auto& testCase : cases) {
        std::u16string name;
        EXPECT_TRUE(MakeCacheName(testCase.url, name));
        EXPECT_EQ(name, testCase.name);
    }
}

TEST(CacheNameTest, LetterCaseMattersAndNamesAreStable) {
    std::u16string lower;
    std::u16string upper;
    std::u16string again;
    ASSERT_TRUE(MakeCacheName(u"http://example.com/image.png", lower));
    ASSERT_TRUE(MakeCacheName(u"http://EXAMPLE.com/image.png", upper));
    ASSERT_TRUE(MakeCacheName(u"http://example.com/image.png", again));
    EXPECT_NE(lower, upper);
    EXPECT_EQ(lower, again);
    EXPECT_EQ(lower.size(), 52u);
}

TEST(CacheNameTest, EmptyUrlHasNoName) {
    std::u16string name = u"left over";
    EXPECT_FALSE(MakeCacheName(u"", name));
    EXPECT_TRUE(name.empty());
}

// A URL whose last dot is followed by a slash would otherwise make a name that reaches into a
// directory below the media directory.
TEST(CacheNameTest, ExtensionWithAPathSeparatorIsLeftOff) {
    const std::u16string urls[] = {u"http://example.com/x.a/b", u"http://h/a./bc",
                                   std::u16string(u"http://h/p.a\0b", 14)};
    for (const auto& url : urls) {
        std::u16string name;
        ASSERT_TRUE(MakeCacheName(url, name));
        EXPECT_EQ(name.size(), 48u);
    }
}

} // namespace quillan
