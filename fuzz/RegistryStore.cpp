// Fuzzes RegistryStore, the reader and rewriter of the settings file: section and value lines,
// quoted names and strings with their escapes, DWORD values. The input is the file; after reading
// some values, a DWORD and a string are written and must read back as written, whatever else the
// file holds.
#include "platform/RegistryStore.h"

#include "support/FuzzInput.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::string_view kGeneral = "Software\\Orv\\quillan\\General";
constexpr std::string_view kStorage = "Software\\Orv\\quillan\\Storage";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static quillan::fuzz::ScratchFile file("settings.reg");
    // The writer's lock file beside it, only so that it is removed at exit too.
    static quillan::fuzz::ScratchFile lockFile("settings.reg.lock");
    quillan::RegistryStore store(file.Write(data, size));

    for (const std::string_view name : {"RefreshOption", "Language_Id", "FontSize0", "LastRunVersion"}) {
        store.ReadDword(kGeneral, name);
        store.ReadString(kGeneral, name);
    }
    store.ReadString(kStorage, "ContentPath");

    constexpr std::u16string_view kPath = u"/m\u00E9dia/\"q\"\\x\r\n";
    if (!store.WriteDword(kGeneral, "RefreshOption", 0x89ABCDEF) ||
        !store.WriteString(kStorage, "ContentPath", kPath) ||
        store.ReadDword(kGeneral, "RefreshOption") != 0x89ABCDEFu ||
        store.ReadString(kStorage, "ContentPath") != kPath) {
        std::abort();
    }
    return 0;
}
