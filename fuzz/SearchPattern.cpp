// Fuzzes the headline search: WildcardPattern, whole and anywhere, and SearchPattern. The input is a
// pattern and a text separated by the first line break. On short inputs the single-backtrack matcher
// must agree with a plain recursive one over the same compiled steps, and plain search text must
// agree with a substring search of the folded texts. The last byte says how the input is read as
// text (UTF-8, or raw UTF-16 units when its high bit is set).
#include "model/SearchPattern.h"

#include "model/WildcardPattern.h"
#include "support/FuzzInput.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using quillan::WildcardPattern;

// Inputs up to these lengths are checked against the reference, whose table grows with their product.
constexpr size_t kMaxReferenceTokens = 64;
constexpr size_t kMaxReferenceText = 256;

// Whether the steps from `token` on match the text from `at` on, trying every length for each star;
// `known` remembers answers (0 unknown, 1 no, 2 yes) so that the recursion stays polynomial.
bool ReferenceMatches(const WildcardPattern& pattern, std::u16string_view text, size_t token, size_t at,
                      std::vector<uint8_t>& known) {
    const std::vector<WildcardPattern::Token>& tokens = pattern.GetTokens();
    uint8_t& answer = known[token * (text.size() + 1) + at];
    if (answer != 0) {
        return answer == 2;
    }
    bool matches = false;
    if (token == tokens.size()) {
        matches = at == text.size();
    } else if (tokens[token].kind == WildcardPattern::Token::Kind::AnyRun) {
        matches = ReferenceMatches(pattern, text, token + 1, at, known) ||
                  (at < text.size() && ReferenceMatches(pattern, text, token, at + 1, known));
    } else {
        matches = at < text.size() && pattern.TokenTakes(tokens[token], text[at]) &&
                  ReferenceMatches(pattern, text, token + 1, at + 1, known);
    }
    answer = matches ? 2 : 1;
    return matches;
}

void CheckAgainstReference(const WildcardPattern& pattern, std::u16string_view text) {
    if (pattern.GetTokens().size() > kMaxReferenceTokens || text.size() > kMaxReferenceText) {
        pattern.Matches(text);
        return;
    }
    std::vector<uint8_t> known((pattern.GetTokens().size() + 1) * (text.size() + 1), 0);
    if (pattern.Matches(text) != ReferenceMatches(pattern, text, 0, 0, known)) {
        std::abort();
    }
}

std::u16string Folded(std::u16string_view text) {
    std::u16string folded;
    for (const char16_t character : text) {
        folded.push_back(quillan::FoldSearchCharacter(character));
    }
    return folded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const uint8_t selector = quillan::fuzz::SelectorOf(data, size);
    const std::u16string input = quillan::fuzz::ToFuzzText(bytes, (selector & 0x80) != 0);
    const size_t split = input.find(u'\n');
    const std::u16string_view patternText = std::u16string_view(input).substr(0, split);
    const std::u16string_view text =
        split == std::u16string::npos ? std::u16string_view() : std::u16string_view(input).substr(split + 1);

    CheckAgainstReference(WildcardPattern(patternText), text);
    CheckAgainstReference(WildcardPattern(patternText, WildcardPattern::Anchoring::Anywhere), text);

    const quillan::SearchPattern search(patternText);
    const bool found = search.Matches(text);
    if (patternText.find_first_of(u"*?[\\") == std::u16string_view::npos &&
        found != (Folded(text).find(Folded(patternText)) != std::u16string::npos)) {
        std::abort();
    }
    return 0;
}
