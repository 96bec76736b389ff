#pragma once

#include "platform/Utf.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

// Shared by the fuzz targets: how an input is split into the chunks a download delivers, and the
// scratch file through which entry points that read a path get their input.
namespace quillan::fuzz {

// The byte of an input that picks how a target reads the rest: its last one, so that a seed file
// taken as it is keeps its first bytes (the start of a document, a byte-order mark) and loses at
// most the meaning of its final line break. The input itself is read whole, this byte included.
inline uint8_t SelectorOf(const uint8_t* data, size_t size) {
    return size == 0 ? 0 : data[size - 1];
}

// The chunk size that the low four bits of a selector byte pick, from single bytes to whole reads.
inline size_t ChunkSizeFor(uint8_t selector) {
    static constexpr std::array<size_t, 16> kSizes = {1,   2,   3,    5,    8,    13,   64,   100,
                                                      255, 511, 1024, 2048, 4096, 4096, 8192, 65536};
    return kSizes[selector & 0x0F];
}

// Feeds the bytes to the parser in chunks of the given size, the last one final, as a download does;
// an empty document is one final empty chunk. Stops at the first chunk that fails.
template <typename Parser> bool ParseInChunks(Parser& parser, std::string_view bytes, size_t chunkSize) {
    size_t offset = 0;
    do {
        const size_t count = std::min(chunkSize, bytes.size() - offset);
        const bool isFinal = offset + count == bytes.size();
        if (!parser.Parse(bytes.data() + offset, count, isFinal)) {
            return false;
        }
        offset += count;
    } while (offset < bytes.size());
    return true;
}

// The UTF-16 text of a fuzz input: its bytes read as UTF-8 (as a feed's text mostly arrives, with
// malformed sequences as U+FFFD), or, when rawUnits is set, as little-endian 16-bit units, lone
// surrogates and all.
inline std::u16string ToFuzzText(std::string_view bytes, bool rawUnits) {
    if (!rawUnits) {
        return ToUtf16(bytes);
    }
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (size_t index = 0; index + 1 < bytes.size(); index += 2) {
        text.push_back(char16_t(uint8_t(bytes[index]) | uint8_t(bytes[index + 1]) << 8));
    }
    return text;
}

// The directory for scratch files: memory-backed /dev/shm when there is one, else $TMPDIR or /tmp.
inline std::string ScratchDirectory() {
    if (access("/dev/shm", W_OK) == 0) {
        return "/dev/shm";
    }
    const char* temporary = std::getenv("TMPDIR");
    return temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
}

// A file of this process's own, rewritten with every input and removed when the process ends
// normally. The name carries the process id, so targets replayed in parallel never share one.
class ScratchFile {
public:
    explicit ScratchFile(std::string_view name)
        : path_(ScratchDirectory() + "/quillan-fuzz-" + std::to_string(getpid()) + "-" + std::string(name)) {}
    ~ScratchFile() { std::remove(path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Replaces the file's content with the bytes and returns its path; aborts when it cannot, since
    // a target that silently read a stale file would fuzz nothing.
    const std::string& Write(const uint8_t* data, size_t size) {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
            std::perror(path_.c_str());
            std::abort();
        }
        return path_;
    }

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

} // namespace quillan::fuzz
