#pragma once

#include <QImage>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quillan {

// The table of off-screen surfaces shared by the buffered canvases: a request takes the last free
// surface that is large enough, or makes one with 15 % spare height; surfaces left free through four
// further requests are freed. Every operation takes the pool's one lock.
class SurfacePool {
public:
    SurfacePool() = default;
    SurfacePool(const SurfacePool&) = delete;
    SurfacePool& operator=(const SurfacePool&) = delete;

    // The process-wide pool.
    static SurfacePool& GetShared();

    // A surface at least width x height, marked in use; null when one cannot be made.
    QImage* Request(int width, int height);
    // Adds a surface made elsewhere (a loaded picture) as a new in-use entry with that name.
    QImage* Adopt(std::string name, QImage surface);
    // Marks the surface free again; it may be handed out by a later request.
    void Release(const QImage* surface);

    // What an entry holds, for diagnostics and tests.
    struct EntryState {
        std::string name;
        int width = 0;
        int height = 0;
        bool inUse = false;
        int age = 0;
    };
    std::vector<EntryState> GetEntries() const;

    // Spare height of new surfaces: height x 115 / 100.
    static int GetSpareHeight(int height);

private:
    struct Entry {
        bool inUse = false;
        std::string name;
        std::unique_ptr<QImage> surface;
        int width = 0;
        int height = 0;
        uint8_t age = 0;
    };

    // Ages every entry but the one just handed out, freeing free entries that reached the limit.
    void AgeEntries(const QImage* handedOut);

    mutable std::mutex lock_;
    std::vector<Entry> entries_;
};

} // namespace quillan
