/*
 * Decodes character references, trims white space and reads attributes from HTML text.
 * DecodeEntities scans once for '&' ... ';' candidates and hands each one to
 * AppendDecodedReference. That function tries the reader's own table, then numeric references
 * through DecodeNumericReference with its windows-1252 and XML checks, then the HTML 5 name
 * lookup. The decoded pieces are built in a second string, which replaces the text only when
 * something was decoded. TrimSpace and FindHtmlAttribute stand apart and work on plain positions
 * in the text.
 */
#include "text/TextTools.h"

#include "platform/LetterCase.h"
#include "platform/Utf.h"
#include "text/Html5Entities.h"

#include <array>

namespace quillan {

namespace {

struct EntityRow {
    std::u16string_view entity;
    char16_t replacement;
};

// The reader's own entity table, searched in order, first match winning. Its first five rows are
// also what EscapeXml writes.
constexpr EntityRow kEntityTable[] = {
    {u"&lt;", u'<'},         {u"&gt;", u'>'},          {u"&amp;", u'&'},         {u"&quot;", u'"'},
    {u"&apos;", u'\''},      {u"&deg;", u'\u00B0'},    {u"&rsquo;", u'\''},      {u"&lsquo;", u'\''},
    {u"&nbsp;", u' '},       {u"&mdash;", u'\u2015'},  {u"&#8217;", u'\''},      {u"&#8226;", u'\u25CF'},
    {u"&#8212;", u'\u2015'}, {u"&copy;", u'\u00A9'},   {u"&infin;", u'\u221E'},  {u"&#8734;", u'\u221E'},
    {u"&radic;", u'\u221A'}, {u"&#8730;", u'\u221A'},  {u"&#160;", u' '},        {u"&#8220;", u'\u201C'},
    {u"&#8221;", u'\u201D'}, {u"&eacute;", u'\u00E9'}, {u"&agrave;", u'\u00E0'}, {u"&euro;", u'\u20AC'},
    {u"&#8364;", u'\u20AC'}, {u"&#8482;", u'\u2122'},  {u"&#8240;", u'\u2030'},  {u"&#8230;", u'\u2026'},
    {u"&#8225;", u'\u2021'}, {u"&#8224;", u'\u2020'},  {u"&#8222;", u'\u201E'},  {u"&#8218;", u'\u201A'},
    {u"&#8216;", u'\u2018'}, {u"&#8211;", u'\u2013'},  {u"&#039;", u'\''},       {u"&reg;", u'\u00AE'},
};

// This must be at least the length of the longest table entry ("&eacute;", "&agrave;"). Otherwise
// longer rows would be skipped before the table is searched.
constexpr size_t kLongestTableEntity = 8;

// HTML 5 reads numeric references to the C1 range as the windows-1252 characters that authors
// meant by them; 0 keeps the control character.
constexpr std::array<char16_t, 32> kWindows1252C1 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

int DigitValue(char16_t character, int base) {
    // 36 is above every digit value of any base up to 36, so a unit that is neither a letter nor a
    // digit always gets -1.
    int value = 36;
    if (character >= u'0' && character <= u'9') {
        value = character - u'0';
    } else if (character >= u'a' && character <= u'z') {
        value = character - u'a' + 10;
    } else if (character >= u'A' && character <= u'Z') {
        value = character - u'A' + 10;
    }
    return value < base ? value : -1;
}

// Characters an XML 1.0 document cannot hold, not even as a reference: decoding them would make
// the texts the program writes back (the channel store file) unreadable.
bool IsAllowedInXml(char32_t codePoint) {
    if (codePoint < 0x20) {
        return codePoint == 0x9 || codePoint == 0xA || codePoint == 0xD;
    }
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
        return false;
    }
    return codePoint != 0xFFFE && codePoint != 0xFFFF && codePoint <= 0x10FFFF;
}

// The character of "&#...;" (digits between "&#" and ";"), or nothing when it is malformed.
std::optional<char32_t> DecodeNumericReference(std::u16string_view reference) {
    // The caller guarantees "&#" at the front, ';' at the end and at least 4 units. Stripping
    // those three leaves at least one unit: "&#x41;" gives "x41", which is read in base 16 as
    // 0x41.
    std::u16string_view digits = reference.substr(2, reference.size() - 3);
    int base = 10;
    if (!digits.empty() && (digits.front() == u'x' || digits.front() == u'X')) {
        base = 16;
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    char32_t codePoint = 0;
    for (const char16_t character : digits) {
        const int digit = DigitValue(character, base);
        if (digit < 0) {
            return std::nullopt;
        }
        codePoint = codePoint * static_cast<char32_t>(base) + static_cast<char32_t>(digit);
        // Checking after each digit keeps the value at or below 0x10FFFF before the next
        // multiplication, so even base 16 cannot overflow 32 bits.
        if (codePoint > 0x10FFFF) {
            return std::nullopt;
        }
    }
    // Only code points 0x80 to 0x9F whose entry is non-zero are remapped, with the entry indexed
    // by the code point minus 0x80. The others go on to the XML check unchanged.
    if (codePoint >= 0x80 && codePoint <= 0x9F && kWindows1252C1[codePoint - 0x80] != 0) {
        codePoint = kWindows1252C1[codePoint - 0x80];
    }
    if (codePoint == 0 || !IsAllowedInXml(codePoint)) {
        return std::nullopt;
    }
    return codePoint;
}

// Appends what the reference (from '&' through ';') stands for; false when it stays as written.
bool AppendDecodedReference(std::u16string_view reference, std::u16string& output) {
    // Longer references cannot be table rows, so the table search is skipped for them. Because the
    // table comes first, its numeric rows such as "&#8217;" take precedence over numeric decoding.
    if (reference.size() <= kLongestTableEntity) {
        for (const auto& row : kEntityTable) {
            if (EqualsIgnoringAsciiCase(reference, row.entity)) {
                output += row.replacement;
                return true;
            }
        }
    }
    // A malformed numeric reference stays as written and is not looked up as a name. "&#;" is too
    // short for this branch and falls through to the name lookup.
    if (reference.size() >= 4 && reference[1] == u'#') {
        const auto codePoint = DecodeNumericReference(reference);
        if (!codePoint) {
            return false;
        }
        AppendCodePoint(output, *codePoint);
        return true;
    }
    // The HTML 5 lookup receives the name after '&', with the ';' included.
    const auto codePoints = FindHtml5Entity(reference.substr(1));
    for (const char32_t codePoint : codePoints) {
        AppendCodePoint(output, codePoint);
    }
    return !codePoints.empty();
}

bool IsSpace(char16_t character) {
    return character == u' ' || (character >= u'\t' && character <= u'\r');
}

} // namespace

void DecodeEntities(std::u16string& text) {
    if (text.size() < 4) {
        return;
    }
    const size_t first = text.find(u'&');
    if (first == std::u16string::npos) {
        return;
    }
    std::u16string decoded;
    std::u16string replacement;
    size_t copiedUpTo = 0;
    size_t candidate = first;
    bool haveCandidate = true;
    // Only the latest '&' is a candidate, and a ';' uses it up whether or not it decoded. So "&x
    // &amp;" decodes "&amp;", and in "&zz;b;" the second ';' is ignored.
    for (size_t index = first + 1; index < text.size(); ++index) {
        const char16_t character = text[index];
        if (character == u'&') {
            candidate = index;
            haveCandidate = true;
        } else if (character == u';' && haveCandidate) {
            const std::u16string_view reference(text.data() + candidate, index - candidate + 1);
            replacement.clear();
            if (AppendDecodedReference(reference, replacement)) {
                decoded.append(text, copiedUpTo, candidate - copiedUpTo);
                decoded += replacement;
                copiedUpTo = index + 1;
            }
            haveCandidate = false;
        }
    }
    // `copiedUpTo` moves past each replacement, so 0 means nothing decoded and the text is left as
    // it was.
    if (copiedUpTo == 0) {
        return;
    }
    decoded.append(text, copiedUpTo, std::u16string::npos);
    text.swap(decoded);
}

void TrimSpace(std::u16string& text) {
    size_t end = text.size();
    while (end > 0 && IsSpace(text[end - 1])) {
        --end;
    }
    size_t start = 0;
    while (start < end && IsSpace(text[start])) {
        ++start;
    }
    // The end is cut first so that `start` still counts from the front. A text made only of white
    // space ends up empty.
    text.erase(end);
    text.erase(0, start);
}

std::optional<std::u16string> FindHtmlAttribute(std::u16string_view tag, std::u16string_view attribute,
                                                std::u16string_view html) {
    // Only these two case forms are tried: a mixed-case "<Img" is not found, and only the first
    // occurrence of the tag is used.
    size_t tagStart = html.find(ToLowerAscii(tag));
    if (tagStart == std::u16string_view::npos) {
        tagStart = html.find(ToUpperAscii(tag));
        if (tagStart == std::u16string_view::npos) {
            return std::nullopt;
        }
    }
    const std::u16string_view rest = html.substr(tagStart);
    size_t attributeStart = rest.find(ToLowerAscii(attribute));
    if (attributeStart == std::u16string_view::npos) {
        attributeStart = rest.find(ToUpperAscii(attribute));
        if (attributeStart == std::u16string_view::npos) {
            return std::nullopt;
        }
    }
    // Both quotes must come before the first '>' after the tag start; with no '>' at all, the
    // whole rest counts. Example: tag "<img" and attribute "src" in `<p><IMG SRC="a.png">` fail in
    // lower case, then "<IMG" and "SRC" are found, and the result is "a.png".
    const size_t limit = std::min(rest.find(u'>'), rest.size());
    const size_t openingQuote = rest.find(u'"', attributeStart + 1);
    if (openingQuote >= limit) {
        return std::nullopt;
    }
    const size_t closingQuote = rest.find(u'"', openingQuote + 1);
    if (closingQuote >= limit) {
        return std::nullopt;
    }
    return std::u16string(rest.substr(openingQuote + 1, closingQuote - openingQuote - 1));
}

} // namespace quillan
