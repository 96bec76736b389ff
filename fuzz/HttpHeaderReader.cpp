// Fuzzes what the HTTP client reads of an answer's bytes itself: the header lines libcurl hands
// over, one at a time, and the escaping of URLs taken from feeds. Whatever the reader keeps must
// be sendable again as a header value; a status line forgets the fields of the answer before it.
// An escaped URL keeps its scheme and host as they were and has no space or byte outside ASCII
// after them, each such byte having become exactly one three-character escape.
#include "net/HttpHeaderReader.h"

#include "net/RequestUrl.h"
#include "platform/LetterCase.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckHeaderLines(std::string_view bytes) {
    quillan::HttpHeaderReader reader;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        const std::string_view line = bytes.substr(0, end == std::string_view::npos ? bytes.size() : end + 1);
        bytes.remove_prefix(line.size());
        reader.AddLine(line);
        const quillan::HttpValidators& validators = reader.GetValidators();
        Check(validators.entityTag.empty() || quillan::IsSendableHeaderValue(validators.entityTag));
        Check(validators.lastModified.empty() || quillan::IsSendableHeaderValue(validators.lastModified));
        if (line.size() >= 5 && quillan::EqualsIgnoringAsciiCase(line.substr(0, 5), "HTTP/")) {
            Check(validators.IsEmpty() && !reader.HasLocation());
        }
    }
}

void CheckEscapedUrl(std::string_view url) {
    const std::string escaped = quillan::EscapeRequestUrl(url);
    const size_t hostStart = url.find("://");
    const size_t pathStart = hostStart == std::string_view::npos ? std::string_view::npos
                                                                 : url.find_first_of("/?#", hostStart + 3);
    if (pathStart == std::string_view::npos) {
        Check(escaped == url);
        return;
    }
    Check(std::string_view(escaped).substr(0, pathStart) == url.substr(0, pathStart));
    const std::string_view path = url.substr(pathStart);
    const auto escapable = static_cast<size_t>(std::count_if(path.begin(), path.end(), [](char character) {
        return character == ' ' || static_cast<unsigned char>(character) >= 0x80;
    }));
    Check(escaped.size() == url.size() + 2 * escapable);
    Check(std::none_of(
        escaped.begin() + static_cast<std::ptrdiff_t>(pathStart), escaped.end(),
        [](char character) { return character == ' ' || static_cast<unsigned char>(character) >= 0x80; }));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckHeaderLines(bytes);
    CheckEscapedUrl(bytes);
    return 0;
}
