/*
 * Keeps a process-wide table of off-screen QImage surfaces and guards every operation with one
 * mutex. Request reuses the newest free entry that is large enough, or makes a new surface with
 * extra height. Adopt adds an outside image as a named in-use entry, and Release marks an entry
 * free. After each successful hand-out, AgeEntries ages every other entry and erases free ones
 * that reached the limit. The pool owns the images through unique_ptr, so pointers it hands out
 * stay stable while the vector grows, until their entry is erased.
 */
#include "ui/SurfacePool.h"

#include "ui/BitmapImage.h"

#include <algorithm>

namespace quillan {

namespace {

// A free surface that has seen this many requests since it was released is freed on the next one.
constexpr uint8_t kAgeLimit = 4;

} // namespace

// A function-local static, built on the first call; C++ makes that first construction thread-safe.
SurfacePool& SurfacePool::GetShared() {
    static SurfacePool pool;
    return pool;
}

int SurfacePool::GetSpareHeight(int height) {
    // The 64-bit product keeps large heights from overflowing before the division, and the result
    // is truncated: 100 gives 115, 7 gives 805 / 100 = 8.
    return int(int64_t(height) * 115 / 100);
}

QImage* SurfacePool::Request(int width, int height) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    std::lock_guard guard(lock_);
    QImage* handedOut = nullptr;
    // The reverse scan takes the first fit starting from the most recently added entry, not the
    // smallest fit.
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        if (!entry->inUse && entry->width >= width && entry->height >= height) {
            entry->inUse = true;
            entry->age = 0;
            handedOut = entry->surface.get();
            break;
        }
    }
    if (handedOut == nullptr) {
        const int spareHeight = GetSpareHeight(height);
        // The width is exact and only the height gets spare room; the entry records the real size,
        // so a later taller request can still reuse it.
        auto surface = std::make_unique<QImage>(width, spareHeight, BitmapImage::kSurfaceFormat);
        if (surface->isNull()) {
            // Nothing is added and no aging happens when the image could not be allocated.
            return nullptr;
        }
        handedOut = surface.get();
        entries_.push_back(Entry{true, std::string(), std::move(surface), width, spareHeight, 0});
    }
    AgeEntries(handedOut);
    return handedOut;
}

QImage* SurfacePool::Adopt(std::string name, QImage surface) {
    if (surface.isNull()) {
        return nullptr;
    }
    std::lock_guard guard(lock_);
    auto owned = std::make_unique<QImage>(std::move(surface));
    QImage* handedOut = owned.get();
    const int width = owned->width();
    const int height = owned->height();
    entries_.push_back(Entry{true, std::move(name), std::move(owned), width, height, 0});
    AgeEntries(handedOut);
    return handedOut;
}

// A pointer the pool does not hold, or a second release, changes nothing.
void SurfacePool::Release(const QImage* surface) {
    if (surface == nullptr) {
        return;
    }
    std::lock_guard guard(lock_);
    for (Entry& entry : entries_) {
        if (entry.surface.get() == surface) {
            entry.inUse = false;
            // The age counts the requests the surface has stayed free through.
            entry.age = 0;
            return;
        }
    }
}

// Erasing runs before incrementing, so a released entry goes from age 0 to 4 over four hand-outs
// and is erased on the fifth.
void SurfacePool::AgeEntries(const QImage* handedOut) {
    std::erase_if(entries_, [handedOut](const Entry& entry) {
        return entry.surface.get() != handedOut && !entry.inUse && entry.age >= kAgeLimit;
    });
    for (Entry& entry : entries_) {
        // In-use entries age too, which is harmless because Request and Release reset the age. The
        // cap keeps the uint8_t from wrapping back to 0.
        if (entry.surface.get() != handedOut && entry.age < 255) {
            ++entry.age;
        }
    }
}

std::vector<SurfacePool::EntryState> SurfacePool::GetEntries() const {
    // Copied under the lock, so the caller gets a consistent snapshot.
    std::lock_guard guard(lock_);
    std::vector<EntryState> states;
    states.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        states.push_back(EntryState{entry.name, entry.width, entry.height, entry.inUse, entry.age});
    }
    return states;
}

} // namespace quillan
