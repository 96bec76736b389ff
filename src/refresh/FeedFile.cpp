/*
 * Streams a stored feed file through an XML parser in fixed-size blocks, with hooks to cancel
 * before each block and to report after it.
 */
#include "refresh/FeedFile.h"

#include "xml/XmlTextParser.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace quillan {

FeedFileRead ReadFeedFile(const std::string& path, XmlTextParser& parser, size_t blockSize,
                          const std::function<bool()>& beforeBlock, const std::function<void()>& afterBlock) {
    if (!parser.Create()) {
        return FeedFileRead::Failed;
    }
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        return FeedFileRead::Failed;
    }
    std::vector<char> block(blockSize);
    while (true) {
        if (beforeBlock && !beforeBlock()) {
            return FeedFileRead::Cancelled;
        }
        const size_t count = std::fread(block.data(), 1, block.size(), file.get());
        if (std::ferror(file.get())) {
            return FeedFileRead::Failed;
        }
        // A short read marks the last block; a file of exactly two 4096-byte blocks is read as
        // 4096, 4096, then 0 bytes, and that empty block is parsed as final.
        const bool final = count < block.size();
        if (!parser.Parse(block.data(), count, final)) {
            return FeedFileRead::Failed;
        }
        if (afterBlock) {
            afterBlock();
        }
        if (final) {
            return FeedFileRead::Parsed;
        }
    }
}

} // namespace quillan
