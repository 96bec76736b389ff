// Fuzzes HtmlToText, which reduces a story's HTML description to plain text in place, and
// IsHtmlElementName on the names it meets. A text without '<' must come back unchanged. The first
// byte says how the input is read as text (UTF-8, or raw UTF-16 units when its high bit is set).
#include "text/HtmlToText.h"

#include "support/FuzzInput.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const uint8_t selector = quillan::fuzz::SelectorOf(data, size);
    const std::u16string original = quillan::fuzz::ToFuzzText(bytes, (selector & 0x80) != 0);

    std::u16string text = original;
    quillan::HtmlToText(text);
    if (original.find(u'<') == std::u16string::npos && text != original) {
        std::abort();
    }
    quillan::IsHtmlElementName(original);
    return 0;
}
