#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace quillan {

class XmlTextParser;

// How reading a stored feed ended.
enum class FeedFileRead { Parsed, Failed, Cancelled };

// Feeds a stored feed file to a parser (created afresh) block by block. `beforeBlock` is asked
// before each block and stops the read as cancelled when it returns false; `afterBlock` hears of
// each block parsed. A file that cannot be opened or read, or that the parser rejects, fails.
FeedFileRead ReadFeedFile(const std::string& path, XmlTextParser& parser, size_t blockSize,
                          const std::function<bool()>& beforeBlock = {},
                          const std::function<void()>& afterBlock = {});

} // namespace quillan
