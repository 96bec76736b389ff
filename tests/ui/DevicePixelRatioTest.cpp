/*
 * Verifies drawing at a device pixel ratio. Surfaces hold the device pixels of a logical size, and
 * exact pixel algorithms give the same logical picture at ratio 2. Anti-aliased shapes, text and
 * gradients gain finer detail, while copies keep device detail or enlarge ratio-1 pictures.
 * ScaledWindow and ScaledHost let a test choose the ratio a window or widget host reports.
 * ScaledDemo builds the demonstration frame in such a window and presents its canvas as a screen
 * of that ratio would receive it. Helpers compare ratio-2 device images with ratio-1 canvases
 * block by block, and a final pair of tests reruns the executable under Qt's own 200 % scaling.
 */
#include "FakeHost.h"
#include "FakeMediaControl.h"
#include "ui/BitmapImage.h"
#include "ui/BufferedCanvas.h"
#include "ui/DemoFrame.h"
#include "ui/DeviceScale.h"
#include "ui/PlayerBar.h"
#include "ui/PooledCanvas.h"
#include "ui/ProgressBar.h"
#include "ui/TextFormat.h"
#include "ui/WidgetWindow.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace quillan {
namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;
constexpr Color kWhite{0xFFFFFF};
constexpr Color kBlack{0x000000};
// Red is the low byte, so this is red 0 with green and blue at 0x80. It serves as a background
// distinct from both black and white, so pixels left untouched by a drawing are easy to tell
// apart.
constexpr Color kTeal{0x808000};

// A window that draws at a ratio the test chooses instead of its screen's.
class ScaledWindow : public WidgetWindow {
public:
    // ratio_ is set in the initializer list before the body calls FollowDevicePixelRatio. Any call
    // it makes to the override therefore already sees the chosen ratio.
    explicit ScaledWindow(double ratio) : ratio_(ratio) { FollowDevicePixelRatio(); }
    // This only changes what the override returns.
    // MovingToAScreenOfAnotherRatioRemakesEverySurface repaints afterwards so the window picks the
    // new ratio up.
    void SetScreenRatio(double ratio) { ratio_ = ratio; }

protected:
    double GetScreenDevicePixelRatio() const override { return ratio_; }

private:
    double ratio_;
};

// The demonstration frame (a header of glyphs over a list) in a window at a given ratio.
struct ScaledDemo {
    // The window is sized first, and the frame is then created on it at the same logical size.
    // created keeps Create's result for the tests to assert, because a constructor cannot fail a
    // test.
    explicit ScaledDemo(double ratio) : window(ratio) {
        window.resize(kWidth, kHeight);
        created = frame.Create(&window, nullptr, kWidth, kHeight);
        frame.SetActive(true);
        window.SetTopWidget(&frame);
    }
    // What the window shows, as a window on a screen of the ratio receives it.
    QImage Present() {
        // The image is sized in device pixels. Tagging it with the ratio lets the painter work in
        // logical coordinates, as a window's backing store would.
        const DeviceScale scale(window.GetDevicePixelRatio());
        QImage shown(scale.ToDevice(kWidth), scale.ToDevice(kHeight), QImage::Format_RGB32);
        shown.setDevicePixelRatio(scale.GetRatio());
        // Magenta shows any device pixel the canvas failed to cover.
        shown.fill(Qt::magenta);
        QPainter painter(&shown);
        frame.GetCanvas().Present(painter);
        return shown;
    }

    // window is declared before frame, so it is built first and already exists when the
    // constructor body hands it to frame.Create.
    ScaledWindow window;
    DemoFrame frame{100};
    bool created = false;
};

// A widget test's window at a chosen ratio.
class ScaledHost : public test::FakeHost {
public:
    explicit ScaledHost(double ratio) : ratio_(ratio) {}
    // Widgets created on this host see the chosen ratio instead of the fake host's own.
    double GetDevicePixelRatio() const override { return ratio_; }

private:
    double ratio_;
};

// 2 x 2 blocks of device pixels that are not of one colour: zero for anything drawn at logical resolution and
// enlarged, many for text rasterised at twice the resolution.
int CountMixedBlocks(const QImage& image, const QRect& area) {
    int mixed = 0;
    // QRect's bottom and right are inclusive, so y + 1 <= bottom keeps each 2 x 2 block inside the
    // area. A 20-pixel-wide area from 0 gives 10 blocks per row; an odd last row or column is
    // skipped.
    for (int y = area.top(); y + 1 <= area.bottom(); y += 2) {
        for (int x = area.left(); x + 1 <= area.right(); x += 2) {
            const QRgb first = image.pixel(x, y);
            if (image.pixel(x + 1, y) != first || image.pixel(x, y + 1) != first ||
                image.pixel(x + 1, y + 1) != first) {
                ++mixed;
            }
        }
    }
    return mixed;
}

// Every logical pixel of the ratio-2 canvas is one colour over its 2 x 2 device pixels, the colour the
// ratio-1 canvas has there.
void ExpectSameLogicalPixels(const BufferedCanvas& single, const BufferedCanvas& doubled) {
    // The handle is the device-resolution image, twice the logical size in each direction.
    const QImage& device = *doubled.GetImage().GetHandle();
    const Size size = single.GetSize();
    ASSERT_EQ(doubled.GetSize(), size);
    int differences = 0;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            // Masking to 0xFFFFFF drops the alpha byte, since ToPixel always adds 0xFF and the
            // device image may hold its own.
            const uint32_t expected = single.GetPixel(x, y).ToPixel() & 0xFFFFFF;
            for (const QPoint offset : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                const uint32_t seen = device.pixel(2 * x + offset.x(), 2 * y + offset.y()) & 0xFFFFFF;
                // Every difference is counted, but only the first five are reported, to keep a
                // broken drawing's output short.
                if (seen != expected && ++differences <= 5) {
                    ADD_FAILURE() << "logical pixel " << x << "," << y << " device offset " << offset.x()
                                  << "," << offset.y() << ": " << std::hex << seen << " instead of "
                                  << expected;
                }
            }
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST(DevicePixelRatioTest, SurfacesHoldTheDevicePixelsOfTheirLogicalSize) {
    struct Case {
        double ratio;
        QSize device;
    };
    // 1.5 turns 30 x 20 logical pixels into 45 x 30 device pixels. A ratio of 0.5 is expected to
    // give the logical size, as if it were 1.
    for (const Case& test : {Case{1.0, QSize(30, 20)}, Case{1.5, QSize(45, 30)}, Case{2.0, QSize(60, 40)},
                             Case{0.5, QSize(30, 20)}}) {
        BufferedCanvas canvas;
        canvas.SetDevicePixelRatio(test.ratio);
        ASSERT_TRUE(canvas.CreateBuffer(30, 20));
        EXPECT_EQ(canvas.GetSize(), (Size{30, 20})) << test.ratio;
        EXPECT_EQ(canvas.GetImage().GetHandle()->size(), test.device) << test.ratio;
        // A pooled surface may be larger, but reports the logical size asked for.
        PooledCanvas pooled;
        pooled.SetDevicePixelRatio(test.ratio);
        ASSERT_TRUE(pooled.CreateBuffer(30, 20));
        EXPECT_EQ(pooled.GetSize(), (Size{30, 20})) << test.ratio;
        EXPECT_GE(pooled.GetImage().GetHandle()->width(), test.device.width()) << test.ratio;
        // The pooled canvas reports its ratio floored at 1, which matches the 0.5 case above.
        EXPECT_EQ(pooled.GetDevicePixelRatio(), std::max(test.ratio, 1.0)) << test.ratio;
        // A buffer made for a reference canvas takes its ratio.
        BufferedCanvas follower;
        // Creating a buffer from a reference canvas copies that canvas's ratio, whatever ratio the
        // new canvas had before.
        ASSERT_TRUE(follower.CreateBuffer(canvas, 7, 5));
        EXPECT_EQ(follower.GetDevicePixelRatio(), canvas.GetDevicePixelRatio()) << test.ratio;
    }
}

TEST(DevicePixelRatioTest, PixelAlgorithmsWorkOnTheLogicalGridAsAtRatioOne) {
    const Pen black(Pen::Style::Solid, 1, kBlack);
    const std::pair<const char*, std::function<void(Canvas&)>> drawings[] = {
        {"pixels",
         [](Canvas& canvas) {
             canvas.SetPixel(kBlack, 3, 4);
             canvas.SetPixel(kTeal, 0, 0);
             canvas.SetPixel(kTeal, 29, 19);
         }},
        {"straight Wu lines",
         [&](Canvas& canvas) {
             canvas.SetOptions(Canvas::kAntiAlias);
             canvas.DrawLine(black, 2, 3, 20, 3);
             canvas.DrawLine(black, 25, 18, 25, 2);
         }},
        {"midpoint circle",
         [&](Canvas& canvas) {
             canvas.DrawCircle(black, Rect{4, 1, 22, 19});
         }},
        {"fills and frames",
         [](Canvas& canvas) {
             canvas.FillRect(Rect{2, 3, 9, 11}, Brush(kTeal));
             canvas.FrameRect(kBlack, Rect{5, 6, 25, 18});
         }},
        {"one-pixel shapes",
         [&](Canvas& canvas) {
             canvas.FrameRect(black, Rect{1, 1, 12, 9});
             canvas.DrawLine(black, 14, 2, 28, 2);
             canvas.DrawLine(black, 14, 4, 14, 17);
             const Point square[4] = {{17, 6}, {26, 6}, {26, 15}, {17, 15}};
             canvas.FillPolygon(kBlack, kTeal, square, 4);
         }},
    };
    // Each drawing is run on both canvases. At ratio 2 these algorithms must fill whole 2 x 2
    // blocks exactly where ratio 1 fills a pixel.
    for (const auto& [name, draw] : drawings) {
        SCOPED_TRACE(name);
        BufferedCanvas single;
        BufferedCanvas doubled;
        doubled.SetDevicePixelRatio(2.0);
        ASSERT_TRUE(single.CreateBuffer(30, 20));
        ASSERT_TRUE(doubled.CreateBuffer(30, 20));
        single.Clear(kWhite);
        doubled.Clear(kWhite);
        draw(single);
        draw(doubled);
        ExpectSameLogicalPixels(single, doubled);
    }
}

// Darkness summed over a canvas's device pixels, in logical pixels' worth (one full black logical pixel is
// 255 whatever the ratio).
double SumInk(const QImage& device, double ratio) {
    // Red alone measures darkness because everything is black ink on white. Dividing by the ratio
    // squared makes one black logical pixel count 255 at any ratio: four device pixels of 255 at
    // ratio 2 give 1020, and 1020 / 4 = 255.
    double ink = 0;
    for (int y = 0; y < device.height(); ++y) {
        for (int x = 0; x < device.width(); ++x) {
            ink += 255 - qRed(device.pixel(x, y));
        }
    }
    return ink / (ratio * ratio);
}

TEST(DevicePixelRatioTest, SlantedWuLinesAndCirclesAreDrawnAtDeviceResolutionOverTheSameLogicalPixels) {
    const Pen black(Pen::Style::Solid, 1, kBlack);
    const std::pair<const char*, std::function<void(Canvas&)>> drawings[] = {
        {"shallow line", [&](Canvas& canvas) { canvas.DrawLine(black, 1, 2, 27, 13); }},
        {"steep line", [&](Canvas& canvas) { canvas.DrawLine(black, 9, 18, 3, 1); }},
        {"circle",
         [&](Canvas& canvas) {
             canvas.DrawCircle(black, Rect{2, 2, 16, 16});
         }},
        {"filled circle",
         [&](Canvas& canvas) {
             canvas.FillCircle(black, Rect{17, 5, 28, 16});
         }},
        {"curve", [&](Canvas& canvas) { canvas.DrawCurve(black, 2, 17, 14, 0, 27, 17, 3); }},
    };
    for (const auto& [name, draw] : drawings) {
        SCOPED_TRACE(name);
        BufferedCanvas single;
        BufferedCanvas doubled;
        doubled.SetDevicePixelRatio(2.0);
        ASSERT_TRUE(single.CreateBuffer(30, 20));
        ASSERT_TRUE(doubled.CreateBuffer(30, 20));
        for (BufferedCanvas* canvas : {&single, &doubled}) {
            canvas->Clear(kWhite);
            canvas->SetOptions(Canvas::kAntiAlias);
            draw(*canvas);
        }
        const QImage& device = *doubled.GetImage().GetHandle();
        // As much ink as at ratio 1, with detail finer than a logical pixel...
        const double ink = SumInk(device, 2.0) / SumInk(*single.GetImage().GetHandle(), 1.0);
        EXPECT_GT(ink, 0.7);
        EXPECT_LT(ink, 1.3);
        // More than five mixed blocks shows the shape was drawn at device resolution rather than
        // enlarged from ratio 1.
        EXPECT_GT(CountMixedBlocks(device, device.rect()), 5);
        // ...and all of it on or beside the logical pixels inked at ratio 1.
        int strays = 0;
        for (int y = 0; y < device.height(); ++y) {
            for (int x = 0; x < device.width(); ++x) {
                // A device pixel passes if it is white, or if any logical pixel in the 3 x 3
                // neighbourhood at ratio 1 has ink. x / 2 maps a device column to its logical
                // column.
                bool near = qRed(device.pixel(x, y)) == 255;
                for (int dy = -1; dy <= 1 && !near; ++dy) {
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        near = single.GetPixel(x / 2 + dx, y / 2 + dy).GetRed() < 255;
                    }
                }
                strays += near ? 0 : 1;
            }
        }
        EXPECT_EQ(strays, 0);
    }
    // A line starts and ends in its own colour, at the top-left of its end points' device pixels.
    BufferedCanvas doubled;
    doubled.SetDevicePixelRatio(2.0);
    ASSERT_TRUE(doubled.CreateBuffer(30, 20));
    doubled.Clear(kWhite);
    doubled.SetOptions(Canvas::kAntiAlias);
    doubled.DrawLine(black, 1, 2, 27, 13);
    const QImage& device = *doubled.GetImage().GetHandle();
    // Logical (1, 2) starts at device (2, 4) and logical (27, 13) at device (54, 26); the device
    // pixel below each is checked too.
    for (const QPoint end : {QPoint(2, 4), QPoint(2, 5), QPoint(54, 26), QPoint(54, 27)}) {
        EXPECT_EQ(Color::FromPixel(device.pixel(end)), kBlack) << end.x() << "," << end.y();
    }
}

TEST(DevicePixelRatioTest, GradientsStepThroughEveryDevicePixel) {
    BufferedCanvas canvas;
    canvas.SetDevicePixelRatio(2.0);
    ASSERT_TRUE(canvas.CreateBuffer(20, 4));
    canvas.Clear(kTeal);
    // At ratio 2, Rect{2, 1, 18, 3} covers device columns 4 to 35 and device rows 2 to 5.
    canvas.GradientFill(kBlack, kWhite, Rect{2, 1, 18, 3}, false);
    const QImage& device = *canvas.GetImage().GetHandle();
    // Column 3 lies just left of the gradient, column 36 just right of it, and row 1 just above
    // it.
    EXPECT_EQ(Color::FromPixel(device.pixel(3, 2)), kTeal);
    EXPECT_EQ(Color::FromPixel(device.pixel(4, 2)), kBlack);
    EXPECT_EQ(Color::FromPixel(device.pixel(35, 5)), kWhite);
    EXPECT_EQ(Color::FromPixel(device.pixel(36, 5)), kTeal);
    EXPECT_EQ(Color::FromPixel(device.pixel(20, 1)), kTeal);
    // 32 device columns from black to white: each one a little lighter than the one before.
    for (int x = 5; x < 36; ++x) {
        EXPECT_GT(qRed(device.pixel(x, 2)), qRed(device.pixel(x - 1, 2))) << x;
    }
}

TEST(DevicePixelRatioTest, CopiesKeepDeviceDetailAndEnlargePicturesOfRatioOne) {
    BufferedCanvas source;
    source.SetDevicePixelRatio(2.0);
    ASSERT_TRUE(source.CreateBuffer(10, 10));
    source.Clear(kWhite);
    // A glyph drawn at ratio 2 gives the source detail finer than a logical pixel for the copy to
    // keep.
    source.DrawTextColored(Font("Tahoma", 9), kBlack, kWhite, Rect{0, 0, 10, 10}, u"W",
                           text_format::kSingleLine | text_format::kNoPrefix);
    BufferedCanvas target;
    // target takes source's ratio of 2, so the copy can move device pixels one for one.
    ASSERT_TRUE(target.CreateBuffer(source, 30, 20));
    target.Clear(kTeal);
    // The 10 x 10 logical destination at (5, 4) is device area (10, 8) to (29, 27). That area must
    // equal the source's first 20 x 20 device pixels exactly.
    target.CopyFrom(source, Rect{5, 4, 15, 14}, 0, 0, RasterOperation::Copy);
    const QImage& from = *source.GetImage().GetHandle();
    const QImage& to = *target.GetImage().GetHandle();
    EXPECT_GT(CountMixedBlocks(from, QRect(0, 0, 20, 20)), 0);
    EXPECT_EQ(to.copy(10, 8, 20, 20), from.copy(0, 0, 20, 20));
    // Device column 9 is just left of the copied area and must keep the background.
    EXPECT_EQ(Color::FromPixel(to.pixel(9, 8)), kTeal);

    // A picture at its natural size (ratio 1) is block-copied with each pixel enlarged.
    BitmapImage picture;
    QImage pixels(2, 2, BitmapImage::kSurfaceFormat);
    pixels.setPixel(0, 0, 0xFFFF0000);
    pixels.setPixel(1, 0, 0xFF00FF00);
    pixels.setPixel(0, 1, 0xFF0000FF);
    pixels.setPixel(1, 1, 0xFFFFFFFF);
    picture.Attach("picture", 0, pixels);
    // The 2 x 2 picture fills logical (1, 1) to (3, 3), which is device (2, 2) to (5, 5). Each
    // picture pixel becomes a 2 x 2 block, hence the x / 2 and y / 2.
    target.DrawBitmap(picture, Rect{1, 1, 3, 3}, RasterOperation::Copy);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(to.pixel(2 + x, 2 + y), pixels.pixel(x / 2, y / 2)) << x << "," << y;
        }
    }
    // Device column 6 is just right of the picture and must keep the background.
    EXPECT_EQ(Color::FromPixel(to.pixel(6, 2)), kTeal);
}

TEST(DevicePixelRatioTest, AListRowsTextIsRenderedAtDeviceResolution) {
    ScaledDemo single(1.0);
    ScaledDemo doubled(2.0);
    ASSERT_TRUE(single.created);
    ASSERT_TRUE(doubled.created);
    const QImage shownSingle = single.Present();
    const QImage shownDoubled = doubled.Present();
    ASSERT_EQ(shownDoubled.size(), QSize(2 * kWidth, 2 * kHeight));

    // The second row (the first is selected), text only: right of the dot, left of the scroll bar.
    const int rowHeight = single.frame.GetList().GetRowHeight();
    // The row starts one row height below the header, making it the second row.
    const QRect row(40, single.frame.GetHeaderHeight() + rowHeight, kWidth - 60, rowHeight);
    // QImage::scaled uses nearest-neighbour by default, so each ratio-1 pixel becomes a uniform 2
    // x 2 block. Its mixed-block count shows what mere enlargement gives.
    const QImage enlarged = shownSingle.scaled(shownSingle.size() * 2);
    const QRect deviceRow(row.topLeft() * 2, row.size() * 2);
    const int sharp = CountMixedBlocks(shownDoubled, deviceRow);
    // The ratio-2 text must show at least 50 more mixed blocks than the enlarged ratio-1 picture.
    EXPECT_GT(sharp, CountMixedBlocks(enlarged, deviceRow) + 50);
    // The fills around the text are where they were: the row's background at its left edge, the selected
    // row's colour in the first row.
    for (const QPoint logical :
         {QPoint(2, row.top() + 2), QPoint(kWidth / 2, single.frame.GetHeaderHeight() + 1)}) {
        // Checking the top-left and bottom-right device pixels of each logical point's block shows
        // the fill covers the whole block in the ratio-1 colour.
        EXPECT_EQ(shownDoubled.pixel(logical * 2), shownSingle.pixel(logical))
            << logical.x() << "," << logical.y();
        EXPECT_EQ(shownDoubled.pixel(logical * 2 + QPoint(1, 1)), shownSingle.pixel(logical));
    }
}

// The share of logical pixels whose 2 x 2 device pixels at ratio 2, averaged, are far from the pixel at ratio
// 1: small when the widget draws the same picture, only finer.
double ShareOfDifferentPixels(const Canvas& single, const BufferedCanvas& doubled) {
    const QImage& device = *doubled.GetImage().GetHandle();
    const Size size = single.GetSize();
    int different = 0;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const Color expected = single.GetPixel(x, y);
            int channels[3] = {0, 0, 0};
            for (const QPoint offset : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                const QRgb pixel = device.pixel(2 * x + offset.x(), 2 * y + offset.y());
                channels[0] += qRed(pixel);
                channels[1] += qGreen(pixel);
                channels[2] += qBlue(pixel);
            }
            // Integer division averages the four device pixels per channel. A logical pixel counts
            // as different when any channel is more than 64 away from the ratio-1 value.
            if (std::abs(channels[0] / 4 - expected.GetRed()) > 64 ||
                std::abs(channels[1] / 4 - expected.GetGreen()) > 64 ||
                std::abs(channels[2] / 4 - expected.GetBlue()) > 64) {
                ++different;
            }
        }
    }
    return double(different) / (size.width * size.height);
}

TEST(DevicePixelRatioTest, WidgetsDrawTheSamePictureAtRatioTwoOnlyFiner) {
    ScaledHost singleHost(1.0);
    ScaledHost doubledHost(2.0);
    {
        SCOPED_TRACE("player bar");
        test::FakeMediaControl::State engine;
        engine.volume = 50;
        PlayerBar single;
        PlayerBar doubled;
        // Each bar is created on its own host with the same size and state, so the two pictures
        // differ only in ratio.
        for (auto [bar, host] : {std::pair{&single, &singleHost}, std::pair{&doubled, &doubledHost}}) {
            ASSERT_TRUE(bar->Create(host, nullptr, 140, PlayerBar::kHeight));
            bar->SetControl(std::make_unique<test::FakeMediaControl>(engine));
            bar->SetState(3);
            bar->Invalidate(false);
        }
        // static_cast assumes the widget's canvas is a BufferedCanvas, which is needed to read its
        // device image.
        const BufferedCanvas& canvas = static_cast<BufferedCanvas&>(doubled.GetCanvas());
        EXPECT_EQ(canvas.GetDevicePixelRatio(), 2.0);
        // Fewer than 5 % of logical pixels may differ, allowing for anti-aliased edges drawn finer
        // at ratio 2.
        EXPECT_LT(ShareOfDifferentPixels(single.GetCanvas(), canvas), 0.05);
    }
    {
        SCOPED_TRACE("progress bar");
        ProgressBar single;
        ProgressBar doubled;
        for (auto [bar, host] : {std::pair{&single, &singleHost}, std::pair{&doubled, &doubledHost}}) {
            ASSERT_TRUE(bar->Create(host, nullptr, 90, 12));
            bar->SetValue(37, true);
        }
        const BufferedCanvas& canvas = static_cast<BufferedCanvas&>(doubled.GetCanvas());
        EXPECT_LT(ShareOfDifferentPixels(single.GetCanvas(), canvas), 0.05);
    }
    {
        SCOPED_TRACE("demonstration frame");
        ScaledDemo single(1.0);
        ScaledDemo doubled(2.0);
        const BufferedCanvas& canvas = static_cast<BufferedCanvas&>(doubled.frame.GetCanvas());
        EXPECT_LT(ShareOfDifferentPixels(single.frame.GetCanvas(), canvas), 0.05);
    }
}

TEST(DevicePixelRatioTest, AtAFractionalRatioEachLogicalRowIsCopiedFromItsOwnRowOnly) {
    // At 1.5 logical rows are alternately one and two device pixels tall.
    const DeviceScale scale(1.5);
    BufferedCanvas source;
    BufferedCanvas target;
    source.SetDevicePixelRatio(1.5);
    ASSERT_TRUE(source.CreateBuffer(4, 12));
    ASSERT_TRUE(target.CreateBuffer(source, 4, 12));
    for (int y = 0; y < 12; ++y) {
        // Each row gets its own red, 10 for row 0 up to 230 for row 11, so every copied pixel
        // shows which source row it came from.
        source.FillRect(Rect{0, y, 4, y + 1}, Brush(Color(uint8_t(20 * y + 10), 0, 0)));
    }
    const QImage& device = *target.GetImage().GetHandle();
    // Every pair of source and destination rows from 0 to 10 is tried, with the target cleared to
    // teal before each copy.
    for (int to = 0; to < 11; ++to) {
        for (int from = 0; from < 11; ++from) {
            target.Clear(kTeal);
            target.CopyFrom(source, Rect{0, to, 4, to + 1}, 0, from, RasterOperation::Copy);
            // The checked range runs from the device row above the destination row's span to the
            // first row past it. Inside the span the source row's colour must appear, and outside
            // it teal, so no neighbouring source row bleeds in.
            for (int y = scale.ToDevice(to) - 1; y <= scale.ToDevice(to + 1); ++y) {
                const bool inside = y >= scale.ToDevice(to) && y < scale.ToDevice(to + 1);
                const Color expected = inside ? Color(uint8_t(20 * from + 10), 0, 0) : kTeal;
                // For destination row 0 the row above is -1, which is skipped.
                if (y >= 0) {
                    // At 1.5, four logical columns span six device columns, so column 5 is the
                    // last covered one.
                    EXPECT_EQ(Color::FromPixel(device.pixel(5, y)), expected)
                        << "row " << from << " to " << to << ", device row " << y;
                }
            }
        }
    }
}

TEST(DevicePixelRatioTest, LayoutAndHitTestingStayInLogicalPixels) {
    ScaledDemo single(1.0);
    ScaledDemo doubled(2.0);
    ASSERT_TRUE(single.created);
    ASSERT_TRUE(doubled.created);
    DemoList& listSingle = single.frame.GetList();
    DemoList& listDoubled = doubled.frame.GetList();
    // Header, list and canvas sizes, row rectangles and hit tests are all compared in logical
    // pixels and must not change with the ratio.
    EXPECT_EQ(doubled.frame.GetHeaderHeight(), single.frame.GetHeaderHeight());
    EXPECT_EQ(listDoubled.GetSize(), listSingle.GetSize());
    EXPECT_EQ(listDoubled.GetRowHeight(), listSingle.GetRowHeight());
    EXPECT_EQ(listDoubled.GetCanvas().GetSize(), listSingle.GetCanvas().GetSize());
    EXPECT_EQ(listDoubled.GetCanvas().GetDevicePixelRatio(), 2.0);
    for (int index : {0, 3, 7}) {
        EXPECT_EQ(listDoubled.ComputeRowRect(index), listSingle.ComputeRowRect(index)) << index;
    }
    for (const Point point : {Point{10, 5}, Point{120, 61}, Point{200, 150}}) {
        EXPECT_EQ(listDoubled.HitTest(point.x, point.y), listSingle.HitTest(point.x, point.y));
    }
    // A tap at a logical point of the window selects the same row at both ratios.
    const QPoint tap(kWidth / 2, single.frame.GetHeaderHeight() + 4 * listSingle.GetRowHeight() + 3);
    for (ScaledDemo* demo : {&single, &doubled}) {
        demo->window.show();
        // Waiting for exposure ensures the window is mapped before the synthetic click is sent.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&demo->window));
        QTest::mouseClick(&demo->window, Qt::LeftButton, Qt::NoModifier, tap);
    }
    EXPECT_EQ(listSingle.GetCurrent(), 4);
    EXPECT_EQ(listDoubled.GetCurrent(), 4);
}

TEST(DevicePixelRatioTest, MovingToAScreenOfAnotherRatioRemakesEverySurface) {
    ScaledDemo demo(1.0);
    ASSERT_TRUE(demo.created);
    demo.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&demo.window));
    const QImage before = demo.Present();
    // Changing the reported ratio alone does nothing until repaint, which is where the window and
    // its widgets notice it.
    demo.window.SetScreenRatio(2.0);
    demo.window.repaint();
    EXPECT_EQ(demo.window.GetDevicePixelRatio(), 2.0);
    EXPECT_EQ(demo.frame.GetCanvas().GetDevicePixelRatio(), 2.0);
    EXPECT_EQ(demo.frame.GetList().GetCanvas().GetDevicePixelRatio(), 2.0);
    // The logical size is unchanged; only the device resolution doubles.
    EXPECT_EQ(demo.frame.GetCanvas().GetSize(), (Size{kWidth, kHeight}));
    // The rows were rendered anew at the new ratio, not enlarged from the old cache.
    const QImage after = demo.Present();
    const int rowHeight = demo.frame.GetList().GetRowHeight();
    // In device pixels this is the same strip as the row text in
    // AListRowsTextIsRenderedAtDeviceResolution: 40 logical pixels in, and kWidth - 60 wide.
    const QRect deviceRow(80, 2 * (demo.frame.GetHeaderHeight() + rowHeight), 2 * kWidth - 120,
                          2 * rowHeight);
    EXPECT_GT(CountMixedBlocks(after, deviceRow), 50);
    // The old picture enlarged has no mixed blocks at all, so the count above can only come from
    // rows rendered anew.
    EXPECT_EQ(CountMixedBlocks(before.scaled(before.size() * 2), deviceRow), 0);
}

// Runs in a process of its own started by the test below, on a screen scaled by Qt to 200 %.
TEST(DevicePixelRatioProcess, AWindowOnA200PercentScreenIsGrabbedAtTwiceItsSize) {
    // The variable is set only by the parent test, so an ordinary run of the suite skips this
    // test.
    const char* expected = std::getenv("QUILLAN_EXPECTED_LAYOUT");
    if (expected == nullptr) {
        GTEST_SKIP() << "started by "
                        "DevicePixelRatioTest.AScaledScreenDrawsTheWindowAtItsRatio";
    }
    WidgetWindow window;
    window.resize(kWidth, kHeight);
    DemoFrame frame(100);
    ASSERT_TRUE(frame.Create(&window, nullptr, kWidth, kHeight));
    window.SetTopWidget(&frame);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Under QT_SCALE_FACTOR 2, Qt itself reports the ratio, with no override involved.
    EXPECT_EQ(window.devicePixelRatioF(), 2.0);
    EXPECT_EQ(window.GetDevicePixelRatio(), 2.0);
    EXPECT_EQ(frame.GetList().GetCanvas().GetDevicePixelRatio(), 2.0);
    // Header height, row height and title font height must match the parent's ratio-1 values,
    // showing that layout stays in logical pixels under Qt's scaling.
    const std::string layout = std::to_string(frame.GetHeaderHeight()) + " " +
                               std::to_string(frame.GetList().GetRowHeight()) + " " +
                               std::to_string(frame.GetList().GetTitleFont().GetHeight());
    EXPECT_EQ(layout, expected);
    // grab returns the window at device resolution, hence twice the logical size.
    const QImage grabbed = window.grab().toImage();
    EXPECT_EQ(grabbed.size(), QSize(2 * kWidth, 2 * kHeight));
    const int rowHeight = frame.GetList().GetRowHeight();
    const QRect deviceRow(80, 2 * (frame.GetHeaderHeight() + rowHeight), 2 * kWidth - 120, 2 * rowHeight);
    // Converting to RGB32 gives the pixel format the block comparison expects.
    EXPECT_GT(CountMixedBlocks(grabbed.convertToFormat(QImage::Format_RGB32), deviceRow), 50);
}

TEST(DevicePixelRatioTest, AScaledScreenDrawsTheWindowAtItsRatio) {
    ScaledDemo single(1.0);
    ASSERT_TRUE(single.created);
    // These ratio-1 values are what the child compares its own layout against.
    const std::string layout = std::to_string(single.frame.GetHeaderHeight()) + " " +
                               std::to_string(single.frame.GetList().GetRowHeight()) + " " +
                               std::to_string(single.frame.GetList().GetTitleFont().GetHeight());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child gets Qt's 200 % scaling and the offscreen platform, so it needs no display, plus
    // the layout it must reproduce.
    environment.insert("QT_SCALE_FACTOR", "2");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QUILLAN_EXPECTED_LAYOUT", QString::fromStdString(layout));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The executable reruns itself, filtered to the single child test.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=DevicePixelRatioProcess."
                 "AWindowOnA200PercentScreenIsGrabbedAtTwiceItsSize"});
    // Allows the child up to 120000 ms, two minutes, to finish.
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A skipped child would also exit with 0, so the output must report one test passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace
} // namespace quillan
