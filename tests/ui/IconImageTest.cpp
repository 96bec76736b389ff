/*
 * Tests IconImage against icon files built byte by byte: EncodeIcon writes the file header, one
 * directory entry per picture and then every image that EncodeImage produced, as a bitmap header,
 * an optional palette, bottom-up colour rows and a one-bit mask. Each test writes those bytes into
 * a temporary directory through the fixture's Write and loads them. The tests check which image a
 * size index picks, how black 32-bit pixels become holes, that paletted images keep their stored
 * mask, which files are refused, and how a BufferedCanvas draws the loaded icon.
 */
#include "ui/IconImage.h"

#include "support/TemporaryDirectory.h"
#include "ui/BufferedCanvas.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillan {
namespace {

// One image of an icon file to be written by the test: its size, depth, the colour of each pixel
// (0x00RRGGBB plus an alpha byte for 32-bit images, a palette index for 8-bit ones) and its mask.
struct IconPicture {
    // Width and height in pixels; EncodeIcon writes it as a single byte in the directory entry, so
    // it must stay below 256.
    int size = 16;
    // The tests use 8, 16, 24 and 32; 8 gives a 256-entry palette and one index byte per pixel.
    int bitCount = 32;
    std::function<uint32_t(int x, int y)> pixel;
    // Defaults to an all-opaque mask, so a test only sets this when the stored mask matters.
    std::function<bool(int x, int y)> transparent = [](int, int) { return false; };
};

// Appends the low 16 bits little-endian, low byte first.
void Put16(std::string& bytes, uint32_t value) {
    bytes.push_back(char(value & 0xFF));
    bytes.push_back(char((value >> 8) & 0xFF));
}

// Little-endian 32 bits, built as two 16-bit halves with the low half first.
void Put32(std::string& bytes, uint32_t value) {
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

std::string EncodeImage(const IconPicture& picture) {
    std::string data;
    Put32(data, 40);
    Put32(data, uint32_t(picture.size));
    // The height is doubled because an icon image's header counts the colour rows and the mask
    // rows together.
    Put32(data, uint32_t(picture.size * 2));
    Put16(data, 1);
    Put16(data, uint32_t(picture.bitCount));
    // Compression, image size, both resolutions and both colour counts are all left at zero.
    for (int field = 0; field < 6; ++field) {
        Put32(data, 0);
    }
    if (picture.bitCount <= 8) {
        // One 4-byte entry per possible index: 1 << 8 = 256 entries for an 8-bit image.
        for (int index = 0; index < (1 << picture.bitCount); ++index) {
            // Palette entry i is blue i, green 2i, red 3i (as bytes B, G, R, 0).
            data.push_back(char(index));
            data.push_back(char(index * 2));
            data.push_back(char(index * 3));
            data.push_back(0);
        }
    }
    // Rows are padded to whole 32-bit words; for 24 bits and 16 pixels that is (384 + 31) / 32 * 4
    // = 48 bytes.
    const int rowBytes = (picture.bitCount * picture.size + 31) / 32 * 4;
    // Rows are stored bottom-up, so the picture's row y = 0 is written last.
    for (int y = picture.size - 1; y >= 0; --y) {
        std::string row(size_t(rowBytes), '\0');
        for (int x = 0; x < picture.size; ++x) {
            const uint32_t value = picture.pixel(x, y);
            if (picture.bitCount == 8) {
                row[size_t(x)] = char(value);
            } else {
                // A 16-bit picture also takes this branch and stores only the blue and green bytes
                // of its value.
                const int bytesPerPixel = picture.bitCount / 8;
                for (int byte = 0; byte < bytesPerPixel; ++byte) {
                    // Stored as B, G, R (, A).
                    const int shift = byte < 3 ? byte * 8 : 24;
                    row[size_t(x * bytesPerPixel + byte)] = char((value >> shift) & 0xFF);
                }
            }
        }
        data += row;
    }
    // One bit per pixel, padded to 4 bytes: 16 pixels give (16 + 31) / 32 * 4 = 4 bytes per row.
    const int maskBytes = (picture.size + 31) / 32 * 4;
    for (int y = picture.size - 1; y >= 0; --y) {
        std::string row(size_t(maskBytes), '\0');
        for (int x = 0; x < picture.size; ++x) {
            if (picture.transparent(x, y)) {
                // Bits run from the most significant one: x = 9 sets 0x80 >> 1 = 0x40 in byte 1.
                row[size_t(x / 8)] = char(row[size_t(x / 8)] | (0x80 >> (x % 8)));
            }
        }
        data += row;
    }
    return data;
}

std::string EncodeIcon(const std::vector<IconPicture>& pictures) {
    std::string bytes;
    // Reserved word 0, type 1 for an icon, then the image count.
    Put16(bytes, 0);
    Put16(bytes, 1);
    Put16(bytes, uint32_t(pictures.size()));
    std::vector<std::string> images;
    // The first image starts after the 6-byte header and a 16-byte entry per picture, which is
    // offset 22 for one picture.
    uint32_t offset = uint32_t(6 + 16 * pictures.size());
    for (const IconPicture& picture : pictures) {
        images.push_back(EncodeImage(picture));
        bytes.push_back(char(picture.size));
        bytes.push_back(char(picture.size));
        // Zero colour count and a zero reserved byte.
        bytes.push_back(0);
        bytes.push_back(0);
        Put16(bytes, 1);
        Put16(bytes, uint32_t(picture.bitCount));
        // Each entry holds the image's length and offset, and the offset then moves past that
        // image, so images follow each other in entry order.
        Put32(bytes, uint32_t(images.back().size()));
        Put32(bytes, offset);
        offset += uint32_t(images.back().size());
    }
    for (const std::string& image : images) {
        bytes += image;
    }
    return bytes;
}

class IconImageTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = directory_.Path() + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static bool IsTransparent(const IconImage& icon, int x, int y) {
        // A white mask pixel marks a hole; the top byte is masked off so only the colour counts.
        return (icon.GetMaskBitmap().pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    }

    test::TemporaryDirectory directory_;
};

TEST_F(IconImageTest, ThirtyTwoBitIconTurnsBlackIntoHolesAndIgnoresAlpha) {
    IconPicture picture;
    picture.pixel = [](int x, int y) -> uint32_t {
        if (x < 2) {
            return 0x00000000; // black, fully transparent in the file
        }
        if (x == 2) {
            return 0x40000000; // black with a soft alpha edge
        }
        if (x == 3) {
            return 0x20FF8000; // soft alpha edge, orange
        }
        // For x = 9 and y = 5 this gives red 90 = 0x5A and blue 50 = 0x32, hence the 0xFF5A0032
        // checked below.
        return 0xFF000000u | uint32_t(x * 10) << 16 | uint32_t(y * 10);
    };
    // The file's own mask says everything is opaque: for 32-bit images it is not used.
    const std::string path = Write("soft.ico", EncodeIcon({picture}));
    IconImage icon;
    // Size index 0 stands for the 16-pixel image.
    ASSERT_TRUE(icon.LoadIconFile(path, 0));
    EXPECT_EQ(icon.GetSize(), (Size{16, 16}));
    EXPECT_EQ(icon.GetSizeIndex(), 0);
    for (int y = 0; y < 16; ++y) {
        EXPECT_TRUE(IsTransparent(icon, 0, y));
        EXPECT_TRUE(IsTransparent(icon, 2, y));
        // Column 3 is not black, so it stays opaque despite its alpha of 0x20, and its alpha is
        // replaced by 0xFF.
        EXPECT_FALSE(IsTransparent(icon, 3, y));
        EXPECT_FALSE(IsTransparent(icon, 9, y));
    }
    EXPECT_EQ(icon.GetColorBitmap().pixel(3, 5), 0xFFFF8000u);
    EXPECT_EQ(icon.GetColorBitmap().pixel(9, 5), 0xFF5A0032u);
}

TEST_F(IconImageTest, PicksTheFirstImageOfTheWantedSize) {
    // The two 32-pixel images differ in colour, so the red result below shows that the first of
    // them won.
    IconPicture small{32, 24, [](int, int) { return 0x00FF0000u; }};
    IconPicture second{32, 24, [](int, int) { return 0x0000FF00u; }};
    IconPicture large{48, 24, [](int, int) { return 0x000000FFu; }};
    const std::string path = Write("sizes.ico", EncodeIcon({small, second, large}));
    IconImage icon;
    EXPECT_FALSE(icon.LoadIconFile(path, 0)); // no 16-pixel image
    EXPECT_FALSE(icon.IsLoaded());
    ASSERT_TRUE(icon.LoadIconFile(path, 1));
    EXPECT_EQ(icon.GetSize(), (Size{32, 32}));
    EXPECT_EQ(icon.GetColorBitmap().pixel(4, 4), 0xFFFF0000u);
    ASSERT_TRUE(icon.LoadIconFile(path, 2));
    EXPECT_EQ(icon.GetSize(), (Size{48, 48}));
    EXPECT_EQ(icon.GetSizeIndex(), 2);
    // No image matches index 7, so loading fails.
    EXPECT_FALSE(icon.LoadIconFile(path, 7));
}

TEST_F(IconImageTest, PalettedIconKeepsItsStoredMask) {
    // The pixel value is the palette index x, and the mask makes the diagonal x == y transparent.
    IconPicture picture{16, 8, [](int x, int) { return uint32_t(x); }, [](int x, int y) { return x == y; }};
    const std::string path = Write("paletted.ico", EncodeIcon({picture}));
    IconImage icon;
    ASSERT_TRUE(icon.LoadFile(path));
    // Index 5 maps to blue 5, green 10, red 15.
    EXPECT_EQ(icon.GetColorBitmap().pixel(5, 2), qRgb(15, 10, 5));
    EXPECT_EQ(icon.GetColorBitmap().pixel(0, 2), qRgb(0, 0, 0));
    EXPECT_TRUE(IsTransparent(icon, 4, 4));
    EXPECT_FALSE(IsTransparent(icon, 0, 2)); // black but opaque: the stored mask rules
    EXPECT_FALSE(IsTransparent(icon, 5, 4));
}

TEST_F(IconImageTest, RefusesSixteenBitShortAndMissingFiles) {
    IconPicture picture{16, 16, [](int, int) { return 0x1234u; }};
    IconImage icon;
    // The 16-bit image has a valid header but is still refused.
    EXPECT_FALSE(icon.LoadFile(Write("sixteen.ico", EncodeIcon({picture}))));

    IconPicture good{16, 24, [](int, int) { return 0x00FF00FFu; }};
    const std::string bytes = EncodeIcon({good});
    // The cuts fall inside the file header, inside the directory entry, inside the bitmap header
    // (bytes 22 to 61), and one byte before the end.
    for (const size_t length : {size_t(3), size_t(20), size_t(40), bytes.size() - 1}) {
        EXPECT_FALSE(icon.LoadFile(Write("short.ico", bytes.substr(0, length)))) << length;
    }
    EXPECT_TRUE(icon.LoadFile(Write("whole.ico", bytes)));
    EXPECT_FALSE(icon.LoadFile(directory_.Path() + "missing.ico"));
    // A failed load leaves the icon unloaded even though an earlier load of the whole file
    // succeeded.
    EXPECT_FALSE(icon.IsLoaded());
}

TEST_F(IconImageTest, DrawIconShowsTheBackgroundThroughTheHoles) {
    // The left eight columns are black, so they turn into holes, and the right eight are red.
    IconPicture picture{16, 24, [](int x, int) { return x < 8 ? 0u : 0x00FF0000u; }};
    IconImage icon;
    ASSERT_TRUE(icon.LoadFile(Write("half.ico", EncodeIcon({picture}))));
    BufferedCanvas canvas;
    ASSERT_TRUE(canvas.CreateBuffer(40, 40));
    canvas.Clear(Color(0x00FF00));
    canvas.DrawIcon(icon, Rect{4, 4, 36, 36}); // stretched to twice the size
    // Canvas x = 10 maps to icon column 3 and shows the green background; x = 30 maps to column 13
    // and shows red; (2, 2) lies outside the rectangle.
    EXPECT_EQ(canvas.GetPixel(10, 20), Color(0x00FF00));
    EXPECT_EQ(canvas.GetPixel(30, 20), Color(255, 0, 0));
    EXPECT_EQ(canvas.GetPixel(2, 2), Color(0x00FF00));
}

} // namespace
} // namespace quillan
