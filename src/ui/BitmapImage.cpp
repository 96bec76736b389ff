/*
 * Loads, makes and holds the pixels of a named bitmap, turning every picture into the surface
 * format as it comes in. LoadFile, Attach and CreateCompatible all release the old image first, so
 * a failed call leaves the bitmap empty. Decode accepts only four formats and converts what it
 * reads. CreateCompatible sizes the buffer in device pixels for the given ratio.
 */
#include "ui/BitmapImage.h"

#include "ui/DeviceScale.h"

#include <QImageReader>
#include <QPainter>

namespace quillan {

namespace {

// Pictures in other formats (or with alpha) are flattened onto black, like a picture drawn into a
// freshly made bitmap.
QImage ToSurfaceFormat(const QImage& picture) {
    // A picture already in the surface format is returned as it is, without drawing.
    if (picture.format() == BitmapImage::kSurfaceFormat) {
        return picture;
    }
    QImage surface(picture.size(), BitmapImage::kSurfaceFormat);
    // If the surface could not be made it is returned null; callers test isNull.
    if (surface.isNull()) {
        return surface;
    }
    // Filling with black before drawing makes transparent parts of the picture come out black.
    surface.fill(Qt::black);
    QPainter painter(&surface);
    painter.drawImage(0, 0, picture);
    return surface;
}

} // namespace

bool BitmapImage::LoadResource(const std::string& directory, const std::string& name) {
    if (!LoadFile(directory + name)) {
        return false;
    }
    // LoadFile recorded the full path as the name; a resource keeps only its file name.
    name_ = name;
    return true;
}

bool BitmapImage::LoadFile(const std::string& path) {
    Release();
    QImage picture;
    if (!Decode(path, picture)) {
        return false;
    }
    image_ = std::move(picture);
    name_ = path;
    return true;
}

void BitmapImage::Release() {
    image_ = QImage();
    name_.clear();
    tag_ = 0;
}

Size BitmapImage::GetSize() const {
    return DeviceScale::LogicalSize(image_);
}

bool BitmapImage::CreateCompatible(int width, int height, double ratio) {
    Release();
    if (width <= 0 || height <= 0) {
        return false;
    }
    const DeviceScale scale(ratio);
    const Size device = scale.ToDevice(Size{width, height});
    // The image is made at its device-pixel size and tagged with the ratio, so GetSize reports the
    // logical size again.
    image_ = QImage(device.width, device.height, kSurfaceFormat);
    image_.setDevicePixelRatio(scale.GetRatio());
    return !image_.isNull();
}

void BitmapImage::Attach(std::string name, uint32_t tag, QImage image) {
    Release();
    image_ = ToSurfaceFormat(image);
    name_ = std::move(name);
    tag_ = tag;
}

QImage* BitmapImage::GetHandle() {
    return image_.isNull() ? nullptr : &image_;
}

const QImage* BitmapImage::GetHandle() const {
    return image_.isNull() ? nullptr : &image_;
}

bool BitmapImage::Decode(const std::string& path, QImage& image) {
    QImageReader reader(QString::fromStdString(path));
    // Pixels are taken as stored, with no rotation applied from the file's orientation data.
    reader.setAutoTransform(false);
    const QByteArray format = reader.format();
    // Any other format the reader detects is refused before any pixels are decoded.
    if (format != "gif" && format != "jpeg" && format != "png" && format != "bmp") {
        return false;
    }
    const QImage picture = reader.read();
    if (picture.isNull()) {
        return false;
    }
    image = ToSurfaceFormat(picture);
    return !image.isNull();
}

} // namespace quillan
