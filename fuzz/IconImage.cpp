// Fuzzes IconImage's reader of icon files (favicons and shipped icons): the directory entries, the
// bitmap header, colour tables and the image and mask rows of every depth it accepts. The input is
// the file, read for each size index the loader knows and one it does not.
#include "ui/IconImage.h"

#include "support/FuzzInput.h"
#include "support/QtApplication.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quillan::fuzz::StartQtApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static quillan::fuzz::ScratchFile file("favicon.ico");
    const std::string& path = file.Write(data, size);
    for (int sizeIndex = 0; sizeIndex <= 5; ++sizeIndex) {
        quillan::IconImage icon;
        if (!icon.LoadIconFile(path, sizeIndex)) {
            if (icon.IsLoaded()) {
                std::abort();
            }
            continue;
        }
        // A loaded icon has pixels, and a mask of the same size.
        const quillan::Size iconSize = icon.GetSize();
        if (iconSize.width <= 0 || iconSize.height <= 0 ||
            icon.GetMaskBitmap().size() != icon.GetColorBitmap().size()) {
            std::abort();
        }
    }
    return 0;
}
