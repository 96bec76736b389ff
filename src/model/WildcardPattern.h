#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillan {

// The form in which the search compares characters: lower case for the Latin, Greek and Cyrillic
// letters that have a case, typographic apostrophes and quotes as their plain forms, and a no-break
// space as a space.
char16_t FoldSearchCharacter(char16_t character);

// A wildcard pattern in the manner of POSIX fnmatch over UTF-16, compared without regard to case:
// "*" any run, "?" any one character, bracket expressions ("[abc]", "[a-z]", "[!x]" or "[^x]", and
// "[[:alpha:]]" with the other POSIX class names), and backslash escapes. A "[" that no "]" closes is
// an ordinary character, as is a backslash at the end. Matching keeps a single backtrack point (the
// latest star), so its time is bounded by the product of the pattern's and the text's lengths.
class WildcardPattern {
public:
    // Whether the pattern must cover the whole text or may match any run of it.
    enum class Anchoring { Whole, Anywhere };

    // One step of the compiled pattern.
    struct Token {
        enum class Kind { Literal, AnyCharacter, AnyRun, Bracket };
        Kind kind = Kind::Literal;
        // Literal: the folded character. Bracket: index into the bracket table.
        char16_t character = 0;
        uint32_t bracket = 0;
    };

    explicit WildcardPattern(std::u16string_view pattern, Anchoring anchoring = Anchoring::Whole);

    bool Matches(std::u16string_view text) const;

    // The compiled steps and whether one of them takes the given text character (as it stands, not
    // folded); AnyRun takes every character.
    const std::vector<Token>& GetTokens() const { return tokens_; }
    bool TokenTakes(const Token& token, char16_t character) const;

private:
    // A bracket expression: its single characters and ranges (as written and folded), its named
    // classes as a bit set, and whether it is negated.
    struct Bracket {
        std::u16string characters;
        std::vector<std::pair<char16_t, char16_t>> ranges;
        uint32_t classes = 0;
        bool negated = false;
    };

    // Reads the bracket expression that starts after the "[" at `position`; false when no "]" closes
    // it. On success `position` is past the "]".
    bool ParseBracket(std::u16string_view pattern, size_t& position, Bracket& bracket) const;
    bool BracketTakes(const Bracket& bracket, char16_t character) const;

    std::vector<Token> tokens_;
    std::vector<Bracket> brackets_;
};

} // namespace quillan
