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
    // Gives up any old surface and makes a width x height one; on failure the canvas has none.
    bool CreateBuffer(int width, int height) override;
    void ReleaseBuffer() override;

    const BitmapImage& GetImage() const { return *image_; }

protected:
    explicit BufferedCanvas(std::unique_ptr<BitmapImage> image);

private:
    std::unique_ptr<BitmapImage> image_;
};

} // namespace quillan
