#pragma once

#include "ui/Rect.h"
#include "ui/Size.h"

#include <QImage>
#include <cmath>

namespace quillan {

// Maps the logical pixels in which widgets lay out and draw to the device pixels of a surface made
// at a device pixel ratio: logical pixel x covers device pixels ToDevice (x) up to ToDevice (x + 1).
// Ratios below 1 are taken as 1; at 1 every mapping is the identity.
class DeviceScale {
public:
    explicit DeviceScale(double ratio = 1.0) : ratio_(ratio > 1.0 ? ratio : 1.0) {}
    // The scale of an image: its device pixel ratio.
    static DeviceScale Of(const QImage& image) { return DeviceScale(image.devicePixelRatio()); }

    double GetRatio() const { return ratio_; }
    bool IsIdentity() const { return ratio_ == 1.0; }
    // A whole ratio gives every logical pixel the same number of device pixels.
    bool IsWhole() const { return ratio_ == std::floor(ratio_); }

    // A logical coordinate to the device pixel boundary nearest to it.
    int ToDevice(int logical) const {
        return IsIdentity() ? logical : int(std::floor(logical * ratio_ + 0.5));
    }
    Rect ToDevice(const Rect& rect) const {
        return Rect{ToDevice(rect.left), ToDevice(rect.top), ToDevice(rect.right), ToDevice(rect.bottom)};
    }
    Size ToDevice(Size size) const { return Size{ToDevice(size.width), ToDevice(size.height)}; }
    // A device extent in logical pixels, rounded (the inverse of ToDevice for sizes).
    int ToLogical(int device) const { return IsIdentity() ? device : int(std::lround(device / ratio_)); }

    // An image's size in logical pixels.
    static Size LogicalSize(const QImage& image) {
        const DeviceScale scale = Of(image);
        return Size{scale.ToLogical(image.width()), scale.ToLogical(image.height())};
    }

    friend bool operator==(const DeviceScale&, const DeviceScale&) = default;

private:
    double ratio_;
};

} // namespace quillan
