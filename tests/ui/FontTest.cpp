/*
 * Checks how Font turns a point size into a pixel height at a surface's vertical resolution, how
 * Create and Release set and clear that height, and that Tahoma and other system families are
 * found through the font database.
 */
#include "ui/Font.h"

#include "ui/Canvas.h"
#include "ui/SystemFonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace quillan {
namespace {

TEST(FontTest, PointsBecomePixelsAtTheSurfaceResolution) {
    struct Case {
        int points, dotsPerInch, pixels;
    };
    // Pixels are points times dots per inch over 72, rounded to the nearest pixel: 10pt at 96
    // gives 13.33, so 13; 8pt gives 10.67, so 11; 10pt at 192 gives 26.67, so 27; zero points stay
    // zero.
    const Case cases[] = {{9, 96, 12},   {10, 96, 13}, {8, 96, 11}, {7, 96, 9},
                          {10, 192, 27}, {9, 72, 9},   {0, 96, 0}};
    for (const Case& test : cases) {
        EXPECT_EQ(Font::PointsToPixels(test.points, test.dotsPerInch), test.pixels) << test.points << "pt";
    }
}

TEST(FontTest, CreateUsesTheCanvasResolution) {
    QImage surface(10, 10, QImage::Format_RGB32);
    surface.setDotsPerMeterY(7559); // 192 dots per inch
    Canvas canvas(&surface);
    // This is the premise of the checks below: at 192 dpi, 10pt becomes 27 pixels instead of the
    // 13 it gives at 96.
    ASSERT_EQ(canvas.GetVerticalDotsPerInch(), 192);
    Font font;
    ASSERT_TRUE(font.Create(canvas, "Tahoma", 10, Font::kBold, false));
    EXPECT_EQ(font.GetHeight(), 27);
    EXPECT_EQ(font.GetHandle().pixelSize(), 27);
    EXPECT_EQ(font.GetHandle().weight(), QFont::Bold);
    font.Release();
    // Release returns the font to the uncreated state and sets its height back to zero.
    EXPECT_FALSE(font.IsCreated());
    EXPECT_EQ(font.GetHeight(), 0);
}

TEST(FontTest, CreateFailsWithoutFaceOrSize) {
    QImage surface(10, 10, QImage::Format_RGB32);
    Canvas canvas(&surface);
    Font font;
    // An empty face name and a zero size are each refused, and neither failure leaves a created
    // font behind.
    EXPECT_FALSE(font.Create(canvas, "", 10, Font::kNormal, false));
    EXPECT_FALSE(font.Create(canvas, "Tahoma", 0, Font::kNormal, false));
    EXPECT_FALSE(font.IsCreated());
}

TEST(FontTest, PixelHeightConstructorTakesTheHeightAsItStands) {
    // A pixel height given directly is used unchanged, with no canvas and no point conversion.
    const Font font("Tahoma", 17);
    EXPECT_EQ(font.GetHeight(), 17);
    EXPECT_EQ(font.GetHandle().pixelSize(), 17);
}

TEST(FontTest, TahomaComesFromTheRegisteredFiles) {
    const Font font("Tahoma", 12);
    EXPECT_EQ(QFontInfo(font.GetHandle()).family(), QStringLiteral("Tahoma"));
}

TEST(FontTest, MissingFontFilesFallBackToASansFace) {
    // Registering from a folder that does not exist fails, yet seven letters still measure wider
    // than 20 pixels, so some face draws them.
    EXPECT_FALSE(SystemFonts::Register("/nonexistent/fonts/"));
    QImage surface(10, 10, QImage::Format_RGB32);
    Canvas canvas(&surface);
    EXPECT_GT(canvas.MeasureText(Font("Tahoma", 12), u"Quillan").width, 20);
}

// Guards against a process that links the 16-bit Expat (the feed parser's) in front of the 8-bit one
// fontconfig reads its configuration with: fontconfig then fails and Qt sees no system fonts.
TEST(FontTest, SystemFontsAreVisibleBesideTahoma) {
    QStringList families = QFontDatabase::families();
    EXPECT_TRUE(families.contains(QStringLiteral("Tahoma")));
    // Without its configuration fontconfig offers only the generic aliases.
    for (const char* notAFontFile : {"Tahoma", "Monospace", "Sans Serif", "Serif"}) {
        // What is left after dropping Tahoma and the generic names must come from real system font
        // files.
        families.removeAll(QString::fromLatin1(notAFontFile));
    }
    EXPECT_FALSE(families.isEmpty());
}

} // namespace
} // namespace quillan
