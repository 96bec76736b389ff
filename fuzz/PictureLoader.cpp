// Fuzzes the Story view's picture decoding: the file limits, Qt's detection of the format, the
// size check before decoding and the scaled read. The input is the file; the first byte picks the
// page width the picture is scaled down to.
#include "ui/PictureLoader.h"

#include "support/FuzzInput.h"
#include "support/QtApplication.h"
#include "ui/Color.h"

#include <QImage>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quillan::fuzz::StartQtApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    static quillan::fuzz::ScratchFile file("story-picture");
    const int width = 1 + data[0] * 4;
    QImage picture;
    if (quillan::PictureLoader::Decode(file.Write(data + 1, size - 1), width, quillan::Color(0x202020),
                                       picture) &&
        (picture.isNull() || picture.width() > width || picture.format() != QImage::Format_RGB32)) {
        std::abort();
    }
    return 0;
}
