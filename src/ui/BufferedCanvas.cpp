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
    if (!image_->CreateCompatible(width, height)) {
        image_->Release();
        return false;
    }
    AttachSurface(image_->GetHandle());
    return true;
}

void BufferedCanvas::ReleaseBuffer() {
    AttachSurface(nullptr);
    image_->Release();
}

} // namespace quillan
