#pragma once

#include "ui/Size.h"

#include <QImage>
#include <cstdint>
#include <string>

namespace quillan {

// A named 32-bit RGB bitmap: a picture decoded from a file, a shipped bitmap, a buffer made here,
// or one attached from elsewhere.
class BitmapImage {
public:
    BitmapImage() = default;
    virtual ~BitmapImage() = default;
    BitmapImage(const BitmapImage&) = delete;
    BitmapImage& operator=(const BitmapImage&) = delete;

    bool IsLoaded() const { return GetHandle() != nullptr; }
    // A shipped bitmap: the picture file `name` in the resource directory.
    virtual bool LoadResource(const std::string& directory, const std::string& name);
    // Decodes a GIF, JPEG, PNG or BMP picture at its natural size. Transparent parts come out black,
    // as on a fresh bitmap the picture is drawn into.
    virtual bool LoadFile(const std::string& path);
    virtual void Release();
    // The size in logical pixels: a bitmap made at a device pixel ratio holds more device pixels.
    virtual Size GetSize() const;
    // A new uninitialised width x height bitmap at the device pixel ratio (DeviceScale: the image
    // holds the device pixels of that logical size); fails for an empty size or when memory runs out.
    virtual bool CreateCompatible(int width, int height, double ratio = 1.0);
    // Takes over a bitmap made elsewhere (converted to the surface format when it is not in it).
    void Attach(std::string name, uint32_t tag, QImage image);

    const std::string& GetName() const { return name_; }
    uint32_t GetTag() const { return tag_; }
    // The pixels, or null when nothing is loaded. The image's device pixel ratio tells how many
    // device pixels it holds per logical pixel.
    virtual QImage* GetHandle();
    virtual const QImage* GetHandle() const;

    // Decodes a picture file of one of the four formats into a surface-format image.
    static bool Decode(const std::string& path, QImage& image);
    // The format every drawing surface uses.
    static constexpr QImage::Format kSurfaceFormat = QImage::Format_RGB32;

protected:
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
    uint32_t tag_ = 0;
    QImage image_;
};

} // namespace quillan
