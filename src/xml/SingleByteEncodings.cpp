/*
 * Builds the byte-to-character table for a fixed list of single-byte encodings. The encoding name
 * is matched case-insensitively against that list and turned into the upper-case name given to
 * iconv. An iconv converter to UTF-32LE then converts each of the 256 byte values on its own.
 * Bytes that do not convert to exactly one character come out as -1.
 */
#include "xml/SingleByteEncodings.h"

#include "platform/LetterCase.h"

#include <cerrno>
#include <iconv.h>
#include <string>
#include <utility>

namespace quillan {

namespace {

// Owns an iconv conversion descriptor; move-only.
class IconvConverter {
public:
    IconvConverter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~IconvConverter() {
        if (IsOpen()) {
            iconv_close(handle_);
        }
    }
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;
    // A moved-from converter holds kClosed, so its destructor does not close the descriptor a
    // second time.
    IconvConverter(IconvConverter&& other) noexcept : handle_(std::exchange(other.handle_, kClosed)) {}
    IconvConverter& operator=(IconvConverter&&) = delete;

    bool IsOpen() const { return handle_ != kClosed; }

    // The single code point the byte stands for, or -1 when the encoding does not define it.
    int ConvertByte(unsigned char byte) {
        // With null buffers, iconv puts the descriptor back in its initial state, so state left by
        // the previous byte cannot change this byte's result.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        char input = static_cast<char>(byte);
        char* inputPointer = &input;
        size_t inputLeft = 1;
        unsigned char output[16] = {};
        char* outputPointer = reinterpret_cast<char*>(output);
        size_t outputLeft = sizeof(output);
        if (iconv(handle_, &inputPointer, &inputLeft, &outputPointer, &outputLeft) ==
            static_cast<size_t>(-1)) {
            return -1;
        }
        // Some converters (windows-1258) hold a base letter back to combine it with a following
        // accent; flushing hands it out.
        if (iconv(handle_, nullptr, nullptr, &outputPointer, &outputLeft) == static_cast<size_t>(-1)) {
            return -1;
        }
        // Exactly 4 output bytes means one UTF-32 character. A byte that yields nothing (0 bytes)
        // or two characters (8 bytes) maps to -1.
        if (inputLeft != 0 || sizeof(output) - outputLeft != 4) {
            return -1;
        }
        // The bytes are little-endian because the target is UTF-32LE. For example, bytes 0xAC 0x20
        // 0x00 0x00 give 0x20AC.
        const long codePoint = static_cast<long>(output[0]) | static_cast<long>(output[1]) << 8 |
                               static_cast<long>(output[2]) << 16 | static_cast<long>(output[3]) << 24;
        // Code points above 0xFFFF come out as -1, so the table holds only values that fit one
        // UTF-16 unit.
        return codePoint <= 0xFFFF ? static_cast<int>(codePoint) : -1;
    }

private:
    // (iconv_t)-1 is what iconv_open returns on failure, so a converter that failed to open reads
    // as closed and is never passed to iconv_close.
    static inline const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);
    iconv_t handle_;
};

// The iconv name of a supported encoding, or an empty string.
std::string FindIconvName(std::u16string_view encodingName) {
    std::string lower;
    for (const char16_t character : encodingName) {
        // Every supported name is plain ASCII, so a NUL or any non-ASCII character ends the search
        // with an empty result.
        if (character == 0 || character >= 0x80) {
            return {};
        }
        lower += static_cast<char>(ToLowerAscii(character));
    }
    static constexpr std::string_view kSupported[] = {
        "windows-1250", "windows-1251", "windows-1252", "windows-1253", "windows-1254",
        "windows-1255", "windows-1256", "windows-1257", "windows-1258", "iso-8859-2",
        "iso-8859-3",   "iso-8859-4",   "iso-8859-5",   "iso-8859-6",   "iso-8859-7",
        "iso-8859-8",   "iso-8859-9",   "iso-8859-10",  "iso-8859-11",  "iso-8859-13",
        "iso-8859-14",  "iso-8859-15",  "iso-8859-16",  "koi8-r",       "koi8-u",
    };
    for (const auto supported : kSupported) {
        if (lower == supported) {
            std::string iconvName;
            // Upper-cases the ASCII letters of the matched entry; for example, "koi8-r" becomes
            // "KOI8-R", the name passed to iconv_open.
            for (const char character : supported) {
                iconvName += static_cast<char>(character >= 'a' && character <= 'z' ? character - 'a' + 'A'
                                                                                    : character);
            }
            return iconvName;
        }
    }
    return {};
}

} // namespace

bool BuildSingleByteTable(std::u16string_view encodingName, SingleByteTable& table) {
    const std::string iconvName = FindIconvName(encodingName);
    if (iconvName.empty()) {
        return false;
    }
    // UTF-32LE makes each character exactly four little-endian bytes, which is the shape
    // ConvertByte checks and assembles.
    IconvConverter converter("UTF-32LE", iconvName.c_str());
    if (!converter.IsOpen()) {
        return false;
    }
    // Each of the 256 byte values is converted separately. The result is true even when some
    // entries, or all of them, are -1.
    for (int byte = 0; byte < 256; ++byte) {
        table[static_cast<size_t>(byte)] = converter.ConvertByte(static_cast<unsigned char>(byte));
    }
    return true;
}

} // namespace quillan
