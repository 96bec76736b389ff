// HtmlToText on tag-dense descriptions of growing size: the time per byte must stay flat.
#include "text/HtmlToText.h"

#include <benchmark/benchmark.h>
#include <string>

namespace quillan {

namespace {

// A description of about the given size in bytes (UTF-16), whole units of the markup feeds carry:
// paragraphs, links, images, inline tags, lists, tables, comments, line breaks and entities. With
// `strayBracket` it opens with a '<' that no '>' closes before the next tag, which sends the text
// down the pass-by-pass road that odd markup takes.
std::u16string MakeDescription(size_t bytes, bool strayBracket) {
    static constexpr std::u16string_view kUnit =
        u"<p class=\"lead\">Text with <a href=\"http://example.com/story?id=1&amp;x=2\">a link</a>, "
        u"<b>bold</b> and <I>italic</I> words<br/><img src=\"http://example.com/i.jpg\" alt=\"\"/></p>\r\n"
        u"<div><span style=\"color:red\">span</span><ul><li>one</li><li>two</li></ul></div>"
        u"<table><tr><td>cell</td></tr></table><!-- note --><h2>Heading</h2><strong>x</strong><br>";
    std::u16string text = strayBracket ? u"1 <3 " : u"";
    text.reserve(bytes / 2 + kUnit.size());
    while ((text.size() + kUnit.size()) * 2 <= bytes) {
        text += kUnit;
    }
    return text;
}

void HtmlToTextOfTagDenseText(benchmark::State& state) {
    const std::u16string description =
        MakeDescription(static_cast<size_t>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        std::u16string text = description;
        state.ResumeTiming();
        HtmlToText(text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * description.size() * 2));
}
// Second argument: 0 ordinary markup, 1 markup with a stray '<'.
BENCHMARK(HtmlToTextOfTagDenseText)->ArgsProduct({{10 * 1024, 100 * 1024, 1024 * 1024}, {0, 1}});

} // namespace

} // namespace quillan
