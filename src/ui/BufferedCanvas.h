#pragma once

#include "ui/BitmapImage.h"
#include "ui/Canvas.h"

#include <memory>

namespace quillan {

// A canvas that owns its off-screen surface, held by a bitmap image.
class BufferedCanvas : public Canvas {
public:
    BufferedCanvas();
    ~BufferedCanvas() override;

    // Canvas:
    Size GetSize() const override;
    // Gives up any old surface and makes a width x height one at the device pixel ratio last set;
    // on failure the canvas has none.
    bool CreateBuffer(int width, int height) override;
    void ReleaseBuffer() override;

    // The same, at the device pixel ratio of the reference canvas (a surface made to be copied
    // onto that canvas keeps its sharpness).
    bool CreateBuffer(const Canvas& reference, int width, int height);
    // The device pixel ratio of the buffers made from now on; the current buffer keeps its own.
    void SetDevicePixelRatio(double ratio) { requestedRatio_ = ratio; }

    const BitmapImage& GetImage() const { return *image_; }

protected:
    explicit BufferedCanvas(std::unique_ptr<BitmapImage> image);

private:
    std::unique_ptr<BitmapImage> image_;
    double requestedRatio_ = 1.0;
};

} // namespace quillan
