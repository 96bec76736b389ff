/*
 * Checks BitmapImage loading against pictures written at test time into a temporary directory:
 * PNG, BMP and JPG come from QImage, and GIF from a hand-built byte string. Each must decode at 7
 * x 5 into the surface format and keep its path as its name, and transparent pixels become opaque
 * black. Other formats, text and missing files are refused, and resources are named after their
 * file. A PooledSurface registers its picture as one pool entry that stays in use until released,
 * and CreateCompatible refuses a zero size.
 */
#include "ui/BitmapImage.h"

#include "support/TemporaryDirectory.h"
#include "ui/BufferedCanvas.h"
#include "ui/PooledSurface.h"

#include <QImage>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace quillan {
namespace {

// A 7 x 5 GIF of one colour (index 0 of a two-colour table, 200/100/50). Qt reads GIF but does not
// write it, so the test writes it itself: 3-bit LZW codes, a clear code before every two pixels so
// that the code size never grows.
std::string MakeGif() {
    std::string bytes = "GIF89a";
    const auto put16 = [&bytes](int value) {
        bytes.push_back(char(value & 0xFF));
        bytes.push_back(char(value >> 8));
    };
    put16(7);
    put16(5);
    bytes += std::string("\x80\x00\x00", 3);             // global table of two colours
    bytes += std::string("\xC8\x64\x32\x00\x00\x00", 6); // 200/100/50, black
    bytes += ',';
    put16(0);
    put16(0);
    put16(7);
    put16(5);
    bytes.push_back(0);
    bytes.push_back(2); // minimum code size: clear = 4, end = 5
    std::vector<int> codes;
    // 35 pixels are written in pairs over 18 rounds, each starting with clear code 4; the last
    // round carries only pixel 34. With the end code that makes 18 + 35 + 1 = 54 codes.
    for (int pixel = 0; pixel < 35; pixel += 2) {
        codes.push_back(4);
        codes.push_back(0);
        if (pixel + 1 < 35) {
            codes.push_back(0);
        }
    }
    codes.push_back(5);
    std::string data;
    int bits = 0;
    int count = 0;
    // Packs the 3-bit codes least significant bit first and flushes each full byte. 54 codes make
    // 162 bits, which is 20 bytes with 2 bits left over for the tail byte, so the data is 21
    // bytes.
    for (const int code : codes) {
        bits |= code << count;
        count += 3;
        while (count >= 8) {
            data.push_back(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0) {
        data.push_back(char(bits & 0xFF));
    }
    // The 21 data bytes fit one sub-block, whose length is a single byte.
    bytes.push_back(char(data.size()));
    bytes += data;
    bytes.push_back(0);
    bytes += ';';
    return bytes;
}

class BitmapImageTest : public ::testing::Test {
protected:
    std::string SavePicture(const std::string& name, const char* format) {
        QImage picture(7, 5, QImage::Format_ARGB32);
        picture.fill(qRgba(200, 100, 50, 255));
        picture.setPixel(0, 0, qRgba(255, 255, 255, 0)); // transparent
        const std::string path = directory_.Path() + name;
        EXPECT_TRUE(picture.save(QString::fromStdString(path), format));
        return path;
    }

    test::TemporaryDirectory directory_;
};

TEST_F(BitmapImageTest, DecodesTheFourPictureFormatsAtTheirNaturalSize) {
    const std::string gif = directory_.Path() + "picture.gif";
    std::ofstream(gif, std::ios::binary) << MakeGif();
    for (const char* format : {"PNG", "BMP", "JPG", "GIF"}) {
        const std::string path =
            std::string(format) == "GIF" ? gif : SavePicture(std::string("picture.") + format, format);
        BitmapImage image;
        ASSERT_TRUE(image.LoadFile(path)) << format;
        EXPECT_EQ(image.GetSize(), (Size{7, 5}));
        EXPECT_EQ(image.GetHandle()->format(), BitmapImage::kSurfaceFormat);
        EXPECT_EQ(image.GetName(), path);
    }
}

TEST_F(BitmapImageTest, TransparentPartsComeOutBlack) {
    BitmapImage image;
    ASSERT_TRUE(image.LoadFile(SavePicture("alpha.png", "PNG")));
    // Alpha 0 at (0, 0) becomes opaque black, 0xFF000000, while the opaque pixels keep their
    // colour.
    EXPECT_EQ(image.GetHandle()->pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(image.GetHandle()->pixel(3, 3), qRgb(200, 100, 50));
}

TEST_F(BitmapImageTest, RefusesOtherFormatsAndNonPictures) {
    BitmapImage image;
    // Qt can write PPM, but LoadFile refuses it as outside the four formats.
    EXPECT_FALSE(image.LoadFile(SavePicture("picture.ppm", "PPM")));
    const std::string text = directory_.Path() + "notes.png";
    std::ofstream(text) << "not a picture";
    EXPECT_FALSE(image.LoadFile(text));
    EXPECT_FALSE(image.LoadFile(directory_.Path() + "missing.png"));
    EXPECT_FALSE(image.IsLoaded());
}

TEST_F(BitmapImageTest, ResourcesAreNamedAfterTheirFile) {
    SavePicture("weather.png", "PNG");
    BitmapImage image;
    ASSERT_TRUE(image.LoadResource(directory_.Path(), "weather.png"));
    EXPECT_EQ(image.GetName(), "weather.png");
}

TEST_F(BitmapImageTest, PooledSurfaceLoadsAPictureIntoANewPoolEntry) {
    SurfacePool pool;
    PooledSurface surface(pool);
    const std::string path = SavePicture("pooled.bmp", "BMP");
    ASSERT_TRUE(surface.LoadFile(path));
    EXPECT_EQ(surface.GetSize(), (Size{7, 5}));
    auto entries = pool.GetEntries();
    ASSERT_EQ(entries.size(), 1u);
    // The pool entry is named by the full path and stays in use until Release.
    EXPECT_EQ(entries[0].name, path);
    EXPECT_TRUE(entries[0].inUse);
    surface.Release();
    EXPECT_FALSE(pool.GetEntries()[0].inUse);
}

TEST_F(BitmapImageTest, CreateCompatibleRefusesAnEmptySize) {
    BitmapImage image;
    EXPECT_FALSE(image.CreateCompatible(0, 10));
    EXPECT_TRUE(image.CreateCompatible(3, 4));
    EXPECT_EQ(image.GetSize(), (Size{3, 4}));
}

} // namespace
} // namespace quillan
