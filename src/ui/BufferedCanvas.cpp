/*
 * Gives a Canvas an owned bitmap as its surface. CreateBuffer makes the bitmap at the stored ratio
 * and attaches its pixels. ReleaseBuffer detaches the surface before releasing the bitmap, so the
 * canvas never points at pixels that were freed.
 */
#include "ui/BufferedCanvas.h"

namespace quillan {

BufferedCanvas::BufferedCanvas() : BufferedCanvas(std::make_unique<BitmapImage>()) {}

BufferedCanvas::BufferedCanvas(std::unique_ptr<BitmapImage> image) : image_(std::move(image)) {}

BufferedCanvas::~BufferedCanvas() {
    ReleaseBuffer();
}

Size BufferedCanvas::GetSize() const {
    return HasSurface() ? image_->GetSize() : Size{};
}

bool BufferedCanvas::CreateBuffer(int width, int height) {
    ReleaseBuffer();
    if (!image_->CreateCompatible(width, height, requestedRatio_)) {
        // Releasing after a failure leaves no half-made image behind.
        image_->Release();
        return false;
    }
    AttachSurface(image_->GetHandle());
    return true;
}

bool BufferedCanvas::CreateBuffer(const Canvas& reference, int width, int height) {
    // The ratio is kept, so later CreateBuffer(width, height) calls reuse it.
    requestedRatio_ = reference.GetDevicePixelRatio();
    return CreateBuffer(width, height);
}

void BufferedCanvas::ReleaseBuffer() {
    // Detaching first also ends any painting still open on the surface.
    AttachSurface(nullptr);
    image_->Release();
}

} // namespace quillan
