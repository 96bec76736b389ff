// Fuzzes BitmapImage's picture loading: Qt's detection of the format from the content, its GIF,
// JPEG, PNG and BMP decoders, and the conversion to the surface format. The input is the file.
#include "ui/BitmapImage.h"

#include "support/FuzzInput.h"
#include "support/QtApplication.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quillan::fuzz::StartQtApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static quillan::fuzz::ScratchFile file("picture");
    quillan::BitmapImage bitmap;
    if (bitmap.LoadFile(file.Write(data, size)) &&
        bitmap.GetHandle()->format() != quillan::BitmapImage::kSurfaceFormat) {
        std::abort();
    }
    return 0;
}
