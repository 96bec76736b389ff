#include "share/VCard.h"

#include "platform/LetterCase.h"
#include "platform/Utf.h"

#include <optional>

namespace quillan {

namespace {

// One content line: "[group.]NAME[;PARAM=...]:VALUE", the name without its group, the value as
// written.
struct ContentLine {
    std::string_view name;
    std::string_view value;
};

// The next logical line from `position` on, with folded continuations (a line break followed by a
// blank or a tab) joined; the line break may be CR LF or LF alone.
std::string NextUnfoldedLine(std::string_view text, size_t& position) {
    std::string line;
    while (position < text.size()) {
        size_t end = text.find('\n', position);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view piece = text.substr(position, end - position);
        if (!piece.empty() && piece.back() == '\r') {
            piece.remove_suffix(1);
        }
        line.append(piece);
        position = next;
        if (position >= text.size() || (text[position] != ' ' && text[position] != '\t')) {
            break;
        }
        ++position; // the one blank that marks the fold belongs to neither half
    }
    return line;
}

// Splits a content line at the first ':' outside a quoted parameter value.
std::optional<ContentLine> SplitContentLine(std::string_view line) {
    bool quoted = false;
    size_t nameEnd = std::string_view::npos;
    for (size_t index = 0; index < line.size(); ++index) {
        const char character = line[index];
        if (character == '"') {
            quoted = !quoted;
        } else if (!quoted && character == ';' && nameEnd == std::string_view::npos) {
            nameEnd = index;
        } else if (!quoted && character == ':') {
            if (nameEnd == std::string_view::npos) {
                nameEnd = index;
            }
            std::string_view name = line.substr(0, nameEnd);
            const size_t dot = name.rfind('.');
            if (dot != std::string_view::npos) {
                name.remove_prefix(dot + 1);
            }
            return ContentLine{name, line.substr(index + 1)};
        }
    }
    return std::nullopt;
}

// The text of one escaped component: "\n" and "\N" are line feeds, "\\", "\,", "\;" and "\:" the
// character itself.
std::u16string UnescapeText(std::string_view value) {
    std::string text;
    text.reserve(value.size());
    for (size_t index = 0; index < value.size(); ++index) {
        if (value[index] == '\\' && index + 1 < value.size()) {
            const char next = value[++index];
            text.push_back(next == 'n' || next == 'N' ? '\n' : next);
        } else {
            text.push_back(value[index]);
        }
    }
    return ToUtf16(text);
}

// The components of a structured value, split at the ';' that are not escaped.
std::vector<std::string_view> SplitComponents(std::string_view value) {
    std::vector<std::string_view> components;
    size_t start = 0;
    for (size_t index = 0; index < value.size(); ++index) {
        if (value[index] == '\\') {
            ++index;
        } else if (value[index] == ';') {
            components.push_back(value.substr(start, index - start));
            start = index + 1;
        }
    }
    components.push_back(value.substr(std::min(start, value.size())));
    return components;
}

bool IsBlank(char16_t character) {
    return character == u' ' || character == u'\t' || character == u'\r' || character == u'\n';
}

std::u16string_view TrimBlanks(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A card being read.
struct CardInProgress {
    std::u16string formattedName;
    std::u16string structuredName;
    std::vector<std::u16string> addresses;

    Contact Finish() {
        Contact contact;
        contact.name = std::u16string(TrimBlanks(formattedName.empty() ? structuredName : formattedName));
        contact.addresses = std::move(addresses);
        return contact;
    }
};

// N is "family;given;additional;prefixes;suffixes": the name reads "given family".
std::u16string ReadStructuredName(std::string_view value) {
    const std::vector<std::string_view> components = SplitComponents(value);
    std::u16string family(TrimBlanks(UnescapeText(components[0])));
    std::u16string given(components.size() > 1 ? TrimBlanks(UnescapeText(components[1]))
                                               : std::u16string_view());
    if (given.empty()) {
        return family;
    }
    return family.empty() ? given : given + u" " + family;
}

void ApplyProperty(CardInProgress& card, const ContentLine& line) {
    if (EqualsIgnoringAsciiCase(line.name, "FN")) {
        card.formattedName = UnescapeText(line.value);
    } else if (EqualsIgnoringAsciiCase(line.name, "N")) {
        card.structuredName = ReadStructuredName(line.value);
    } else if (EqualsIgnoringAsciiCase(line.name, "EMAIL")) {
        // The separators are escaped in a well-made card and often not in a hand-made one: both
        // count.
        for (std::u16string& address : SplitAddresses(UnescapeText(line.value))) {
            card.addresses.push_back(std::move(address));
        }
    }
}

} // namespace

std::vector<std::u16string> SplitAddresses(std::u16string_view field) {
    std::vector<std::u16string> addresses;
    size_t start = 0;
    while (start <= field.size()) {
        size_t end = field.find(u';', start);
        if (end == std::u16string_view::npos) {
            end = field.size();
        }
        const std::u16string_view address = TrimBlanks(field.substr(start, end - start));
        if (!address.empty()) {
            addresses.emplace_back(address);
        }
        start = end + 1;
    }
    return addresses;
}

std::vector<Contact> ReadVCards(std::string_view text) {
    std::vector<Contact> contacts;
    std::optional<CardInProgress> card;
    size_t position = 0;
    while (position < text.size()) {
        const std::string line = NextUnfoldedLine(text, position);
        const std::optional<ContentLine> content = SplitContentLine(line);
        if (!content) {
            continue;
        }
        if (EqualsIgnoringAsciiCase(content->name, "BEGIN") &&
            EqualsIgnoringAsciiCase(content->value, "VCARD")) {
            // A BEGIN inside an unclosed card starts over: the broken card is dropped.
            card.emplace();
        } else if (EqualsIgnoringAsciiCase(content->name, "END") &&
                   EqualsIgnoringAsciiCase(content->value, "VCARD")) {
            if (card) {
                contacts.push_back(card->Finish());
                card.reset();
            }
        } else if (card) {
            ApplyProperty(*card, *content);
        }
    }
    return contacts;
}

} // namespace quillan
