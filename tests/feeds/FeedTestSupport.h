#pragma once

#include "platform/Files.h"
#include "platform/Utf.h"
#include "support/ScopedTimeZone.h"
#include "support/TemporaryDirectory.h"
#include "text/DateTime.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>

namespace quillan::test {

// Runs a test in UTC at a fixed "now": Wednesday 12 June 2024, 12:00:00.
class FixedClockTest : public testing::Test {
protected:
    static constexpr uint32_t kNow = 1718193600;

    void SetUp() override { SetNowForTesting(Timestamp(kNow)); }
    void TearDown() override { SetNowForTesting(Timestamp()); }

private:
    ScopedTimeZone zone_{"UTC"};
};

inline std::string ReadFeedFixture(const std::string& name) {
    const std::optional<std::string> bytes = ReadWholeFile(TestDataPath("feeds/" + name));
    EXPECT_TRUE(bytes.has_value()) << name;
    return bytes.value_or(std::string());
}

// Feeds the bytes to the parser in chunks of the given size, the last one final, as a download
// would; stops at the first chunk that fails.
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

// The document re-encoded as UTF-16 little-endian with a byte-order mark, its declaration saying so.
inline std::string ToUtf16Document(std::string utf8) {
    const size_t declared = utf8.find("encoding=\"UTF-8\"");
    if (declared != std::string::npos) {
        utf8.replace(declared, 16, "encoding=\"UTF-16\"");
    }
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : ToUtf16(utf8)) {
        bytes.push_back(char(unit & 0xFF));
        bytes.push_back(char(unit >> 8));
    }
    return bytes;
}

} // namespace quillan::test
