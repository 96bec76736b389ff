/*
 * Tests LoadCachedImage, which turns a file path into a SharedImage, or nullptr when the file is
 * refused, with its flag choosing icon or picture decoding. IconFile and BitmapIconData build a
 * one-image icon by hand, and PngData makes a PNG through Qt. Each test writes bytes into a
 * temporary directory and checks the result, including the limits kIconFileLimit,
 * kPictureSideLimit and kPictureFileLimit.
 */
#include "ui/ImageFileLoader.h"

#include "support/TemporaryDirectory.h"

#include <QBuffer>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace quillan {
namespace {

void Put16(std::string& bytes, uint32_t value) {
    bytes.push_back(char(value & 0xFF));
    bytes.push_back(char((value >> 8) & 0xFF));
}

void Put32(std::string& bytes, uint32_t value) {
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

// An icon file with one image of `size` pixels: its header, one directory entry and the data.
std::string IconFile(int size, const std::string& data) {
    // One 6-byte header and one 16-byte entry place the data at offset 22; the entry always
    // declares 32 bits, whatever the data holds.
    std::string bytes;
    Put16(bytes, 0);
    Put16(bytes, 1);
    Put16(bytes, 1);
    bytes.push_back(char(size));
    bytes.push_back(char(size));
    bytes.push_back(0);
    bytes.push_back(0);
    Put16(bytes, 1);
    Put16(bytes, 32);
    Put32(bytes, uint32_t(data.size()));
    Put32(bytes, 22);
    return bytes + data;
}

// A 32-bit bitmap image of an icon file: red everywhere but a black (so transparent) top-left pixel.
std::string BitmapIconData(int size) {
    std::string data;
    Put32(data, 40);
    Put32(data, uint32_t(size));
    // As in every icon image, the height counts the colour rows and the mask rows together.
    Put32(data, uint32_t(size * 2));
    Put16(data, 1);
    Put16(data, 32);
    for (int field = 0; field < 6; ++field) {
        Put32(data, 0);
    }
    // Rows run bottom-up, so x = 0, y = 0 is the first pixel of the last row written.
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            Put32(data, x == 0 && y == 0 ? 0 : 0x00FF0000u);
        }
    }
    // An all-zero mask: 4 bytes per row for 16 pixels, 64 bytes in all.
    data.append(size_t((size + 31) / 32 * 4 * size), '\0');
    return data;
}

// A PNG picture: opaque green but for a fully transparent top-left pixel.
std::string PngData(int width, int height) {
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(QColor(0, 200, 0));
    // Zero is fully transparent black.
    picture.setPixel(0, 0, 0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes.toStdString();
}

class ImageFileLoaderTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = directory_.Path() + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    test::TemporaryDirectory directory_;
};

TEST_F(ImageFileLoaderTest, ABitmapIconFileLoadsAsA16PixelIcon) {
    const SharedImage image = LoadCachedImage(Write("fav.ico", IconFile(16, BitmapIconData(16))), true);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->IsIcon());
    EXPECT_EQ(image->GetSize().width, 16);
    // Pixel (1, 1) is red; only the top-left pixel is black.
    EXPECT_EQ(image->icon.GetColorBitmap().pixel(1, 1) & 0xFFFFFFu, 0xFF0000u);
}

TEST_F(ImageFileLoaderTest, AnIconFileHoldingAPngIsReadThroughQtWithItsTransparency) {
    const SharedImage image = LoadCachedImage(Write("fav.ico", IconFile(16, PngData(16, 16))), true);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->IsIcon());
    const IconImage& icon = image->icon;
    EXPECT_EQ(icon.GetSize().width, 16);
    EXPECT_EQ(icon.GetSize().height, 16);
    EXPECT_EQ(icon.GetColorBitmap().pixel(5, 5) & 0xFFFFFFu, 0x00C800u);
    // A black mask pixel means an opaque one.
    EXPECT_EQ(icon.GetMaskBitmap().pixel(5, 5) & 0xFFFFFFu, 0u);
    // The transparent pixel lets the background through: white mask, black colour.
    EXPECT_EQ(icon.GetMaskBitmap().pixel(0, 0) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(icon.GetColorBitmap().pixel(0, 0) & 0xFFFFFFu, 0u);
}

TEST_F(ImageFileLoaderTest, FilesThatAreNotUsableIconsAreRefused) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"an error page", "<html><body>404 Not Found</body></html>"},
        {"an empty file", ""},
        {"a PNG icon without a 16-pixel image", IconFile(32, PngData(32, 32))},
        {"a bare PNG named .ico", PngData(16, 16)},
        {"an icon cut short", IconFile(16, BitmapIconData(16)).substr(0, 100)},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(LoadCachedImage(Write("fav.ico", entry.bytes), true), nullptr) << entry.what;
    }
    EXPECT_EQ(LoadCachedImage(directory_.Path() + "missing.ico", true), nullptr);
}

TEST_F(ImageFileLoaderTest, AnIconFileOverTheLimitIsRefusedUnreadEvenWhenItsHeadIsAGoodIcon) {
    const std::string path = Write("fav.ico", IconFile(16, BitmapIconData(16)));
    ASSERT_NE(LoadCachedImage(path, true), nullptr);
    // Growing the file to 30 MiB appends zeros, so the head stays a valid icon and only the size
    // gets it refused.
    std::filesystem::resize_file(path, 30u << 20);
    EXPECT_EQ(LoadCachedImage(path, true), nullptr);
    // A file of exactly the limit is accepted, so the limit is inclusive, and the zeros after the
    // image do no harm.
    std::filesystem::resize_file(path, kIconFileLimit);
    EXPECT_NE(LoadCachedImage(path, true), nullptr);
}

TEST_F(ImageFileLoaderTest, APictureLoadsAsABitmapAtItsNaturalSize) {
    const SharedImage image = LoadCachedImage(Write("picture.png", PngData(40, 30)), false);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->IsIcon());
    EXPECT_TRUE(image->bitmap.IsLoaded());
    EXPECT_EQ(image->GetSize().width, 40);
    EXPECT_EQ(image->GetSize().height, 30);
}

TEST_F(ImageFileLoaderTest, APictureDeclaringMorePixelsThanTheLimitIsRefused) {
    // One pixel wider than kPictureSideLimit is refused, while exactly the limit loads.
    EXPECT_EQ(LoadCachedImage(Write("wide.png", PngData(kPictureSideLimit + 1, 1)), false), nullptr);
    EXPECT_NE(LoadCachedImage(Write("edge.png", PngData(kPictureSideLimit, 1)), false), nullptr);
}

TEST_F(ImageFileLoaderTest, APictureFileOverTheLimitIsRefused) {
    const std::string path = Write("large.png", PngData(8, 8));
    // A single byte over kPictureFileLimit is enough for refusal, even though the PNG at the head
    // is valid.
    std::filesystem::resize_file(path, kPictureFileLimit + 1);
    EXPECT_EQ(LoadCachedImage(path, false), nullptr);
}

} // namespace
} // namespace quillan
