// Fuzzes the reader of the podcast player's file in the home (Podcasts.txt): any bytes must read
// without harm, and what was read must write out and read back the same.
#include "ui/PodcastMemory.h"

#include "platform/Files.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

std::string ScratchPath(const char* name) {
    return "/tmp/quillan-fuzz-podcasts-" + std::to_string(getpid()) + "-" + name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = ScratchPath("input");
    if (!quillan::WriteFileAtomically(input, std::string_view(reinterpret_cast<const char*>(data), size))) {
        return 0;
    }
    // A change makes the memory write itself out; the copy read back must hold the same.
    quillan::PodcastMemory memory(input);
    memory.SetPosition(u"http://example.com/probe.mp3", 12.5);
    const std::optional<std::string> written = quillan::ReadWholeFile(input);
    const std::string copy = ScratchPath("copy");
    if (!written || !quillan::WriteFileAtomically(copy, *written)) {
        std::abort();
    }
    quillan::PodcastMemory again(copy);
    again.SetPosition(u"http://example.com/probe.mp3", 12.5);
    if (quillan::ReadWholeFile(copy) != written) {
        std::abort();
    }
    std::remove(input.c_str());
    std::remove(copy.c_str());
    return 0;
}
