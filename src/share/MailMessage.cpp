/*
 * Builds a complete outgoing mail as text with CR LF line ends. ComposeMessage checks and formats
 * the addresses, writes the header fields through HeaderField, then writes the body through
 * TextPart. When files are attached, that body becomes the first part of a multipart/mixed
 * message, followed by one Base64 part per file read through ReadableFile and Base64Lines. On any
 * failure the message is left empty and the reason is put in error.
 */
#include "share/MailMessage.h"

#include "platform/Utf.h"
#include "share/MailEncoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace quillan {

namespace {

// Lines of a header field are folded to stay within this many characters where blanks allow.
constexpr size_t kFoldColumn = 78;
// The longest line a 7bit body may have (RFC 5322), without its CR LF.
constexpr size_t kLongestLine = 998;
// Each word holds at most this many bytes of text: 56 characters of Base64 with the 12 of the
// word's frame stay within the 75 an encoded word may have, and with "Subject: " within a line.
constexpr size_t kEncodedWordBytes = 42;
// Attachments are read in blocks of this size.
constexpr size_t kAttachmentBlock = 512;

bool IsAscii(std::string_view text) {
    for (const char character : text) {
        if (static_cast<unsigned char>(character) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Only blanks and tabs are removed; other white space, such as line breaks, is kept.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Header texts are one line: control characters (line breaks among them) become blanks.
std::string OneLine(std::string_view text) {
    std::string line(text);
    for (char& character : line) {
        // Control bytes below 0x20 and DEL become blanks, while bytes of 0x80 and above are kept,
        // so UTF-8 text survives.
        if (static_cast<unsigned char>(character) < 0x20 || character == 0x7F) {
            character = ' ';
        }
    }
    return line;
}

// An atom-only display name needs no quotes; any other ASCII one is quoted.
std::string QuoteDisplayName(std::string_view name) {
    bool plain = true;
    for (const char character : name) {
        // A name is plain when every character is a letter, a digit, a blank or one of the listed
        // symbols. A name such as "Lee, Ann" has a comma, so it comes out inside double quotes.
        if (!std::isalnum(static_cast<unsigned char>(character)) &&
            std::strchr(" !#$%&'*+-/=?^_`{|}~", character) == nullptr) {
            plain = false;
        }
    }
    if (plain) {
        return std::string(name);
    }
    std::string quoted = "\"";
    for (const char character : name) {
        if (character == '"' || character == '\\') {
            quoted.push_back('\\');
        }
        quoted.push_back(character);
    }
    quoted.push_back('"');
    return quoted;
}

// One address as it goes into a header: "address", or the display name (encoded or quoted as it
// needs) and the address in angle brackets. False when it holds no sendable address.
bool FormatAddress(std::string_view addressText, std::string& formatted) {
    const std::string address = GetAddressPart(addressText);
    if (!IsSendableAddress(address)) {
        return false;
    }
    // The name is taken from before the first '<', while GetAddressPart takes the address after
    // the last one.
    const size_t open = addressText.find('<');
    const std::string name =
        open == std::string_view::npos ? std::string() : OneLine(Trim(addressText.substr(0, open)));
    if (name.empty()) {
        formatted = address;
    } else {
        // An ASCII name is quoted when it needs it; any other name is written as encoded words,
        // which are not put in quotes.
        formatted = (IsAscii(name) ? QuoteDisplayName(name) : EncodeHeaderText(name)) + " <" + address + ">";
    }
    return true;
}

// "Name: value" with the value folded at its blanks, ending with CR LF.
std::string HeaderField(std::string_view name, std::string_view value) {
    std::string field(name);
    field += ":";
    // column counts the characters on the current line. At column 70, a 10-character word needs 70
    // + 1 + 10 = 81 > 78, so it moves to a new line.
    size_t column = field.size();
    size_t position = 0;
    bool first = true;
    while (position <= value.size()) {
        size_t end = value.find(' ', position);
        if (end == std::string_view::npos) {
            end = value.size();
        }
        const std::string_view word = value.substr(position, end - position);
        // The first word is never moved, so a single word longer than the limit stays on the line
        // with the name.
        if (!first && column + 1 + word.size() > kFoldColumn) {
            // The line break is followed by the blank added below, which makes the next line a
            // continuation of the field.
            field += "\r\n";
            column = 0;
        }
        field += ' ';
        field += word;
        column += 1 + word.size();
        first = false;
        position = end + 1;
    }
    field += "\r\n";
    return field;
}

// The text with every line ending made CR LF, and a CR LF after the last line.
std::string WithCrLf(std::string_view text) {
    std::string result;
    result.reserve(text.size() + text.size() / 16 + 2);
    for (size_t index = 0; index < text.size(); ++index) {
        // A CR LF pair and a lone CR each become one CR LF, so "a\rb\r\nc" gives
        // "a\r\nb\r\nc\r\n".
        if (text[index] == '\r') {
            if (index + 1 < text.size() && text[index + 1] == '\n') {
                ++index;
            }
            result += "\r\n";
        } else if (text[index] == '\n') {
            result += "\r\n";
        } else {
            result.push_back(text[index]);
        }
    }
    if (result.size() < 2 || result.compare(result.size() - 2, 2, "\r\n") != 0) {
        result += "\r\n";
    }
    return result;
}

bool HasLongLine(std::string_view text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // Lengths are measured without the CR LF, so a line of exactly 998 characters still
        // passes.
        if (end - start > kLongestLine) {
            return true;
        }
        start = end + 2;
    }
    return false;
}

// The headers and text of the body part: its content type and transfer encoding, a blank line,
// the encoded text.
std::string TextPart(std::u16string_view body) {
    const std::string text = WithCrLf(ToUtf8(body));
    // 7bit needs both ASCII bytes and lines within 998 characters; if either fails, the whole text
    // is sent as quoted-printable.
    if (IsAscii(text) && !HasLongLine(text)) {
        return "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 7bit\r\n\r\n" + text;
    }
    return "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
           EncodeQuotedPrintable(text);
}

std::string RandomHex(size_t digits) {
    static constexpr std::string_view kDigits = "0123456789abcdef";
    std::random_device source;
    std::string text;
    for (size_t index = 0; index < digits; ++index) {
        text.push_back(kDigits[source() & 15]);
    }
    return text;
}

// The file name part of a path: after the last '/' (or '\', as the handheld wrote paths).
std::string FileNameOf(std::string_view path) {
    // Both separators are searched for, so "dir\\photo.jpg" and "dir/photo.jpg" both give
    // "photo.jpg"; a path with neither is returned whole.
    const size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// A Content-Type or Content-Disposition parameter: quoted when the value is plain, else in the
// RFC 2231 form with its UTF-8 bytes escaped.
std::string FileNameParameter(std::string_view parameter, std::string_view value) {
    // An empty value counts as not plain, so it takes the escaped form with nothing after the two
    // quotes.
    bool plain = !value.empty();
    for (const char character : value) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte < 0x20 || byte >= 0x7F || character == '"' || character == '\\') {
            plain = false;
        }
    }
    if (plain) {
        return std::string(parameter) + "=\"" + std::string(value) + "\"";
    }
    static constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string encoded = std::string(parameter) + "*=UTF-8''";
    // Each byte outside the listed characters becomes %XX. For example, "é" is the UTF-8 bytes C3
    // A9, so "né.txt" gives filename*=UTF-8''n%C3%A9.txt.
    for (const char character : value) {
        const auto byte = static_cast<unsigned char>(character);
        // The byte != 0 test matters because std::strchr matches the terminating zero of its
        // string, which would otherwise let a zero byte through unescaped.
        if (std::isalnum(byte) || (byte != 0 && std::strchr("!#$&+-.^_`|~", character) != nullptr)) {
            encoded.push_back(character);
        } else {
            encoded.push_back('%');
            encoded.push_back(kDigits[byte >> 4]);
            encoded.push_back(kDigits[byte & 15]);
        }
    }
    return encoded;
}

// Owns a file descriptor opened for reading.
class ReadableFile {
public:
    // O_CLOEXEC closes the descriptor in programs started by exec. A failed open leaves -1, which
    // Get reports and the destructor skips.
    explicit ReadableFile(const std::string& path) : descriptor_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ReadableFile() {
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
    }
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    int Get() const { return descriptor_; }

private:
    int descriptor_;
};

// The attachment part of one file, its bytes read in blocks of 512 into Base64.
bool AttachmentPart(const std::string& path, std::string& part, std::string& error) {
    ReadableFile file(path);
    if (file.Get() < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string encoded;
    Base64Lines lines(encoded);
    std::array<char, kAttachmentBlock> block;
    uint64_t size = 0;
    for (;;) {
        const ssize_t count = read(file.Get(), block.data(), block.size());
        // A read interrupted by a signal is retried; any other error fails the whole attachment.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            error = "cannot read " + path + ": " + std::strerror(errno);
            return false;
        }
        if (count == 0) {
            break;
        }
        lines.Append(std::string_view(block.data(), static_cast<size_t>(count)));
        // size counts the raw bytes read, not the Base64 text, and goes into the size parameter.
        size += static_cast<uint64_t>(count);
    }
    // Finish encodes the last partial group; without it, up to 56 trailing bytes of the file would
    // not reach the output.
    lines.Finish();
    const std::string name = FileNameOf(path);
    part = "Content-Type: application/octet-stream; " + FileNameParameter("name", name) +
           "\r\nContent-Disposition: attachment; " + FileNameParameter("filename", name) +
           "; size=" + std::to_string(size) + "\r\nContent-Transfer-Encoding: base64\r\n\r\n" + encoded;
    return true;
}

bool AddressListField(std::string_view name, const std::vector<std::string>& addresses, std::string& field,
                      std::string& error) {
    std::string value;
    for (const std::string& address : addresses) {
        std::string formatted;
        if (!FormatAddress(address, formatted)) {
            error = "not an e-mail address: " + OneLine(address);
            return false;
        }
        value += value.empty() ? "" : ", ";
        value += formatted;
    }
    // An empty list gives an empty field, so To or Cc is left out of the message rather than
    // written empty.
    field = value.empty() ? std::string() : HeaderField(name, value);
    return true;
}

} // namespace

bool IsSendableAddress(std::string_view address) {
    if (address.empty() || address.find('@') == std::string_view::npos) {
        return false;
    }
    for (const char character : address) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte <= 0x20 || byte >= 0x7F || std::strchr("<>,;\"()[]\\", character) != nullptr) {
            return false;
        }
    }
    return true;
}

std::string GetAddressPart(std::string_view addressText) {
    // The last '<' is used, so a display name holding '<' does not hide the address. Without a
    // matching '>', the whole trimmed text is returned.
    const size_t open = addressText.rfind('<');
    if (open != std::string_view::npos) {
        const size_t close = addressText.find('>', open);
        if (close != std::string_view::npos) {
            return std::string(Trim(addressText.substr(open + 1, close - open - 1)));
        }
    }
    return std::string(Trim(addressText));
}

std::string FormatMailDate(std::time_t time) {
    static constexpr std::array<std::string_view, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    // localtime_r fills tm_gmtoff, the zone's offset from UTC in seconds, which is used below.
    localtime_r(&time, &local);
    // The offset is kept in minutes and written as the hours and minutes of its magnitude. For
    // example, -19800 seconds is -330 minutes, written "-0530".
    const long offset = local.tm_gmtoff / 60;
    const long offsetMagnitude = offset < 0 ? -offset : offset;
    char text[64];
    std::snprintf(text, sizeof(text), "%s, %d %s %04d %02d:%02d:%02d %c%02ld%02ld",
                  kDays[static_cast<size_t>(local.tm_wday) % 7].data(), local.tm_mday,
                  kMonths[static_cast<size_t>(local.tm_mon) % 12].data(), local.tm_year + 1900, local.tm_hour,
                  local.tm_min, local.tm_sec, offset < 0 ? '-' : '+', offsetMagnitude / 60,
                  offsetMagnitude % 60);
    return text;
}

std::string MakeMessageId(std::string_view fromAddress, std::time_t date) {
    const std::string address = GetAddressPart(fromAddress);
    const size_t at = address.rfind('@');
    std::string domain = at == std::string::npos ? std::string() : address.substr(at + 1);
    // The domain is kept only if it would make a sendable address; otherwise quillan.localhost is
    // used.
    if (domain.empty() || !IsSendableAddress("x@" + domain)) {
        domain = "quillan.localhost";
    }
    return "<" + std::to_string(date) + "." + RandomHex(16) + "@" + domain + ">";
}

std::string EncodeHeaderText(std::string_view utf8) {
    if (IsAscii(utf8)) {
        return std::string(utf8);
    }
    std::string encoded;
    while (!utf8.empty()) {
        // The text is cut into pieces of at most 42 bytes, and each piece is Base64 encoded and
        // framed as =?UTF-8?B?...?=.
        size_t take = std::min(kEncodedWordBytes, utf8.size());
        // A word ends before a continuation byte, so that no character is split between words.
        while (take < utf8.size() && take > 0 && (static_cast<unsigned char>(utf8[take]) & 0xC0) == 0x80) {
            --take;
        }
        // When every byte before the cut is a continuation byte, the full 42 bytes are taken so
        // the loop still advances.
        if (take == 0) {
            take = std::min(kEncodedWordBytes, utf8.size());
        }
        encoded += encoded.empty() ? "" : " ";
        encoded += "=?UTF-8?B?" + EncodeBase64(utf8.substr(0, take)) + "?=";
        utf8.remove_prefix(take);
    }
    return encoded;
}

std::string EncodeQuotedPrintable(std::string_view text) {
    static constexpr std::string_view kDigits = "0123456789ABCDEF";
    static constexpr size_t kLineLimit = 76;
    std::string encoded;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        const bool hasBreak = end != std::string_view::npos;
        if (!hasBreak) {
            end = text.size();
        }
        size_t column = 0;
        for (size_t index = start; index < end; ++index) {
            const auto byte = static_cast<unsigned char>(text[index]);
            const bool lastOfLine = index + 1 == end;
            std::string piece;
            // Printable ASCII other than '=' passes as it is, and blanks and tabs pass unless they
            // end the line, since trailing white space may be removed in transport. Everything
            // else becomes =XX; for example, '=' becomes =3D.
            if ((byte >= 33 && byte <= 126 && byte != '=') ||
                ((byte == ' ' || byte == '\t') && !lastOfLine)) {
                piece.push_back(static_cast<char>(byte));
            } else {
                piece = {'=', kDigits[byte >> 4], kDigits[byte & 15]};
            }
            // A soft line break ("=" at the end) keeps every line within the limit.
            const size_t room = lastOfLine ? kLineLimit : kLineLimit - 1;
            if (column + piece.size() > room) {
                encoded += "=\r\n";
                column = 0;
            }
            encoded += piece;
            column += piece.size();
        }
        if (hasBreak) {
            encoded += "\r\n";
        }
        // Skipping the CR LF starts the next line; a text without a final CR LF ends with its last
        // line.
        start = hasBreak ? end + 2 : end;
    }
    return encoded;
}

bool ComposeMessage(const OutgoingMail& mail, std::string& message, std::string& error) {
    message.clear();
    std::string from;
    if (!FormatAddress(mail.from, from)) {
        error = "not an e-mail address: " + OneLine(mail.from);
        return false;
    }
    std::string to;
    std::string cc;
    // All addresses are checked before any field is written, so a bad address fails while message
    // is still empty.
    if (!AddressListField("To", mail.to, to, error) || !AddressListField("Cc", mail.cc, cc, error)) {
        return false;
    }
    message += HeaderField("Date", FormatMailDate(mail.date));
    message += HeaderField("From", from);
    message += to;
    message += cc;
    const std::string subject = OneLine(ToUtf8(mail.subject));
    if (!subject.empty()) {
        message += HeaderField("Subject", EncodeHeaderText(subject));
    }
    message += HeaderField("Message-ID", mail.messageId);
    message += "MIME-Version: 1.0\r\n";
    if (mail.attachmentPaths.empty()) {
        message += TextPart(mail.body);
        return true;
    }
    // Quoted-printable always follows '=' with hex digits or a line end, and Base64 uses '=' only
    // as end padding, so "=_" never appears in an encoded part. The 24 random hex digits make a
    // clash with 7bit text unlikely.
    const std::string boundary = "=_quillan_" + RandomHex(24);
    message += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    // MIME readers ignore the text before the first boundary; only readers that do not understand
    // MIME show it.
    message += "This is a message in MIME format.\r\n";
    message += "--" + boundary + "\r\n" + TextPart(mail.body);
    for (const std::string& path : mail.attachmentPaths) {
        std::string part;
        if (!AttachmentPart(path, part, error)) {
            // Clearing here keeps a half-built message from being used after the failure.
            message.clear();
            return false;
        }
        message += "--" + boundary + "\r\n" + part;
    }
    message += "--" + boundary + "--\r\n";
    return true;
}

} // namespace quillan
