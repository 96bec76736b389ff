#include "ui/IconImage.h"

#include "ui/BitmapImage.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

namespace quillan {

namespace {

constexpr uint32_t kTransparentMask = 0xFFFFFFFFu;
constexpr uint32_t kOpaqueMask = 0xFF000000u;
constexpr int kLargestIcon = 256;

uint16_t Read16(const uint8_t* bytes) {
    return uint16_t(bytes[0] | bytes[1] << 8);
}

uint32_t Read32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

bool ReadBytes(std::ifstream& file, uint8_t* into, size_t count) {
    file.read(reinterpret_cast<char*>(into), std::streamsize(count));
    return size_t(file.gcount()) == count;
}

uint32_t Pixel(uint8_t red, uint8_t green, uint8_t blue) {
    return 0xFF000000u | uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
}

} // namespace

int IconImage::GetIconPixels(int sizeIndex) {
    static constexpr std::array<int, 5> kPixels = {16, 32, 48, 64, 96};
    return sizeIndex >= 0 && sizeIndex < int(kPixels.size()) ? kPixels[size_t(sizeIndex)] : 0;
}

bool IconImage::LoadResource(const std::string& directory, const std::string& name, int sizeIndex) {
    if (!LoadIconFile(directory + name, sizeIndex)) {
        return false;
    }
    name_ = name;
    return true;
}

void IconImage::Release() {
    color_ = QImage();
    mask_ = QImage();
    name_.clear();
    sizeIndex_ = 0;
}

bool IconImage::LoadIconFile(const std::string& path, int sizeIndex) {
    Release();
    const int wanted = GetIconPixels(sizeIndex);
    std::ifstream file(path, std::ios::binary);
    uint8_t header[6];
    if (wanted == 0 || !file || !ReadBytes(file, header, sizeof header)) {
        return false;
    }
    const int count = Read16(header + 4);
    uint32_t dataOffset = 0;
    bool found = false;
    for (int index = 0; index < count; ++index) {
        uint8_t entry[16];
        if (!ReadBytes(file, entry, sizeof entry)) {
            return false;
        }
        if (!found && entry[0] == wanted) {
            dataOffset = Read32(entry + 12);
            found = true;
        }
    }
    if (!found) {
        return false;
    }

    uint8_t info[40];
    file.seekg(std::streamoff(dataOffset));
    if (!file || !ReadBytes(file, info, sizeof info) || Read32(info) != sizeof info) {
        return false;
    }
    const int32_t width = int32_t(Read32(info + 4));
    const int32_t height = int32_t(Read32(info + 8)) / 2; // the stored height covers image and mask
    const int planes = Read16(info + 12);
    const int bitCount = Read16(info + 14);
    const uint32_t compression = Read32(info + 16);
    if (width <= 0 || width > kLargestIcon || height <= 0 || height > kLargestIcon || planes != 1 ||
        compression != 0 || bitCount == 16) {
        return false;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) {
        return false;
    }

    std::vector<uint32_t> colorTable;
    if (bitCount <= 8) {
        std::vector<uint8_t> table(size_t(4) << bitCount);
        if (!ReadBytes(file, table.data(), table.size())) {
            return false;
        }
        for (size_t entry = 0; entry < table.size(); entry += 4) {
            colorTable.push_back(Pixel(table[entry + 2], table[entry + 1], table[entry]));
        }
    }
    const size_t imageRowBytes = size_t((bitCount * planes * width + 31) / 32 * 4);
    const size_t maskRowBytes = size_t((width + 31) / 32 * 4);
    std::vector<uint8_t> imageRows(imageRowBytes * size_t(height));
    std::vector<uint8_t> maskRows(maskRowBytes * size_t(height));
    if (!ReadBytes(file, imageRows.data(), imageRows.size()) ||
        !ReadBytes(file, maskRows.data(), maskRows.size())) {
        return false;
    }

    QImage color(width, height, BitmapImage::kSurfaceFormat);
    QImage mask(width, height, BitmapImage::kSurfaceFormat);
    if (color.isNull() || mask.isNull()) {
        return false;
    }
    for (int row = 0; row < height; ++row) {
        // Rows are stored bottom-up.
        const uint8_t* image = imageRows.data() + imageRowBytes * size_t(height - 1 - row);
        const uint8_t* maskBits = maskRows.data() + maskRowBytes * size_t(height - 1 - row);
        uint32_t* colorLine = reinterpret_cast<uint32_t*>(color.scanLine(row));
        uint32_t* maskLine = reinterpret_cast<uint32_t*>(mask.scanLine(row));
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            if (bitCount <= 8) {
                const int bitPosition = x * bitCount;
                const int shift = 8 - bitCount - bitPosition % 8;
                const int colorIndex = (image[bitPosition / 8] >> shift) & ((1 << bitCount) - 1);
                pixel = colorTable[size_t(colorIndex)];
            } else {
                const uint8_t* bytes = image + size_t(x) * size_t(bitCount / 8);
                pixel = Pixel(bytes[2], bytes[1], bytes[0]);
            }
            colorLine[x] = pixel;
            bool transparent = false;
            if (bitCount >= 24) {
                transparent = (pixel & 0x00FFFFFFu) == 0;
            } else {
                transparent = (maskBits[x / 8] >> (7 - x % 8)) & 1;
            }
            maskLine[x] = transparent ? kTransparentMask : kOpaqueMask;
        }
    }
    color_ = std::move(color);
    mask_ = std::move(mask);
    name_ = path;
    sizeIndex_ = sizeIndex;
    return true;
}

} // namespace quillan
