// Fuzzes the entity decoding of story texts (DecodeEntities: the reader's own table, numeric
// references, HTML 5's named references), then TrimSpace and FindHtmlAttribute on the result, as
// the feed readers use them. A text shorter than 4 characters must come back unchanged. The first
// byte says how the input is read as text (UTF-8, or raw UTF-16 units when its high bit is set).
#include "support/FuzzInput.h"
#include "text/TextTools.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const uint8_t selector = quillan::fuzz::SelectorOf(data, size);
    const std::u16string original = quillan::fuzz::ToFuzzText(bytes, (selector & 0x80) != 0);

    std::u16string text = original;
    quillan::DecodeEntities(text);
    if (original.size() < 4 && text != original) {
        std::abort();
    }
    quillan::FindHtmlAttribute(u"img", u"src", text);
    quillan::TrimSpace(text);
    return 0;
}
