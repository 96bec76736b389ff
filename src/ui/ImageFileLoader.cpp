/*
 * Decodes one cache file into a shared CachedImage, filling either its icon part or its picture
 * part. Each path is first checked for size on disk, before anything is decoded. For a picture,
 * the pixel size declared in its header is also checked. For an icon, the system's reader is tried
 * before Qt's.
 */
#include "ui/ImageFileLoader.h"

#include <QImage>
#include <QImageReader>
#include <QString>
#include <filesystem>
#include <system_error>

namespace quillan {

namespace {

constexpr int kIconSizeIndex = 0;

// Also false when the file is missing or its size cannot be read, because the error is tested
// before the size.
bool IsWithinLimit(const std::string& path, uintmax_t limit) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    return !error && size <= limit;
}

// Qt's reader of icon files: the first image of the wanted width, whatever it is stored as.
bool ReadIconWithQt(const std::string& path, IconImage& icon) {
    const int wanted = IconImage::GetIconPixels(kIconSizeIndex);
    QImageReader reader(QString::fromStdString(path), "ico");
    if (!reader.canRead()) {
        return false;
    }
    // Only the width is compared. The first image of that width is read and ends the loop, so
    // later images are never tried.
    for (int index = 0; index < reader.imageCount(); ++index) {
        if (!reader.jumpToImage(index)) {
            return false;
        }
        if (reader.size().width() != wanted) {
            continue;
        }
        const QImage picture = reader.read();
        return !picture.isNull() && icon.AttachPicture(path, picture, kIconSizeIndex);
    }
    return false;
}

bool LoadIcon(const std::string& path, IconImage& icon) {
    if (!IsWithinLimit(path, kIconFileLimit)) {
        return false;
    }
    return icon.LoadIconFile(path, kIconSizeIndex) || ReadIconWithQt(path, icon);
}

bool LoadPicture(const std::string& path, BitmapImage& bitmap) {
    if (!IsWithinLimit(path, kPictureFileLimit)) {
        return false;
    }
    const QSize size = QImageReader(QString::fromStdString(path)).size();
    if (!size.isValid() || size.width() > kPictureSideLimit || size.height() > kPictureSideLimit) {
        return false;
    }
    return bitmap.LoadFile(path);
}

} // namespace

SharedImage LoadCachedImage(const std::string& path, bool icon) {
    auto image = std::make_shared<CachedImage>();
    const bool loaded = icon ? LoadIcon(path, image->icon) : LoadPicture(path, image->bitmap);
    return loaded ? image : nullptr;
}

} // namespace quillan
