/*
 * Reads and writes settings in a text file in the registry export form: bracketed key lines, each
 * followed by quoted-name value lines. Reads scan the whole file each time and take the last
 * matching value line in a matching key, comparing key paths and names without ASCII case. Writes
 * take a blocking file lock beside the store, re-read the lines, then replace or insert one value
 * line. A write adds the header comment when the first line is not a comment, then replaces the
 * file through WriteFileAtomically. DWORDs are kept as dword: with eight hex digits; strings are
 * kept as quoted UTF-8 with backslash escapes.
 */
#include "platform/RegistryStore.h"

#include "platform/FileLock.h"
#include "platform/Files.h"
#include "platform/LetterCase.h"
#include "platform/Utf.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace quillan {

namespace {

// Key lines carry this root before the key path; SectionKey strips it and WriteRaw adds it to new
// keys.
constexpr std::string_view kRootKey = "HKEY_CURRENT_USER\\";
constexpr std::string_view kHeader =
    "; Quillan settings. Change them with quillan-cli settings NAME VALUE, or edit\r\n"
    "; this file while Quillan is not running.\r\n";

std::string_view TrimLineEnd(std::string_view line) {
    // Only trailing CR, space and tab are dropped; leading whitespace stays, so an indented line
    // is neither a key nor a value line.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    return line;
}

// "[HKEY_CURRENT_USER\Software\...]" gives "Software\...".
std::optional<std::string_view> SectionKey(std::string_view line) {
    line = TrimLineEnd(line);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') {
        return std::nullopt;
    }
    line = line.substr(1, line.size() - 2);
    if (line.size() >= kRootKey.size() &&
        EqualsIgnoringAsciiCase(line.substr(0, kRootKey.size()), kRootKey)) {
        line.remove_prefix(kRootKey.size());
    }
    // A section with some other root keeps that root in the returned key, so it matches only a key
    // path that includes it.
    return line;
}

// A value line "\"Name\"=data": the unescaped name and the data; nothing for any other line.
bool SplitValueLine(std::string_view line, std::string& name, std::string_view& data) {
    line = TrimLineEnd(line);
    if (line.empty() || line.front() != '"') {
        return false;
    }
    name.clear();
    size_t index = 1;
    // The name ends at the first unescaped quote; a backslash makes the next character part of the
    // name, even a quote or a backslash.
    for (; index < line.size() && line[index] != '"'; ++index) {
        if (line[index] == '\\' && index + 1 < line.size()) {
            ++index;
        }
        name += line[index];
    }
    // Example: for the line "A"=dword:00000001 the loop stops at index 2 on the closing quote,
    // index 3 holds '=', and data starts at index 4; a line without that '=' is not a value line.
    if (index + 1 >= line.size() || line[index + 1] != '=') {
        return false;
    }
    data = line.substr(index + 2);
    return true;
}

// Escapes quote, backslash, newline and carriage return, so any text fits on one line and Unquote
// restores it exactly.
std::string Quote(std::string_view text) {
    std::string quoted = "\"";
    for (const char character : text) {
        switch (character) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        default:
            quoted += character;
        }
    }
    return quoted + '"';
}

std::optional<std::string> Unquote(std::string_view data) {
    if (data.size() < 2 || data.front() != '"' || data.back() != '"') {
        return std::nullopt;
    }
    std::string text;
    for (size_t index = 1; index + 1 < data.size(); ++index) {
        char character = data[index];
        if (character == '\\') {
            // A backslash needs a character after it other than the closing quote; a trailing
            // backslash makes the whole value unreadable.
            if (index + 2 >= data.size()) {
                return std::nullopt;
            }
            const char escaped = data[++index];
            // Escapes other than n and r stand for the character itself, which covers the escaped
            // quote and backslash that Quote writes.
            character = escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped;
        } else if (character == '"') {
            // An unescaped quote inside the data makes the value unreadable rather than cutting it
            // short.
            return std::nullopt;
        }
        text += character;
    }
    return text;
}

std::vector<std::string> SplitLines(const std::string& contents) {
    std::vector<std::string> lines;
    std::istringstream stream(contents);
    for (std::string line; std::getline(stream, line);) {
        // Lines written here end in CRLF, but LF-only lines from hand edits read the same way.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

RegistryStore::RegistryStore(std::string filePath) : filePath_(std::move(filePath)) {}

std::optional<std::string> RegistryStore::ReadRaw(std::string_view keyPath, std::string_view name) const {
    const auto contents = ReadWholeFile(filePath_);
    if (!contents) {
        return std::nullopt;
    }
    bool inKey = false;
    std::optional<std::string> found;
    std::string lineName;
    for (const auto& line : SplitLines(*contents)) {
        if (const auto key = SectionKey(line)) {
            // Each key line decides whether the value lines after it count; a key whose section
            // appears twice is read across both.
            inKey = EqualsIgnoringAsciiCase(*key, keyPath);
            continue;
        }
        std::string_view data;
        if (inKey && SplitValueLine(line, lineName, data) && EqualsIgnoringAsciiCase(lineName, name)) {
            // No break: a later match overrides an earlier one, so of a name written twice the
            // last line wins.
            found = std::string(data);
        }
    }
    return found;
}

std::optional<uint32_t> RegistryStore::ReadDword(std::string_view keyPath, std::string_view name) const {
    const auto data = ReadRaw(keyPath, name);
    constexpr std::string_view kPrefix = "dword:";
    // Exactly eight hex digits after the prefix are accepted, in either case; dword:1 reads as
    // missing.
    if (!data || data->size() != kPrefix.size() + 8 ||
        !EqualsIgnoringAsciiCase(data->substr(0, kPrefix.size()), kPrefix)) {
        return std::nullopt;
    }
    const std::string digits = data->substr(kPrefix.size());
    if (!std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
        return std::nullopt;
    }
    // Eight hex digits always fit in 32 bits, so stoul cannot throw here; dword:0000002a gives 42.
    return static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
}

std::optional<std::u16string> RegistryStore::ReadString(std::string_view keyPath,
                                                        std::string_view name) const {
    const auto data = ReadRaw(keyPath, name);
    if (!data) {
        return std::nullopt;
    }
    const auto text = Unquote(*data);
    // A value that is not a well-formed quoted string reads as missing, just like an absent one.
    return text ? std::optional(ToUtf16(*text)) : std::nullopt;
}

bool RegistryStore::WriteDword(std::string_view keyPath, std::string_view name, uint32_t value) {
    char encoded[32];
    // %08x pads to exactly the eight hex digits that ReadDword requires; 42 becomes
    // dword:0000002a.
    std::snprintf(encoded, sizeof encoded, "dword:%08x", value);
    return WriteRaw(keyPath, name, encoded);
}

bool RegistryStore::WriteString(std::string_view keyPath, std::string_view name, std::u16string_view value) {
    return WriteRaw(keyPath, name, Quote(ToUtf8(value)));
}

bool RegistryStore::WriteRaw(std::string_view keyPath, std::string_view name,
                             const std::string& encodedValue) {
    // The lock serialises the read-modify-write across processes; without it two writers could
    // each read the old file, and one change would be lost.
    FileLock lock(filePath_ + ".lock", FileLock::Wait::Block);
    if (!lock.IsHeld()) {
        return false;
    }
    std::vector<std::string> lines;
    if (const auto contents = ReadWholeFile(filePath_)) {
        lines = SplitLines(*contents);
    } else if (PathExists(filePath_)) {
        return false; // unreadable: never replace what cannot be read
    }
    const std::string newLine = Quote(name) + "=" + encodedValue;
    // Replace the value where it stands; otherwise add it at the end of its key, or a new key. Of a
    // value written more than once (a hand edit), the last line is the one reads find: replace that.
    std::optional<size_t> keyEnd;
    std::optional<size_t> valueLine;
    std::string valueName;
    bool inKey = false;
    std::string lineName;
    for (size_t index = 0; index < lines.size(); ++index) {
        if (const auto key = SectionKey(lines[index])) {
            inKey = EqualsIgnoringAsciiCase(*key, keyPath);
            if (inKey) {
                // keyEnd starts just below the key line, so a value added to an empty key goes
                // right after it; with a repeated section, the last one wins.
                keyEnd = index + 1;
            }
            continue;
        }
        std::string_view data;
        if (inKey && SplitValueLine(lines[index], lineName, data) &&
            EqualsIgnoringAsciiCase(lineName, name)) {
            valueLine = index;
            valueName = lineName;
        } else if (inKey && !TrimLineEnd(lines[index]).empty()) {
            // keyEnd follows the last non-blank line of the key, so a new value goes before the
            // blank lines that separate it from the next key.
            keyEnd = index + 1;
        }
    }
    if (valueLine) {
        lines[*valueLine] = Quote(valueName) + "=" + encodedValue; // keeps the name as first written
    } else {
        if (keyEnd) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*keyEnd), newLine);
        } else {
            // A blank line separates the new key from the text before it, unless the file already
            // ends with one.
            if (!lines.empty() && !TrimLineEnd(lines.back()).empty()) {
                lines.emplace_back();
            }
            // The key path is written as given after the root, so a later lookup of the same path
            // finds this section.
            lines.push_back("[" + std::string(kRootKey) + std::string(keyPath) + "]");
            lines.push_back(newLine);
        }
    }
    // The header is added only when the first line is not a comment, so it is written once and a
    // hand-written leading comment stays.
    std::string contents =
        lines.empty() || !lines.front().starts_with(";") ? std::string(kHeader) : std::string();
    for (const auto& line : lines) {
        contents += line;
        contents += "\r\n";
    }
    // The whole file is rewritten, and lines that could not be parsed go back unchanged.
    return WriteFileAtomically(filePath_, contents);
}

} // namespace quillan
