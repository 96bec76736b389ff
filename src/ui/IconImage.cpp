#include "ui/IconImage.h"

#include "ui/BitmapImage.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <type_traits>
#include <vector>

namespace quillan {

namespace {

constexpr uint32_t kTransparentMask = 0xFFFFFFFFu;
constexpr uint32_t kOpaqueMask = 0xFF000000u;
constexpr int kLargestIcon = 256;

// The records of an icon file, as stored: little-endian, without padding.

// The file's header: reserved, type (1 for icons) and the number of directory entries.
struct IconDirHeader {
    uint16_t reserved;
    uint16_t type;
    uint16_t count;
};
static_assert(sizeof(IconDirHeader) == 6);

// One entry of the directory that follows the header: an image's size, depth and place in the file.
// A width of 0 stands for 256 pixels.
struct IconDirEntry {
    uint8_t width;
    uint8_t height;
    uint8_t colorCount;
    uint8_t reserved;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t size;
    uint32_t offset;
};
static_assert(sizeof(IconDirEntry) == 16);

// The bitmap header at an entry's offset; its height covers the image and the mask below it.
struct BitmapInfoHeader {
    uint32_t size;
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t imageSize;
    int32_t horizontalResolution;
    int32_t verticalResolution;
    uint32_t colorsUsed;
    uint32_t colorsImportant;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

// One image of the file, read and checked, ready to be turned into pixels.
struct IconBitmap {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::vector<uint32_t> colorTable;
    size_t imageRowBytes = 0;
    size_t maskRowBytes = 0;
    std::vector<uint8_t> imageRows;
    std::vector<uint8_t> maskRows;
};

template <typename Integer> Integer FromLittleEndian(Integer value) {
    if constexpr (std::endian::native == std::endian::big) {
        using Unsigned = std::make_unsigned_t<Integer>;
        const auto bits = static_cast<Unsigned>(value);
        Unsigned swapped = 0;
        for (size_t byte = 0; byte < sizeof(Integer); ++byte) {
            swapped = static_cast<Unsigned>(swapped << 8 | ((bits >> (8 * byte)) & 0xFF));
        }
        return static_cast<Integer>(swapped);
    }
    return value;
}

uint32_t Pixel(uint8_t red, uint8_t green, uint8_t blue) {
    return 0xFF000000u | uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
}

bool ReadBytes(std::ifstream& file, uint8_t* into, size_t count) {
    file.read(reinterpret_cast<char*>(into), std::streamsize(count));
    return size_t(file.gcount()) == count;
}

// Reads the next sizeof(Record) bytes of the file and copies them into the record as stored; false
// when the file ends first.
template <typename Record> bool ReadRecord(std::ifstream& file, Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    std::array<uint8_t, sizeof(Record)> bytes;
    if (!ReadBytes(file, bytes.data(), bytes.size())) {
        return false;
    }
    std::memcpy(&record, bytes.data(), sizeof(Record));
    return true;
}

bool DecodeIconHeader(std::ifstream& file, IconDirHeader& header) {
    if (!ReadRecord(file, header)) {
        return false;
    }
    header.reserved = FromLittleEndian(header.reserved);
    header.type = FromLittleEndian(header.type);
    header.count = FromLittleEndian(header.count);
    return true;
}

bool DecodeIconDirEntry(std::ifstream& file, IconDirEntry& entry) {
    if (!ReadRecord(file, entry)) {
        return false;
    }
    entry.planes = FromLittleEndian(entry.planes);
    entry.bitCount = FromLittleEndian(entry.bitCount);
    entry.size = FromLittleEndian(entry.size);
    entry.offset = FromLittleEndian(entry.offset);
    return true;
}

// Reads the whole directory and picks the first entry whose width is `wanted` pixels. Nothing when
// no entry matches or the directory is cut short.
std::optional<IconDirEntry> LoadIconDirectory(std::ifstream& file, const IconDirHeader& header, int wanted) {
    std::optional<IconDirEntry> found;
    for (int index = 0; index < header.count; ++index) {
        IconDirEntry entry{};
        if (!DecodeIconDirEntry(file, entry)) {
            return std::nullopt;
        }
        if (!found && entry.width == wanted) {
            found = entry;
        }
    }
    return found;
}

// Reads the bitmap header at the entry's offset and checks the image it describes: at most 256
// pixels each way, one plane, uncompressed, 1, 4, 8, 24 or 32 bits per pixel.
bool DecodeBitmapHeader(std::ifstream& file, const IconDirEntry& entry, IconBitmap& bitmap) {
    BitmapInfoHeader info{};
    file.seekg(std::streamoff(entry.offset));
    if (!file || !ReadRecord(file, info) || FromLittleEndian(info.size) != sizeof info) {
        return false;
    }
    const int32_t width = FromLittleEndian(info.width);
    const int32_t height = FromLittleEndian(info.height) / 2; // the stored height covers image and mask
    const int planes = FromLittleEndian(info.planes);
    const int bitCount = FromLittleEndian(info.bitCount);
    const uint32_t compression = FromLittleEndian(info.compression);
    if (width <= 0 || width > kLargestIcon || height <= 0 || height > kLargestIcon || planes != 1 ||
        compression != 0 || bitCount == 16) {
        return false;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) {
        return false;
    }
    bitmap.width = width;
    bitmap.height = height;
    bitmap.bitCount = bitCount;
    bitmap.imageRowBytes = size_t((bitCount * planes * width + 31) / 32 * 4);
    bitmap.maskRowBytes = size_t((width + 31) / 32 * 4);
    return true;
}

// Reads what follows the bitmap header: the colour table of a depth up to 8 bits, the image rows
// and the mask rows.
bool LoadBitmapData(std::ifstream& file, IconBitmap& bitmap) {
    if (bitmap.bitCount <= 8) {
        std::vector<uint8_t> table(size_t(4) << bitmap.bitCount);
        if (!ReadBytes(file, table.data(), table.size())) {
            return false;
        }
        for (size_t entry = 0; entry < table.size(); entry += 4) {
            // Stored as blue, green, red and a reserved byte.
            bitmap.colorTable.push_back(Pixel(table[entry + 2], table[entry + 1], table[entry]));
        }
    }
    bitmap.imageRows.resize(bitmap.imageRowBytes * size_t(bitmap.height));
    bitmap.maskRows.resize(bitmap.maskRowBytes * size_t(bitmap.height));
    return ReadBytes(file, bitmap.imageRows.data(), bitmap.imageRows.size()) &&
           ReadBytes(file, bitmap.maskRows.data(), bitmap.maskRows.size());
}

// The colour of the pixel at x in a row of the image.
uint32_t DecodePixel(const IconBitmap& bitmap, const uint8_t* row, int x) {
    const int bitCount = bitmap.bitCount;
    if (bitCount <= 8) {
        const int bitPosition = x * bitCount;
        const int shift = 8 - bitCount - bitPosition % 8;
        const int colorIndex = (row[bitPosition / 8] >> shift) & ((1 << bitCount) - 1);
        return bitmap.colorTable[size_t(colorIndex)];
    }
    const uint8_t* bytes = row + size_t(x) * size_t(bitCount / 8);
    return Pixel(bytes[2], bytes[1], bytes[0]);
}

// Turns the rows into the colour bitmap and the mask, top row first. For 24- and 32-bit images
// exactly the black pixels are transparent; other depths use the file's mask.
bool DecodeIconBitmap(const IconBitmap& bitmap, QImage& color, QImage& mask) {
    color = QImage(bitmap.width, bitmap.height, BitmapImage::kSurfaceFormat);
    mask = QImage(bitmap.width, bitmap.height, BitmapImage::kSurfaceFormat);
    if (color.isNull() || mask.isNull()) {
        return false;
    }
    for (int row = 0; row < bitmap.height; ++row) {
        // Rows are stored bottom-up.
        const size_t storedRow = size_t(bitmap.height - 1 - row);
        const uint8_t* image = bitmap.imageRows.data() + bitmap.imageRowBytes * storedRow;
        const uint8_t* maskBits = bitmap.maskRows.data() + bitmap.maskRowBytes * storedRow;
        uint32_t* colorLine = reinterpret_cast<uint32_t*>(color.scanLine(row));
        uint32_t* maskLine = reinterpret_cast<uint32_t*>(mask.scanLine(row));
        for (int x = 0; x < bitmap.width; ++x) {
            const uint32_t pixel = DecodePixel(bitmap, image, x);
            colorLine[x] = pixel;
            bool transparent = false;
            if (bitmap.bitCount >= 24) {
                transparent = (pixel & 0x00FFFFFFu) == 0;
            } else {
                transparent = (maskBits[x / 8] >> (7 - x % 8)) & 1;
            }
            maskLine[x] = transparent ? kTransparentMask : kOpaqueMask;
        }
    }
    return true;
}

} // namespace

bool IconImage::AttachPicture(std::string name, const QImage& picture, int sizeIndex) {
    Release();
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull()) {
        return false;
    }
    QImage color(argb.size(), BitmapImage::kSurfaceFormat);
    QImage mask(argb.size(), BitmapImage::kSurfaceFormat);
    if (color.isNull() || mask.isNull()) {
        return false;
    }
    for (int row = 0; row < argb.height(); ++row) {
        const auto* source = reinterpret_cast<const uint32_t*>(argb.constScanLine(row));
        auto* colorLine = reinterpret_cast<uint32_t*>(color.scanLine(row));
        auto* maskLine = reinterpret_cast<uint32_t*>(mask.scanLine(row));
        for (int x = 0; x < argb.width(); ++x) {
            // A transparent pixel is black in the colour bitmap, so that drawing it leaves the
            // background as it was.
            const bool transparent = (source[x] >> 24) < 0x80;
            colorLine[x] = transparent ? kOpaqueMask : (source[x] | kOpaqueMask);
            maskLine[x] = transparent ? kTransparentMask : kOpaqueMask;
        }
    }
    color_ = std::move(color);
    mask_ = std::move(mask);
    name_ = std::move(name);
    sizeIndex_ = sizeIndex;
    return true;
}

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
    IconDirHeader header{};
    if (wanted == 0 || !file || !DecodeIconHeader(file, header)) {
        return false;
    }
    const std::optional<IconDirEntry> entry = LoadIconDirectory(file, header, wanted);
    IconBitmap bitmap;
    QImage color;
    QImage mask;
    if (!entry || !DecodeBitmapHeader(file, *entry, bitmap) || !LoadBitmapData(file, bitmap) ||
        !DecodeIconBitmap(bitmap, color, mask)) {
        return false;
    }
    color_ = std::move(color);
    mask_ = std::move(mask);
    name_ = path;
    sizeIndex_ = sizeIndex;
    return true;
}

} // namespace quillan
