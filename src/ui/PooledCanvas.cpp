/*
 * Gives a buffered canvas a surface drawn from the given pool.
 */
#include "ui/PooledCanvas.h"

#include "ui/PooledSurface.h"

namespace quillan {

PooledCanvas::PooledCanvas(SurfacePool& pool) : BufferedCanvas(std::make_unique<PooledSurface>(pool)) {}

} // namespace quillan
