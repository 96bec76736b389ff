#pragma once

#include "platform/WorkerThread.h"
#include "ui/Color.h"

#include <QImage>
#include <deque>
#include <mutex>
#include <string>

namespace quillan {

// Decodes story pictures on its own thread with Qt's image reader, scaled down to the width they
// are shown at, so that the window thread never waits for a decoder. At most 32 paths wait (the
// oldest is dropped for a new one; the newest is decoded first); the last few pictures decoded and
// the last paths that failed are remembered.
// The thread starts with the loader and is stopped and joined when it goes.
class PictureLoader {
public:
    enum class State { Unknown, Waiting, Ready, Failed };

    static constexpr size_t kQueueLimit = 32;
    static constexpr size_t kPictureLimit = 4;
    static constexpr size_t kFailureLimit = 32;
    // Qt's reader refuses to allocate more than this for one picture, whatever its header claims.
    static constexpr int kAllocationLimitMegabytes = 128;
    static constexpr int kLoaderPriority = 5;

    // Transparent parts of a picture are laid onto `background`.
    explicit PictureLoader(Color background = Color(0x000000));
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // Queues the picture at `path`, to be decoded no wider than `width` pixels (0: as it is). A
    // request that waits or was answered already changes nothing.
    void Request(const std::string& path, int width);
    // While paused the thread takes no new job, so that a caller can queue several paths and have the
    // newest decoded first; a decoding under way is finished.
    void Pause();
    void Resume();
    // How the request stands; a ready picture is copied (shared, not duplicated) to `picture`.
    State Find(const std::string& path, int width, QImage& picture) const;
    // Stops and joins the thread; a decoding under way is finished first. Safe to call again.
    void Stop();

    // Decodes one picture file (GIF, JPEG, PNG or BMP) no wider than `width`, on any thread. Refuses a
    // missing file, one over the size limit, and a picture whose header gives a side over the side
    // limit, before anything is decoded.
    static bool Decode(const std::string& path, int width, Color background, QImage& picture);

private:
    struct Job {
        std::string path;
        int width = 0;
    };
    struct Result {
        std::string path;
        int width = 0;
        QImage picture;
    };

    void Run(WorkerThread& thread);
    const Result* FindResult(const std::string& path, int width) const;
    bool HasFailed(const std::string& path, int width) const;

    Color background_;
    mutable std::mutex lock_;
    std::deque<Job> queue_;
    std::deque<Result> results_;
    std::deque<Job> failures_;
    bool paused_ = false;
    WorkerThread thread_;
};

} // namespace quillan
