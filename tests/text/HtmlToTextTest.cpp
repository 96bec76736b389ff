/*
 * Tests HtmlToText, which rewrites a UTF-16 string in place. It is checked against fixed
 * expectations and against ReferenceHtmlToText, a slow version built from three passes. The first
 * pass deletes tags that start with each prefix, up to the next '>'. The second replaces the tag
 * strings of kTags in table order. The third repeatedly removes the first leftover tag of a known
 * element or complete comment, and trimming follows. The random tests require both versions to
 * give equal output, so a change to the prefixes, the table or their order in the real code must
 * be copied into the reference here.
 */
#include "text/HtmlToText.h"

#include "platform/Utf.h"
#include "text/TextTools.h"

#include <gtest/gtest.h>
#include <random>
#include <string_view>

namespace quillan {

namespace {

// Takes its argument by value, so HtmlToText edits a copy and the case tables stay unchanged.
std::u16string Converted(std::u16string text) {
    HtmlToText(text);
    return text;
}

// The passes written the obvious way, searching the whole text again after every change, as the
// reference that the linear implementation must match.
constexpr std::u16string_view kPrefixes[] = {
    u"<p",  u"<P",  u"<a",      u"<A",      u"<br ",  u"<BR ",  u"<img", u"<IMG", u"<h",    u"<H",
    u"</h", u"</H", u"<script", u"<SCRIPT", u"<span", u"<SPAN", u"<div", u"<DIV", u"<body", u"<BODY",
};

// The replacement for tags that end a line or paragraph: a carriage return followed by a line
// feed.
constexpr std::u16string_view kBreak = u"\r\n";

// Applied in this order, each pattern until it no longer occurs, so a replacement can create text
// that a later pattern in the table then matches.
constexpr std::pair<std::u16string_view, std::u16string_view> kTags[] = {
    {u"</P>", kBreak},       {u"</p>", kBreak},  {u"</a>", u""},      {u"</A>", u""},
    {u"<b>", u""},           {u"</b>", u""},     {u"<u>", u""},       {u"</u>", u""},
    {u"<i>", u""},           {u"</i>", u""},     {u"<br>", kBreak},   {u"<br/>", kBreak},
    {u"<em>", u""},          {u"</em>", u""},    {u"<ul>", kBreak},   {u"</ul>", u""},
    {u"<li>", u""},          {u"</li>", kBreak}, {u"<ol>", u""},      {u"</ol>", kBreak},
    {u"<dt>", u""},          {u"</dt>", u""},    {u"</div>", u""},    {u"</DIV>", u""},
    {u"</body>", u""},       {u"</span>", u""},  {u"</script>", u""}, {u"<I>", u""},
    {u"</I>", u""},          {u"<B>", u""},      {u"</B>", u""},      {u"</img>", u""},
    {u"</IMG>", u""},        {u"<strong>", u""}, {u"</strong>", u""}, {u"<strike>", u""},
    {u"</strike>", u""},     {u"<center>", u""}, {u"</center>", u""}, {u"<blockquote>", u""},
    {u"</blockquote>", u""},
};

// Only ASCII letters and digits belong to a name, so reading stops at ':' in "o:p" and at any
// non-ASCII letter.
bool IsNameCharacter(char16_t character) {
    return (character >= u'a' && character <= u'z') || (character >= u'A' && character <= u'Z') ||
           (character >= u'0' && character <= u'9');
}

// The end of a known element's tag or a complete comment starting at `start`, or 0.
size_t ReferenceMarkupEnd(const std::u16string& text, size_t start) {
    // A comment is removed only when its closing "-->" follows. An unclosed "<!--" falls through
    // to the element check, where the empty name before '!' is refused, so 0 is returned.
    if (text.compare(start, 4, u"<!--") == 0) {
        const size_t end = text.find(u"-->", start + 4);
        if (end != std::u16string::npos) {
            return end + 3;
        }
    }
    // Skips the '<' and an optional '/' so closing tags are judged by the same name.
    size_t index = start + 1;
    if (index < text.size() && text[index] == u'/') {
        ++index;
    }
    const size_t nameStart = index;
    while (index < text.size() && IsNameCharacter(text[index])) {
        ++index;
    }
    const std::u16string_view name = std::u16string_view(text).substr(nameStart, index - nameStart);
    if (!IsHtmlElementName(name)) {
        return 0;
    }
    // The name must be followed by '>', '/', white space or the end of the text, so a name running
    // into another character such as ':' is not taken as that element.
    if (index < text.size() &&
        std::u16string_view(u"> /\t\n\v\f\r").find(text[index]) == std::u16string_view::npos) {
        return 0;
    }
    // The tag runs to the next '>' wherever it lies; without one nothing is removed, which keeps
    // "unclosed <table border=1" as written.
    const size_t end = text.find(u'>', index);
    return end == std::u16string::npos ? 0 : end + 1;
}

// Text without any '<' comes back as given, untrimmed, which is why "  no tags at all  " keeps its
// spaces while every other result is trimmed.
std::u16string ReferenceHtmlToText(std::u16string text) {
    if (text.find(u'<') == std::u16string::npos) {
        return text;
    }
    for (const auto prefix : kPrefixes) {
        // Each search starts again from the beginning after an erase, so tags joined by a deletion
        // are also caught. A prefix with no later '>' erases to the end of the text: "Story <img
        // src=..." becomes "Story ", and then "Story".
        for (size_t found = text.find(prefix); found != std::u16string::npos; found = text.find(prefix)) {
            const size_t end = text.find(u'>', found + prefix.size());
            text.erase(found, end == std::u16string::npos ? std::u16string::npos : end - found + 1);
        }
    }
    for (const auto& [pattern, replacement] : kTags) {
        // The check runs before each pattern; the shortest pattern is three characters long, so a
        // shorter text can match none of them.
        if (text.size() < 3) {
            break;
        }
        // Rescanning from the start lets "<<b>b>" lose its inner "<b>", then the "<b>" that this
        // joins, leaving "".
        for (size_t found = text.find(pattern); found != std::u16string::npos; found = text.find(pattern)) {
            text.replace(found, pattern.size(), replacement);
        }
    }
    // Repeats until a whole scan removes nothing. Each removal restarts from the first '<' because
    // it can join a new tag, for example "<t<tt>d>" becoming "<td>".
    for (bool removed = true; removed;) {
        removed = false;
        for (size_t found = text.find(u'<'); found != std::u16string::npos;
             found = text.find(u'<', found + 1)) {
            const size_t end = ReferenceMarkupEnd(text, found);
            if (end != 0) {
                text.erase(found, end - found);
                removed = true;
                break;
            }
        }
    }
    TrimSpace(text);
    return text;
}

} // namespace

// The prefixes run before the table, so in "one<br>two<br />three<BR >four" the prefixes "<br "
// and "<BR " delete the last two tags with no break, and only "<br>" becomes CR LF. "<h" also
// takes "<hr>", and "</li>" and "</ol>" each add a break.
TEST(HtmlToTextTest, FollowsTheTablesInOrder) {
    struct Case {
        std::u16string input;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"<p class=\"intro\">Hello<br/>world</p>", u"Hello\r\nworld"},
        {u"  no tags at all  ", u"  no tags at all  "},
        {u"Story <img src=\"x.jpg\" and the rest", u"Story"},
        {u"one<br>two<br />three<BR >four", u"one\r\ntwothreefour"},
        {u"<h1>Title</h1>Text", u"TitleText"},
        {u"<script>var x = 1;</script>after", u"var x = 1;after"},
        {u"<ul><li>a</li><li>b</li></ul>", u"a\r\nb"},
        {u"<ol><li>one</li></ol>end", u"one\r\n\r\nend"},
        {u"<b>bold</b> <I>it</I> <strong>s</strong> <center>c</center>", u"bold it s c"},
        {u"<pre>kept text</pre>", u"kept text"}, // "<p" takes the preformatted tag, "</pre>" is an element
        {u"<abbr title=\"x\">HTML</abbr>", u"HTML"},
        {u"<hr>line", u"line"},
        {u"<P>Upper</P>", u"Upper"},
        {u"<<b>b>", u""},
        {u"a<", u"a<"},
    };
    // The UTF-8 form of the input is printed with a failure so the failing case can be found.
    for (const auto& testCase : cases) {
        EXPECT_EQ(Converted(testCase.input), testCase.expected) << ToUtf8(testCase.input);
    }
}

// Cases for the leftover pass: tags not in the tables, in any case, are removed when their name is
// a known element. Unknown names, names followed by ':' and unclosed tags or comments stay as
// written.
TEST(HtmlToTextTest, RemovesLeftoverTagsOfKnownElementsAndComments) {
    struct Case {
        std::u16string input;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"<table><tr><TD align=\"left\">cell</td></tr></table>", u"cell"},
        {u"<font color=red>red</FONT> <Br>x", u"red x"},
        {u"a<!-- a comment with <tags> -->b", u"ab"},
        {u"<!--[if gte mso 9]><xml>junk</xml><![endif]-->text", u"text"},
        {u"<figure><figcaption>cap</figcaption></figure>", u"cap"},
        {u"<wbr/>x<hr/>", u"x"},
        {u"2 <3 and 5 > 4", u"2 <3 and 5 > 4"}, // not a tag
        {u"x <y and y> z", u"x <y and y> z"},   // not an element
        {u"<tdx>not an element</tdx>", u"<tdx>not an element</tdx>"},
        {u"unclosed <table border=1", u"unclosed <table border=1"},
        {u"unclosed <!-- comment", u"unclosed <!-- comment"},
        {u"<t<tt>d>joined", u"joined"}, // a removal that joins a tag together
        {u"<!<tt>-- joined -->x", u"x"},
        {u"<o:p></o:p>Word", u"<o:p></o:p>Word"}, // prefixed names are not HTML
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(Converted(testCase.input), testCase.expected) << ToUtf8(testCase.input);
    }
}

// A fixed seed makes every run build the same 5000 texts, so a failure can be reproduced. ASSERT
// stops at the first mismatch and prints that input.
TEST(HtmlToTextTest, MatchesTheReferencePassesOnTagDenseText) {
    // Fragments chosen so that deletions and replacements join into new tags and prefixes.
    const std::u16string_view fragments[] = {
        u"<",    u">",     u"/",    u" ",     u"t",    u"d",    u"b",    u"r",     u"x",    u"B",   u"T",
        u"<p",   u"<P",    u"<a",   u"<br ",  u"</h",  u"<h",   u"<img", u"</p>",  u"</P>", u"<b>", u"</b>",
        u"<br>", u"<br/>", u"<li>", u"</li>", u"<ul>", u"\r\n", u"<td>", u"</tr>", u"<!",   u"=\"", u"\"",
    };
    // Each text joins 0 to 40 fragments picked uniformly from the list.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<size_t> pick(0, std::size(fragments) - 1);
    std::uniform_int_distribution<int> length(0, 40);
    for (int round = 0; round < 5000; ++round) {
        std::u16string text;
        for (int count = length(random); count > 0; --count) {
            text += fragments[pick(random)];
        }
        ASSERT_EQ(Converted(text), ReferenceHtmlToText(text)) << ToUtf8(text);
    }
}

// Covers well-formed tags mixed with text that only looks like markup, such as "<3", " 5 > 4 ",
// "<o:p>" and non-ASCII letters.
TEST(HtmlToTextTest, MatchesTheReferencePassesOnOrdinaryMarkup) {
    // Whole tags as feeds write them, whose '<' and '>' pair up: the common case, read in one sweep.
    const std::u16string_view fragments[] = {
        u"<p class=\"x\">",
        u"</p>",
        u"<P>",
        u"</P>",
        u"<a href=\"u\">",
        u"</a>",
        u"<img src=\"i.jpg\" width=\"1\"/>",
        u"<b>",
        u"</b>",
        u"<br>",
        u"<br/>",
        u"<br />",
        u"<li>",
        u"</li>",
        u"<ul>",
        u"</ol>",
        u"<h2>",
        u"</h2>",
        u"<td>",
        u"<pre>",
        u"<!-- c -->",
        u"<blockquote>",
        u"<strong>",
        u"<span id=\"s\">",
        u"<script>",
        u"</script>",
        u"<o:p>",
        u"<3",
        u" 5 > 4 ",
        u"word",
        u" ",
        u"\r\n",
        u"\u00E9t\u00E9",
    };
    // Fixed seed again, with 0 to 30 fragments per text.
    std::mt19937 random(20241212);
    std::uniform_int_distribution<size_t> pick(0, std::size(fragments) - 1);
    std::uniform_int_distribution<int> length(0, 30);
    for (int round = 0; round < 5000; ++round) {
        std::u16string text;
        for (int count = length(random); count > 0; --count) {
            text += fragments[pick(random)];
        }
        ASSERT_EQ(Converted(text), ReferenceHtmlToText(text)) << ToUtf8(text);
    }
}

// 300 copies of a line holding attributes, a joined "<<b>b>" and a comment, compared as one long
// text.
TEST(HtmlToTextTest, LongTagDenseTextMatchesTheReference) {
    std::u16string text;
    for (int index = 0; index < 300; ++index) {
        text += u"<p class=\"c\"><b>word</b> <td>cell</td><br>more<<b>b> <!-- c --></p>";
    }
    EXPECT_EQ(Converted(text), ReferenceHtmlToText(text));
}

// Element names are matched in any letter case. Empty, unknown, numbered past h6, prefixed and
// non-ASCII names are refused.
TEST(HtmlToTextTest, KnowsHtmlElementNamesInAnyCase) {
    for (const std::u16string_view name : {u"td", u"TD", u"Font", u"blockquote", u"h6", u"wbr", u"a"}) {
        EXPECT_TRUE(IsHtmlElementName(name)) << ToUtf8(name);
    }
    for (const std::u16string_view name : {u"", u"tdx", u"h7", u"o:p", u"blockquotes", u"xml", u"t\u00E9"}) {
        EXPECT_FALSE(IsHtmlElementName(name)) << ToUtf8(name);
    }
}

} // namespace quillan
