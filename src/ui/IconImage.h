#pragma once

#include "ui/Size.h"

#include <QImage>
#include <string>

namespace quillan {

// An icon read from an icon file (a channel's favicon, a shipped icon): a colour bitmap and an AND
// mask that is white where the icon lets the background through.
class IconImage {
public:
    bool IsLoaded() const { return !color_.isNull(); }
    // A shipped icon: the icon file `name` in the resource directory, at the size index.
    bool LoadResource(const std::string& directory, const std::string& name, int sizeIndex = 0);
    bool LoadFile(const std::string& path) { return LoadIconFile(path, 0); }
    void Release();
    Size GetSize() const { return Size{color_.width(), color_.height()}; }
    // Reads the first image of the wanted size (size index 0..4 = 16, 32, 48, 64, 96 pixels) from
    // an icon file. Fails, leaving the icon released, when the file is short or malformed, has no
    // image of that size, or holds it in 16 bits per pixel. For 24- and 32-bit images exactly the
    // black pixels are transparent; other depths use the file's mask.
    bool LoadIconFile(const std::string& path, int sizeIndex);
    // Makes the icon from a picture with alpha (an icon image stored as PNG, a drawn icon): pixels
    // less than half opaque become transparent. Fails for an empty picture.
    bool AttachPicture(std::string name, const QImage& picture, int sizeIndex);

    int GetSizeIndex() const { return sizeIndex_; }
    const std::string& GetName() const { return name_; }
    const QImage& GetColorBitmap() const { return color_; }
    const QImage& GetMaskBitmap() const { return mask_; }

    // The pixel size of a size index, or 0 for an index the loader knows nothing of.
    static int GetIconPixels(int sizeIndex);

private:
    std::string name_;
    QImage color_;
    QImage mask_;
    int sizeIndex_ = 0;
};

} // namespace quillan
