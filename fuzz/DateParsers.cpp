// Fuzzes the three date readers: RFC 822 dates of RSS, ISO 8601 dates of Atom, and the channel
// store's local time. A store time that reads must format back to a text that reads to the same
// wall-clock time. The last byte says how the input is read as text (UTF-8, or raw UTF-16 units
// when its high bit is set) and, by its low bit, whether daylight saving applies.
#include "support/FuzzInput.h"
#include "text/DateTime.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A zone with daylight saving, so that local times meet the gaps and repeats of its changes.
    setenv("TZ", "Europe/Berlin", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const uint8_t selector = quillan::fuzz::SelectorOf(data, size);
    const std::u16string text = quillan::fuzz::ToFuzzText(bytes, (selector & 0x80) != 0);
    g_bUseDST = (selector & 0x01) != 0 ? 0 : 1;

    quillan::Timestamp date;
    quillan::ParseRfc822Date(text, date);
    quillan::ParseIso8601Date(text, date);
    if (quillan::ParseStoreTime(text, date)) {
        const std::u16string formatted = quillan::FormatStoreTime(date);
        quillan::Timestamp again;
        if (!quillan::ParseStoreTime(formatted, again) || quillan::FormatStoreTime(again) != formatted) {
            std::abort();
        }
    }
    g_bUseDST = 1;
    return 0;
}
