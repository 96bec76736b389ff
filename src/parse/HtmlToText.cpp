#include "parse/HtmlToText.h"

#include "parse/TextTools.h"

#include <algorithm>
#include <array>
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

bool EndsWith(const std::u16string& text, std::u16string_view suffix) {
    return text.size() >= suffix.size() &&
           std::u16string_view(text).substr(text.size() - suffix.size()) == suffix;
}

// Deletes every tag that begins with the prefix, from the prefix through the first '>' after it (or
// to the end), as often as the prefix occurs, including where a deletion joins the text around it
// into a new occurrence. The text before the next occurrence never contains the prefix, so one
// left-to-right pass that checks the end of what it has kept gives the same result as searching
// the whole text again after every deletion.
void RemoveTagsByPrefix(std::u16string& text, std::u16string_view prefix) {
    size_t index = text.find(prefix);
    if (index == std::u16string::npos) {
        return;
    }
    std::u16string kept(text, 0, index);
    while (index < text.size()) {
        kept += text[index++];
        if (kept.back() == prefix.back() && EndsWith(kept, prefix)) {
            kept.resize(kept.size() - prefix.size());
            const size_t tagEnd = text.find(u'>', index);
            index = tagEnd == std::u16string::npos ? text.size() : tagEnd + 1;
        }
    }
    text.swap(kept);
}

// Replaces every occurrence of the pattern, including one that a replacement forms with the text
// around it, in one pass like RemoveTagsByPrefix.
void ReplaceTag(std::u16string& text, std::u16string_view pattern, std::u16string_view replacement) {
    size_t index = text.find(pattern);
    if (index == std::u16string::npos) {
        return;
    }
    std::u16string kept(text, 0, index);
    while (index < text.size()) {
        kept += text[index++];
        if (kept.back() == pattern.back() && EndsWith(kept, pattern)) {
            kept.resize(kept.size() - pattern.size());
            kept += replacement;
        }
    }
    text.swap(kept);
}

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
        const size_t commentEnd = text.find(u"-->", start + 4);
        if (commentEnd != std::u16string::npos) {
            return commentEnd + 3;
        }
        commentEndsRemain = false;
    }
    if (tagEndsRemain) {
        const size_t nameEnd = FindElementTagNameEnd(text, start);
        if (nameEnd != 0) {
            const size_t tagEnd = text.find(u'>', nameEnd);
            if (tagEnd != std::u16string::npos) {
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
    size_t read = text.find(u'<');
    if (read == std::u16string::npos) {
        return;
    }
    size_t write = read;
    bool tagEndsRemain = true;
    bool commentEndsRemain = true;
    while (read < text.size()) {
        const size_t markupEnd =
            text[read] == u'<' ? FindMarkupEnd(text, read, tagEndsRemain, commentEndsRemain) : 0;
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
    if (text.find(u'<') == std::u16string::npos) {
        return;
    }
    for (const auto prefix : kRemovalPrefixes) {
        RemoveTagsByPrefix(text, prefix);
    }
    for (const auto& row : kTagTable) {
        if (text.size() < 3) {
            break;
        }
        if (text.size() >= row.pattern.size()) {
            ReplaceTag(text, row.pattern, row.replacement);
        }
    }
    RemoveLeftoverMarkup(text);
    TrimSpace(text);
}

} // namespace quillan
