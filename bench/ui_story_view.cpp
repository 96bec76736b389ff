// The Story view with a long story (1 MB of text by default, and 256 KB to 4 MB to show the growth):
// splitting it into speed-reading words, wrapping it into page lines in the body font, laying out
// the whole page, and building the speed-reading words with their strip. The text is made from a
// fixed seed, so every run reads the same words.

#include "UiBenchmarkSupport.h"
#include "model/RssNewsObject.h"
#include "text/LineBreaks.h"
#include "text/ReadingWords.h"
#include "ui/Canvas.h"
#include "ui/SentenceBar.h"
#include "ui/StoryViewFonts.h"
#include "ui/StoryViewPage.h"
#include "ui/StoryViewReader.h"
#include "ui/SystemFonts.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kPageWidth = 226; // a 240-pixel view less its scroll bar
constexpr int64_t kMegabyte = 1 << 20;

// Words of 1 to 12 letters, some capitalised, sentences of 5 to 25 words, a paragraph break now and
// then; `units` UTF-16 code units in all.
std::u16string MakeStoryText(int64_t units) {
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> wordLength(1, 12);
    std::uniform_int_distribution<int> sentenceLength(5, 25);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> paragraph(0, 6);
    std::u16string text;
    text.reserve(size_t(units) + 64);
    while (int64_t(text.size()) < units) {
        const int words = sentenceLength(random);
        for (int word = 0; word < words; ++word) {
            const int length = wordLength(random);
            for (int index = 0; index < length; ++index) {
                text += char16_t((word == 0 && index == 0 ? u'A' : u'a') + letter(random));
            }
            text += word + 1 == words ? u"." : u" ";
        }
        text += paragraph(random) == 0 ? u"\r\n\r\n" : u" ";
    }
    text.resize(size_t(units));
    return text;
}

struct Fixture {
    Fixture() {
        quillan::bench::EnsureApplication("bench_ui_story_view");
        quillan::Canvas canvas(&surface);
        fonts.Create(canvas, 1);
    }
    QImage surface{1, 1, QImage::Format_RGB32};
    quillan::StoryViewFonts fonts;
};

void SplitWords(benchmark::State& state) {
    const std::u16string text = MakeStoryText(state.range(0));
    for (auto _ : state) {
        std::vector<quillan::ReadingWord> words;
        quillan::SplitReadingWords(text, 0, words);
        quillan::ComputeWordTimes(words, 1);
        benchmark::DoNotOptimize(words.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SplitWords)
    ->RangeMultiplier(2)
    ->Range(kMegabyte / 4, 4 * kMegabyte)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void WrapLines(benchmark::State& state) {
    Fixture fixture;
    const std::u16string text = MakeStoryText(state.range(0));
    quillan::CharacterWidths& widths = fixture.fonts.GetWidths(quillan::StoryViewFonts::Kind::Body);
    for (auto _ : state) {
        std::vector<quillan::TextLine> lines;
        quillan::BreakLines(
            text, kPageWidth * quillan::CharacterWidths::kUnitsPerPixel,
            [&widths](char32_t character) { return widths.GetAdvance(character); }, lines);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(WrapLines)
    ->RangeMultiplier(2)
    ->Range(kMegabyte / 4, 4 * kMegabyte)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The page mode's whole layout of the story: title, date and the wrapped text.
void PageLayout(benchmark::State& state) {
    Fixture fixture;
    const quillan::RssNewsObject story(u"A story of a megabyte", u"https://example.com/",
                                       MakeStoryText(state.range(0)));
    quillan::StoryViewPage page;
    for (auto _ : state) {
        page.Layout(story, fixture.fonts, kPageWidth, nullptr);
        benchmark::DoNotOptimize(page.GetHeight());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(PageLayout)
    ->RangeMultiplier(2)
    ->Range(kMegabyte / 4, 4 * kMegabyte)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Speed reading's layout: words, sentence colours, placing on the strip (which stops at 65535
// pixels), drawing the strip and timing the words.
void ReaderBuild(benchmark::State& state) {
    Fixture fixture;
    const std::u16string text = MakeStoryText(state.range(0));
    quillan::SentenceBar bar;
    quillan::StoryViewReader reader;
    for (auto _ : state) {
        reader.Build(u"A story of a megabyte", text, fixture.fonts, 1, bar);
        benchmark::DoNotOptimize(reader.GetWordCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReaderBuild)
    ->RangeMultiplier(2)
    ->Range(kMegabyte / 4, 4 * kMegabyte)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
