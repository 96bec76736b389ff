/*
 * Decodes picture files on a worker thread so that callers only queue and poll. Request adds a
 * (path, width) job, and Run decodes the newest one outside the lock, then moves it into the
 * bounded results or failures. Find reports which of these holds a key. All lists are guarded by
 * lock_, and the thread starts in the constructor and is stopped in the destructor.
 */
#include "ui/PictureLoader.h"

#include "ui/ImageFileLoader.h"

#include <QImageReader>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace quillan {

namespace {

constexpr std::chrono::milliseconds kIdleWait{250};

bool IsKnownFormat(const QByteArray& format) {
    return format == "gif" || format == "jpeg" || format == "png" || format == "bmp";
}

} // namespace

PictureLoader::PictureLoader(Color background) : background_(background) {
    thread_.Start([this](WorkerThread& thread) { Run(thread); }, kLoaderPriority);
}

PictureLoader::~PictureLoader() {
    Stop();
}

void PictureLoader::Stop() {
    thread_.Stop();
}

void PictureLoader::Request(const std::string& path, int width) {
    {
        std::lock_guard guard(lock_);
        // A key already decoded, failed or queued is ignored, so repeated polls cost no second
        // decoding and a failed key is not retried while it stays in failures_.
        if (FindResult(path, width) != nullptr || HasFailed(path, width) ||
            std::any_of(queue_.begin(), queue_.end(),
                        [&](const Job& job) { return job.path == path && job.width == width; })) {
            return;
        }
        if (queue_.size() >= kQueueLimit) {
            // A full queue drops its oldest job, which is the one Run would reach last, since Run
            // takes from the back.
            queue_.pop_front();
        }
        queue_.push_back(Job{path, width});
    }
    thread_.Wake();
}

void PictureLoader::Pause() {
    std::lock_guard guard(lock_);
    paused_ = true;
}

void PictureLoader::Resume() {
    {
        std::lock_guard guard(lock_);
        paused_ = false;
    }
    thread_.Wake();
}

PictureLoader::State PictureLoader::Find(const std::string& path, int width, QImage& picture) const {
    std::lock_guard guard(lock_);
    if (const Result* result = FindResult(path, width)) {
        picture = result->picture;
        return State::Ready;
    }
    if (HasFailed(path, width)) {
        return State::Failed;
    }
    // Waiting holds only while the job is queued. A key dropped by overflow, or pushed out of the
    // last kPictureLimit results, reads as Unknown and needs a new Request.
    const bool waiting = std::any_of(queue_.begin(), queue_.end(),
                                     [&](const Job& job) { return job.path == path && job.width == width; });
    return waiting ? State::Waiting : State::Unknown;
}

const PictureLoader::Result* PictureLoader::FindResult(const std::string& path, int width) const {
    const auto found = std::find_if(results_.begin(), results_.end(), [&](const Result& result) {
        return result.path == path && result.width == width;
    });
    return found == results_.end() ? nullptr : &*found;
}

bool PictureLoader::HasFailed(const std::string& path, int width) const {
    return std::any_of(failures_.begin(), failures_.end(),
                       [&](const Job& job) { return job.path == path && job.width == width; });
}

void PictureLoader::Run(WorkerThread& thread) {
    while (!thread.ShouldStop()) {
        thread.WaitForWork(kIdleWait);
        while (!thread.ShouldStop()) {
            Job job;
            {
                std::lock_guard guard(lock_);
                if (queue_.empty() || paused_) {
                    break;
                }
                // Newest first. The job is copied, not removed, and decoding then runs without the
                // lock, so Request and Find are not held up.
                job = queue_.back();
            }
            Result result{job.path, job.width, QImage()};
            const bool decoded = Decode(job.path, job.width, background_, result.picture);
            std::lock_guard guard(lock_);
            // The job leaves the queue only now, so that Find never sees it neither waiting nor done.
            const auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& waiting) {
                return waiting.path == job.path && waiting.width == job.width;
            });
            // Overflow in Request may have dropped the job in the meantime; its result is still
            // stored.
            if (queued != queue_.end()) {
                queue_.erase(queued);
            }
            if (!decoded) {
                if (failures_.size() >= kFailureLimit) {
                    failures_.pop_front();
                }
                failures_.push_back(job);
                continue;
            }
            if (results_.size() >= kPictureLimit) {
                results_.pop_front();
            }
            results_.push_back(std::move(result));
        }
    }
}

bool PictureLoader::Decode(const std::string& path, int width, Color background, QImage& picture) {
    std::error_code error;
    // The error_code overload reports a missing or unreadable file without throwing.
    const uintmax_t fileSize = std::filesystem::file_size(path, error);
    if (error || fileSize > kPictureFileLimit) {
        return false;
    }
    QImageReader reader(QString::fromStdString(path));
    reader.setAllocationLimit(kAllocationLimitMegabytes);
    // Auto-transform is off, so the decoded picture keeps the orientation stored in the file.
    reader.setAutoTransform(false);
    if (!IsKnownFormat(reader.format())) {
        return false;
    }
    // The size comes from the header, so an oversized picture is refused before any pixels are
    // decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > kPictureSideLimit ||
        size.height() > kPictureSideLimit) {
        return false;
    }
    if (width > 0 && size.width() > width) {
        // The height keeps the aspect ratio, computed in 64-bit arithmetic. For example, 800x600
        // at width 400 becomes 400x300, while a 4000x1 strip at width 100 computes 0 and is raised
        // to 1.
        reader.setScaledSize(QSize(width, std::max(1, int(int64_t(size.height()) * width / size.width()))));
    }
    QImage decoded = reader.read();
    if (decoded.isNull() || decoded.width() > kPictureSideLimit || decoded.height() > kPictureSideLimit) {
        return false;
    }
    // Some files decode to another size than they declare (a GIF's frame against its screen): the
    // page gets no wider a picture than it asked for all the same.
    if (width > 0 && decoded.width() > width) {
        decoded = decoded.scaledToWidth(width, Qt::SmoothTransformation);
    }
    // Drawing the decoded picture onto an opaque RGB32 surface filled with the background blends
    // its transparent and translucent pixels into that colour.
    QImage surface(decoded.size(), QImage::Format_RGB32);
    if (surface.isNull()) {
        return false;
    }
    surface.fill(QColor::fromRgb(background.ToPixel()));
    QPainter painter(&surface);
    painter.drawImage(0, 0, decoded);
    painter.end();
    picture = std::move(surface);
    return true;
}

} // namespace quillan
