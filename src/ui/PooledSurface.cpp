/*
 * Holds at most one pool entry at a time: each load or create releases the old entry first, and
 * the destructor returns it to the pool.
 */
#include "ui/PooledSurface.h"

#include "ui/DeviceScale.h"

namespace quillan {

PooledSurface::~PooledSurface() {
    Release();
}

bool PooledSurface::LoadResource(const std::string& directory, const std::string& name) {
    return AdoptPicture(directory + name, name);
}

bool PooledSurface::LoadFile(const std::string& path) {
    return AdoptPicture(path, path);
}

bool PooledSurface::AdoptPicture(const std::string& path, std::string name) {
    Release();
    QImage picture;
    if (!Decode(path, picture)) {
        return false;
    }
    // The size is read before the picture is moved into the pool.
    const Size size{picture.width(), picture.height()};
    surface_ = pool_.Adopt(name, std::move(picture));
    if (surface_ == nullptr) {
        return false;
    }
    // Size and name are set only after the pool accepts the picture, so a failure leaves the
    // surface released and empty.
    size_ = size;
    SetName(std::move(name));
    return true;
}

void PooledSurface::Release() {
    pool_.Release(surface_);
    surface_ = nullptr;
    size_ = Size{};
    SetName(std::string());
}

bool PooledSurface::CreateCompatible(int width, int height, double ratio) {
    Release();
    const DeviceScale scale(ratio);
    const Size device = scale.ToDevice(Size{width, height});
    // The pool is asked for device pixels, while size_ keeps the logical size that GetSize
    // reports.
    surface_ = pool_.Request(device.width, device.height);
    if (surface_ == nullptr) {
        return false;
    }
    surface_->setDevicePixelRatio(scale.GetRatio());
    size_ = Size{width, height};
    return true;
}

} // namespace quillan
