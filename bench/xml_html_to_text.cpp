// HtmlToText on tag-dense descriptions of growing size: the time per byte must stay flat.
#include "parse/HtmlToText.h"

#include <benchmark/benchmark.h>
#include <string>

namespace quillan {

namespace {

// A description of the given size in bytes (UTF-16) made of the markup feeds carry: paragraphs,
// links, images, inline tags, lists, tables, comments, line breaks and entities.
std::u16string MakeDescription(size_t bytes) {
    static constexpr std::u16string_view kUnit =
        u"<p class=\"lead\">Text with <a href=\"http://example.com/story?id=1&amp;x=2\">a link</a>, "
        u"<b>bold</b> and <I>italic</I> words<br/><img src=\"http://example.com/i.jpg\" alt=\"\"/></p>\r\n"
        u"<div><span style=\"color:red\">span</span><ul><li>one</li><li>two</li></ul></div>"
        u"<table><tr><td>cell</td></tr></table><!-- note --><h2>Heading</h2><strong>x</strong><br>";
    std::u16string text;
    text.reserve(bytes / 2 + kUnit.size());
    while (text.size() * 2 < bytes) {
        text += kUnit;
    }
    text.resize(bytes / 2);
    return text;
}

void HtmlToTextOfTagDenseText(benchmark::State& state) {
    const std::u16string description = MakeDescription(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        std::u16string text = description;
        state.ResumeTiming();
        HtmlToText(text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(HtmlToTextOfTagDenseText)->Arg(10 * 1024)->Arg(100 * 1024)->Arg(1024 * 1024);

} // namespace

} // namespace quillan
