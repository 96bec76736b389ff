#include "text/HtmlToText.h"

#include "text/TextTools.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <string_view>

namespace quillan {

namespace {

// Tags removed by the start of their text, in this order; each removes through the next '>'.
// Matching is case-sensitive: only these spellings are recognised.
constexpr std::u16string_view kRemovalPrefixes[] = {
    u"<p",  u"<P",  u"<a",      u"<A",      u"<br ",  u"<BR ",  u"<img", u"<IMG", u"<h",    u"<H",
    u"</h", u"</H", u"<script", u"<SCRIPT", u"<span", u"<SPAN", u"<div", u"<DIV", u"<body", u"<BODY",
};

struct TagRow {
    std::u16string_view pattern;
    std::u16string_view replacement;
};

constexpr std::u16string_view kLineBreak = u"\r\n";

// Whole tags replaced in this order, after the prefixes.
constexpr TagRow kTagTable[] = {
    {u"</P>", kLineBreak},   {u"</p>", kLineBreak},  {u"</a>", u""},        {u"</A>", u""},
    {u"<b>", u""},           {u"</b>", u""},         {u"<u>", u""},         {u"</u>", u""},
    {u"<i>", u""},           {u"</i>", u""},         {u"<br>", kLineBreak}, {u"<br/>", kLineBreak},
    {u"<em>", u""},          {u"</em>", u""},        {u"<ul>", kLineBreak}, {u"</ul>", u""},
    {u"<li>", u""},          {u"</li>", kLineBreak}, {u"<ol>", u""},        {u"</ol>", kLineBreak},
    {u"<dt>", u""},          {u"</dt>", u""},        {u"</div>", u""},      {u"</DIV>", u""},
    {u"</body>", u""},       {u"</span>", u""},      {u"</script>", u""},   {u"<I>", u""},
    {u"</I>", u""},          {u"<B>", u""},          {u"</B>", u""},        {u"</img>", u""},
    {u"</IMG>", u""},        {u"<strong>", u""},     {u"</strong>", u""},   {u"<strike>", u""},
    {u"</strike>", u""},     {u"<center>", u""},     {u"</center>", u""},   {u"<blockquote>", u""},
    {u"</blockquote>", u""},
};

// Names of HTML elements, current and obsolete, lower-case and sorted: a leftover tag is removed
// only when it names one of these, so that text such as "a <3 b" or "x<y and y>z" stays.
constexpr std::string_view kElementNames[] = {
    "a",        "abbr",       "acronym",    "address",  "applet",   "area",     "article", "aside",
    "audio",    "b",          "base",       "basefont", "bdi",      "bdo",      "bgsound", "big",
    "blink",    "blockquote", "body",       "br",       "button",   "canvas",   "caption", "center",
    "cite",     "code",       "col",        "colgroup", "data",     "datalist", "dd",      "del",
    "details",  "dfn",        "dialog",     "dir",      "div",      "dl",       "dt",      "em",
    "embed",    "fieldset",   "figcaption", "figure",   "font",     "footer",   "form",    "frame",
    "frameset", "h1",         "h2",         "h3",       "h4",       "h5",       "h6",      "head",
    "header",   "hgroup",     "hr",         "html",     "i",        "iframe",   "image",   "img",
    "input",    "ins",        "isindex",    "kbd",      "keygen",   "label",    "legend",  "li",
    "link",     "listing",    "main",       "map",      "mark",     "marquee",  "math",    "menu",
    "menuitem", "meta",       "meter",      "multicol", "nav",      "nextid",   "nobr",    "noembed",
    "noframes", "noscript",   "object",     "ol",       "optgroup", "option",   "output",  "p",
    "param",    "picture",    "plaintext",  "pre",      "progress", "q",        "rb",      "rp",
    "rt",       "rtc",        "ruby",       "s",        "samp",     "script",   "search",  "section",
    "select",   "slot",       "small",      "source",   "spacer",   "span",     "strike",  "strong",
    "style",    "sub",        "summary",    "sup",      "svg",      "table",    "tbody",   "td",
    "template", "textarea",   "tfoot",      "th",       "thead",    "time",     "title",   "tr",
    "track",    "tt",         "u",          "ul",       "var",      "video",    "wbr",     "xmp",
};

constexpr size_t kLongestElementName = 10;

constexpr size_t kNotFound = std::u16string::npos;

// Searches as plain loops over the characters. Descriptions can be megabytes long and every pass
// searches all of it; the library's search makes a call per character, which builds without
// optimisation (the sanitizer builds the tests run in) pay for many times over.
size_t FindCharacter(const std::u16string& text, char16_t character, size_t from) {
    const char16_t* const begin = text.data();
    const char16_t* const end = begin + text.size();
    for (const char16_t* position = begin + std::min(from, text.size()); position != end; ++position) {
        if (*position == character) {
            return static_cast<size_t>(position - begin);
        }
    }
    return kNotFound;
}

size_t FindText(const std::u16string& text, std::u16string_view pattern, size_t from) {
    const size_t length = pattern.size();
    if (text.size() < length || from > text.size() - length) {
        return kNotFound;
    }
    const char16_t* const begin = text.data();
    const char16_t* const last = begin + (text.size() - length);
    const char16_t* const wanted = pattern.data();
    const char16_t first = wanted[0];
    for (const char16_t* position = begin + from; position <= last; ++position) {
        if (*position != first) {
            continue;
        }
        size_t matched = 1;
        while (matched < length && position[matched] == wanted[matched]) {
            ++matched;
        }
        if (matched == length) {
            return static_cast<size_t>(position - begin);
        }
    }
    return kNotFound;
}

// How many characters of an occurrence of the pattern that starts in the kept text and ends in the
// rest lie in the kept text (the earliest such occurrence), or 0 when there is none.
size_t FindJoinedOccurrence(const std::u16string& kept, std::u16string_view rest,
                            std::u16string_view pattern) {
    const char16_t* const keptEnd = kept.data() + kept.size();
    for (size_t inKept = std::min(pattern.size() - 1, kept.size()); inKept > 0; --inKept) {
        const char16_t* const start = keptEnd - inKept;
        if (*start != pattern[0] || rest.size() < pattern.size() - inKept) {
            continue;
        }
        size_t matched = 1;
        while (matched < pattern.size() &&
               (matched < inKept ? start[matched] : rest[matched - inKept]) == pattern[matched]) {
            ++matched;
        }
        if (matched == pattern.size()) {
            return inKept;
        }
    }
    return 0;
}

// Handles every occurrence of the pattern from left to right, including those that a change forms
// by joining the text around it, with the same result as searching the whole text again from its
// start after every change. The text before the next occurrence never holds the pattern, so only
// the join after each change needs a second look. `change` is given the kept text and the index
// after the occurrence; it appends what replaces the occurrence and answers where reading goes on.
template <typename Change>
bool ChangeEveryOccurrence(std::u16string& text, std::u16string_view pattern, Change change) {
    size_t next = FindText(text, pattern, 0);
    if (next == kNotFound) {
        return false;
    }
    std::u16string kept(text, 0, next);
    size_t read = change(kept, next + pattern.size());
    while (read < text.size()) {
        const std::u16string_view rest = std::u16string_view(text).substr(read);
        if (const size_t inKept = FindJoinedOccurrence(kept, rest, pattern)) {
            kept.resize(kept.size() - inKept);
            read = change(kept, read + pattern.size() - inKept);
            continue;
        }
        next = FindText(text, pattern, read);
        if (next == kNotFound) {
            kept.append(rest);
            break;
        }
        kept.append(text, read, next - read);
        read = change(kept, next + pattern.size());
    }
    text.swap(kept);
    return true;
}

// Deletes every tag that begins with the prefix, from the prefix through the first '>' after it (or
// to the end), as long as the prefix occurs; false when it does not occur.
bool RemoveTagsByPrefix(std::u16string& text, std::u16string_view prefix) {
    return ChangeEveryOccurrence(text, prefix, [&text](std::u16string&, size_t afterPrefix) {
        const size_t tagEnd = FindCharacter(text, u'>', afterPrefix);
        return tagEnd == kNotFound ? text.size() : tagEnd + 1;
    });
}

// Replaces the pattern as long as it occurs; false when it does not occur.
bool ReplaceTag(std::u16string& text, std::u16string_view pattern, std::u16string_view replacement) {
    return ChangeEveryOccurrence(text, pattern, [replacement](std::u16string& kept, size_t afterPattern) {
        kept.append(replacement);
        return afterPattern;
    });
}

// Which characters follow the '<'s of a text. Every pattern of the tables begins with '<', so a
// pass whose pattern's next characters never follow one has nothing to do and need not read the
// text; a description of megabytes then costs a few readings instead of one per table row.
class TagStarts {
public:
    explicit TagStarts(const std::u16string& text) { Collect(text); }

    void Collect(const std::u16string& text) {
        second_.reset();
        secondAndThird_.reset();
        const size_t size = text.size();
        for (size_t index = FindCharacter(text, u'<', 0); index != kNotFound;
             index = FindCharacter(text, u'<', index + 1)) {
            if (index + 1 < size && text[index + 1] < kAscii) {
                second_.set(text[index + 1]);
                if (index + 2 < size && text[index + 2] < kAscii) {
                    secondAndThird_.set(text[index + 1] * kAscii + text[index + 2]);
                }
            }
        }
    }

    // False only when the pattern ('<' and at least one ASCII character) cannot occur in the text.
    bool MayContain(std::u16string_view pattern) const {
        return pattern.size() == 2 ? second_.test(pattern[1])
                                   : secondAndThird_.test(pattern[1] * kAscii + pattern[2]);
    }

private:
    static constexpr size_t kAscii = 128;
    std::bitset<kAscii> second_;
    std::bitset<kAscii * kAscii> secondAndThird_;
};

bool IsAsciiLetter(char16_t character) {
    return (character >= u'a' && character <= u'z') || (character >= u'A' && character <= u'Z');
}

bool IsAsciiDigit(char16_t character) {
    return character >= u'0' && character <= u'9';
}

// Where a tag of a known element that starts at the '<' at `start` ends (the index after its
// name), or 0 when no such tag starts there.
size_t FindElementTagNameEnd(const std::u16string& text, size_t start) {
    size_t index = start + 1;
    if (index < text.size() && text[index] == u'/') {
        ++index;
    }
    const size_t nameStart = index;
    if (index >= text.size() || !IsAsciiLetter(text[index])) {
        return 0;
    }
    while (index < text.size() && index - nameStart <= kLongestElementName &&
           (IsAsciiLetter(text[index]) || IsAsciiDigit(text[index]))) {
        ++index;
    }
    if (!IsHtmlElementName(std::u16string_view(text).substr(nameStart, index - nameStart))) {
        return 0;
    }
    if (index < text.size()) {
        const char16_t next = text[index];
        const bool endsName =
            next == u'>' || next == u'/' || next == u' ' || (next >= u'\t' && next <= u'\r');
        if (!endsName) {
            return 0;
        }
    }
    return index;
}

// The longest text a tag or a comment can have before the point where a removal could complete
// it: "</" and the longest element name.
constexpr size_t kLongestMarkupStart = 2 + kLongestElementName;

// Where the tag of a known element or the complete comment that starts at the '<' at `start` ends
// (the index after its '>'), or 0 when none starts there. A tag ends at its first '>'. Once a
// search for an end has run to the end of the text, no later one can succeed: the flags remember
// that, which keeps the pass linear.
size_t FindMarkupEnd(const std::u16string& text, size_t start, bool& tagEndsRemain, bool& commentEndsRemain) {
    if (commentEndsRemain && text.compare(start, 4, u"<!--") == 0) {
        const size_t commentEnd = FindText(text, u"-->", start + 4);
        if (commentEnd != kNotFound) {
            return commentEnd + 3;
        }
        commentEndsRemain = false;
    }
    if (tagEndsRemain) {
        const size_t nameEnd = FindElementTagNameEnd(text, start);
        if (nameEnd != 0) {
            const size_t tagEnd = FindCharacter(text, u'>', nameEnd);
            if (tagEnd != kNotFound) {
                return tagEnd + 1;
            }
            tagEndsRemain = false;
        }
    }
    return 0;
}

// Removes the tags of known HTML elements (opening, closing, self-closing, any case) and complete
// comments that the tables left; a tag or comment that never ends stays. Works in place: the kept
// text is written over the front of the text while the rest is read.
void RemoveLeftoverMarkup(std::u16string& text) {
    size_t read = FindCharacter(text, u'<', 0);
    if (read == kNotFound) {
        return;
    }
    size_t write = read;
    bool tagEndsRemain = true;
    bool commentEndsRemain = true;
    while (read < text.size()) {
        if (text[read] != u'<') {
            const size_t next = std::min(FindCharacter(text, u'<', read), text.size());
            std::copy(text.begin() + static_cast<std::ptrdiff_t>(read),
                      text.begin() + static_cast<std::ptrdiff_t>(next),
                      text.begin() + static_cast<std::ptrdiff_t>(write));
            write += next - read;
            read = next;
            continue;
        }
        const size_t markupEnd = FindMarkupEnd(text, read, tagEndsRemain, commentEndsRemain);
        if (markupEnd == 0) {
            text[write++] = text[read++];
            continue;
        }
        read = markupEnd;
        // The removal joins the kept text to what follows: a '<' kept just before it may now begin
        // a tag ("<t" + "<b>" + "d>") or a comment, so that short tail is read again.
        const size_t reach = std::min(write, kLongestMarkupStart);
        for (size_t back = 1; back <= reach; ++back) {
            if (text[write - back] == u'<') {
                std::copy_backward(text.begin() + static_cast<std::ptrdiff_t>(write - back),
                                   text.begin() + static_cast<std::ptrdiff_t>(write),
                                   text.begin() + static_cast<std::ptrdiff_t>(read));
                write -= back;
                read -= back;
                break;
            }
        }
    }
    text.resize(write);
}

// Whether every '<' has its '>' before the next '<', as in any ordinary HTML fragment. The tags are
// then separate stretches of the text: no removal or replacement can join text into a new match,
// and every prefix match ends at its own tag's '>'.
bool HasSeparateTags(const std::u16string& text) {
    bool open = false;
    for (const char16_t character : text) {
        if (character == u'<') {
            if (open) {
                return false;
            }
            open = true;
        } else if (character == u'>') {
            open = false;
        }
    }
    return !open;
}

// The removal prefixes and the tag table in one reading, for a text whose tags are separate: each
// tag is removed when a prefix begins it, else replaced when a table row is exactly it. The passes
// skip the rows once the text is shorter than three characters, but no row's pattern is shorter
// than that, so the rule never changes their result. Works in place: no replacement is longer than
// the tag it replaces, so the kept text never overtakes the reading.
void ApplyTablesToSeparateTags(std::u16string& text) {
    size_t read = 0;
    size_t write = 0;
    const auto keep = [&text, &write](std::u16string_view kept) {
        std::copy(kept.begin(), kept.end(), text.begin() + static_cast<std::ptrdiff_t>(write));
        write += kept.size();
    };
    while (read < text.size()) {
        const size_t tagStart = std::min(FindCharacter(text, u'<', read), text.size());
        keep(std::u16string_view(text).substr(read, tagStart - read));
        if (tagStart == text.size()) {
            break;
        }
        const size_t tagEnd = FindCharacter(text, u'>', tagStart);
        const std::u16string_view tag = std::u16string_view(text).substr(tagStart, tagEnd + 1 - tagStart);
        read = tagEnd + 1;
        const auto removes = [tag](std::u16string_view prefix) { return tag.starts_with(prefix); };
        if (std::any_of(std::begin(kRemovalPrefixes), std::end(kRemovalPrefixes), removes)) {
            continue;
        }
        const auto row = std::find_if(std::begin(kTagTable), std::end(kTagTable),
                                      [tag](const TagRow& candidate) { return candidate.pattern == tag; });
        keep(row == std::end(kTagTable) ? tag : row->replacement);
    }
    text.resize(write);
}

// The passes of the tables, one text-wide search and replace per prefix and row.
void ApplyTablesPassByPass(std::u16string& text) {
    TagStarts tagStarts(text);
    for (const auto prefix : kRemovalPrefixes) {
        if (tagStarts.MayContain(prefix) && RemoveTagsByPrefix(text, prefix)) {
            tagStarts.Collect(text);
        }
    }
    for (const auto& row : kTagTable) {
        if (text.size() < 3) {
            break;
        }
        if (text.size() >= row.pattern.size() && tagStarts.MayContain(row.pattern) &&
            ReplaceTag(text, row.pattern, row.replacement)) {
            tagStarts.Collect(text);
        }
    }
}

} // namespace

bool IsHtmlElementName(std::u16string_view name) {
    if (name.empty() || name.size() > kLongestElementName) {
        return false;
    }
    std::array<char, kLongestElementName> lower{};
    for (size_t index = 0; index < name.size(); ++index) {
        const char16_t character = name[index];
        if (character >= 0x80) {
            return false;
        }
        lower[index] =
            static_cast<char>(character >= u'A' && character <= u'Z' ? character - u'A' + u'a' : character);
    }
    const std::string_view key(lower.data(), name.size());
    return std::binary_search(std::begin(kElementNames), std::end(kElementNames), key);
}

void HtmlToText(std::u16string& text) {
    if (FindCharacter(text, u'<', 0) == kNotFound) {
        return;
    }
    if (HasSeparateTags(text)) {
        ApplyTablesToSeparateTags(text);
    } else {
        ApplyTablesPassByPass(text);
    }
    RemoveLeftoverMarkup(text);
    TrimSpace(text);
}

} // namespace quillan
