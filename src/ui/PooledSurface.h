#pragma once

#include "ui/BitmapImage.h"
#include "ui/SurfacePool.h"

namespace quillan {

// A bitmap whose pixels are an entry of the surface pool: it reports the size that was asked for
// even when the pooled surface is larger, and returns the surface to the pool when released.
class PooledSurface : public BitmapImage {
public:
    explicit PooledSurface(SurfacePool& pool = SurfacePool::GetShared()) : pool_(pool) {}
    ~PooledSurface() override;

    // BitmapImage:
    // A shipped bitmap or a picture file loaded into a new pool entry named after it.
    bool LoadResource(const std::string& directory, const std::string& name) override;
    bool LoadFile(const std::string& path) override;
    void Release() override;
    Size GetSize() const override { return size_; }
    // Takes a pool entry large enough for the device pixels of width x height at the ratio.
    bool CreateCompatible(int width, int height, double ratio = 1.0) override;
    QImage* GetHandle() override { return surface_; }
    const QImage* GetHandle() const override { return surface_; }

private:
    bool AdoptPicture(const std::string& path, std::string name);

    SurfacePool& pool_;
    QImage* surface_ = nullptr;
    Size size_;
};

} // namespace quillan
