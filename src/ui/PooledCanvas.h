#pragma once

#include "ui/BufferedCanvas.h"
#include "ui/SurfacePool.h"

namespace quillan {

// A buffered canvas whose surface comes from the surface pool: the surface of every widget and of
// every list's row cache.
class PooledCanvas : public BufferedCanvas {
public:
    explicit PooledCanvas(SurfacePool& pool = SurfacePool::GetShared());
};

} // namespace quillan
