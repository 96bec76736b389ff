/*
 * Compiles a glob-like pattern into a token list, with bracket expressions kept in a side table
 * that Bracket tokens index by position. Literals and bracket members are folded when the pattern
 * is built, and text characters are folded when matched. Matches walks the text and the tokens
 * together and backtracks only to the latest star.
 */
#include "model/WildcardPattern.h"

#include "platform/LetterCase.h"

#include <algorithm>

namespace quillan {

namespace {

// Bits of the named classes of a bracket expression.
constexpr uint32_t kAlnum = 1u << 0;
constexpr uint32_t kAlpha = 1u << 1;
constexpr uint32_t kBlank = 1u << 2;
constexpr uint32_t kCntrl = 1u << 3;
constexpr uint32_t kDigit = 1u << 4;
constexpr uint32_t kGraph = 1u << 5;
constexpr uint32_t kLower = 1u << 6;
constexpr uint32_t kPrint = 1u << 7;
constexpr uint32_t kPunct = 1u << 8;
constexpr uint32_t kSpace = 1u << 9;
constexpr uint32_t kUpper = 1u << 10;
constexpr uint32_t kXdigit = 1u << 11;

// Unknown names give 0, which ParseBracket takes as no class, so it reads the "[" as an ordinary
// member.
uint32_t ClassBitOf(std::u16string_view name) {
    static constexpr std::pair<std::u16string_view, uint32_t> kNames[] = {
        {u"alnum", kAlnum}, {u"alpha", kAlpha}, {u"blank", kBlank}, {u"cntrl", kCntrl},
        {u"digit", kDigit}, {u"graph", kGraph}, {u"lower", kLower}, {u"print", kPrint},
        {u"punct", kPunct}, {u"space", kSpace}, {u"upper", kUpper}, {u"xdigit", kXdigit},
    };
    for (const auto& [text, bit] : kNames) {
        if (text == name) {
            return bit;
        }
    }
    return 0;
}

bool IsWideSpace(char16_t c) {
    return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool IsWidePunctuation(char16_t c) {
    return (c >= 0xA1 && c <= 0xBF) || c == 0xD7 || c == 0xF7 || (c >= 0x2010 && c <= 0x2027) ||
           (c >= 0x2030 && c <= 0x205E) || (c >= 0x3001 && c <= 0x3003);
}

// The named classes a folded character belongs to. Since comparison ignores case, "upper" and
// "lower" take every letter. Outside ASCII, whatever is not a control, a space or punctuation counts
// as a letter; digits are the ASCII ones only, as POSIX has them.
uint32_t ClassesOf(char16_t c) {
    // For example, 'b' is alpha, alnum, upper, lower, xdigit, graph and print; '_' is graph, print
    // and punct; a space is space, blank and print.
    if (c < 0x80) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        const bool control = c < 0x20 || c == 0x7F;
        const bool space = c == ' ' || (c >= '\t' && c <= '\r');
        uint32_t bits = 0;
        bits |= letter ? kAlpha | kAlnum | kUpper | kLower : 0;
        bits |= digit ? kDigit | kAlnum | kXdigit : 0;
        bits |= ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) ? kXdigit : 0;
        bits |= control ? kCntrl : 0;
        bits |= space ? kSpace : 0;
        bits |= (c == ' ' || c == '\t') ? kBlank : 0;
        bits |= !control && c != ' ' ? kGraph : 0;
        bits |= !control ? kPrint : 0;
        bits |= !control && c != ' ' && !letter && !digit ? kPunct : 0;
        return bits;
    }
    if (c <= 0x9F) {
        return kCntrl;
    }
    // These two are checked before IsWideSpace, which also lists them, so they count as control
    // and space but not as blank or print.
    if (c == 0x2028 || c == 0x2029) {
        return kCntrl | kSpace;
    }
    if (IsWideSpace(c)) {
        return kSpace | kBlank | kPrint;
    }
    if (IsWidePunctuation(c)) {
        return kPunct | kGraph | kPrint;
    }
    return kAlpha | kAlnum | kUpper | kLower | kGraph | kPrint;
}

} // namespace

char16_t FoldSearchCharacter(char16_t c) {
    switch (c) {
    case 0xA0:
        return u' ';
    case 0x2018:
    case 0x2019:
        return u'\'';
    case 0x201C:
    case 0x201D:
        return u'"';
    default:
        return ToLowerCodeUnit(c);
    }
}

WildcardPattern::WildcardPattern(std::u16string_view pattern, Anchoring anchoring) {
    // Consecutive stars collapse into one AnyRun token, so "a**b" gives a, AnyRun, b.
    const auto addAnyRun = [this] {
        if (tokens_.empty() || tokens_.back().kind != Token::Kind::AnyRun) {
            tokens_.push_back(Token{Token::Kind::AnyRun});
        }
    };
    const auto addLiteral = [this](char16_t character) {
        tokens_.push_back(Token{Token::Kind::Literal, FoldSearchCharacter(character)});
    };
    // Anywhere anchoring wraps the tokens in AnyRun on both sides: "c?t" becomes AnyRun, c,
    // AnyCharacter, t, AnyRun.
    if (anchoring == Anchoring::Anywhere) {
        addAnyRun();
    }
    size_t position = 0;
    while (position < pattern.size()) {
        const char16_t character = pattern[position++];
        if (character == u'*') {
            addAnyRun();
        } else if (character == u'?') {
            tokens_.push_back(Token{Token::Kind::AnyCharacter});
        } else if (character == u'[') {
            Bracket bracket;
            // ParseBracket moves position only on success. On failure the "[" becomes a literal,
            // and the characters after it are read again as ordinary pattern text.
            if (ParseBracket(pattern, position, bracket)) {
                tokens_.push_back(Token{Token::Kind::Bracket, 0, uint32_t(brackets_.size())});
                brackets_.push_back(std::move(bracket));
            } else {
                addLiteral(character);
            }
        } else if (character == u'\\' && position < pattern.size()) {
            addLiteral(pattern[position++]);
        } else {
            // A trailing backslash with nothing after it also lands here, as a literal backslash.
            addLiteral(character);
        }
    }
    if (anchoring == Anchoring::Anywhere) {
        addAnyRun();
    }
}

bool WildcardPattern::ParseBracket(std::u16string_view pattern, size_t& position, Bracket& bracket) const {
    size_t at = position;
    // A leading "!" or "^" negates. The "]" test below compares against the position after it, so
    // "[]a]" and "[!]a]" both take "]" as a member.
    if (at < pattern.size() && (pattern[at] == u'!' || pattern[at] == u'^')) {
        bracket.negated = true;
        ++at;
    }
    const size_t first = at;
    while (at < pattern.size()) {
        char16_t low = pattern[at];
        if (low == u']' && at != first) {
            position = at + 1;
            return true;
        }
        // A "[:name:]" class is used only when its name is known; otherwise the "[" is read as a
        // member and parsing goes on character by character.
        if (low == u'[' && at + 1 < pattern.size() && pattern[at + 1] == u':') {
            const size_t end = pattern.find(u":]", at + 2);
            if (end != std::u16string_view::npos) {
                if (const uint32_t bit = ClassBitOf(pattern.substr(at + 2, end - at - 2)); bit != 0) {
                    bracket.classes |= bit;
                    at = end + 2;
                    continue;
                }
            }
        }
        if (low == u'\\' && at + 1 < pattern.size()) {
            low = pattern[++at];
        }
        ++at;
        // A "-" just before the closing "]" starts no range, so "[a-]" takes "a" and "-" as
        // members. Range ends are stored as written, and BracketTakes folds them when comparing.
        if (at + 1 < pattern.size() && pattern[at] == u'-' && pattern[at + 1] != u']') {
            char16_t high = pattern[at + 1];
            at += 2;
            if (high == u'\\' && at < pattern.size()) {
                high = pattern[at++];
            }
            bracket.ranges.emplace_back(low, high);
            continue;
        }
        bracket.characters.push_back(FoldSearchCharacter(low));
    }
    // Reaching the end without a closing "]" fails, and the caller discards the partly filled
    // bracket.
    return false;
}

bool WildcardPattern::BracketTakes(const Bracket& bracket, char16_t character) const {
    const char16_t folded = FoldSearchCharacter(character);
    // Members were stored folded, so the folded character is what is searched; the named classes
    // are tested against the folded character too.
    bool inside =
        bracket.characters.find(folded) != std::u16string::npos || (ClassesOf(folded) & bracket.classes) != 0;
    for (size_t index = 0; !inside && index < bracket.ranges.size(); ++index) {
        // A range takes a character as written or folded, so "[A-Z]" and "[a-z]" both take "b" and
        // "B", while "[A-z]" still takes the punctuation between the two alphabets.
        const auto [low, high] = bracket.ranges[index];
        inside = (low <= character && character <= high) ||
                 (FoldSearchCharacter(low) <= folded && folded <= FoldSearchCharacter(high));
    }
    // Negation flips the result: "[!0-9]" takes "x" because no range or member holds it.
    return inside != bracket.negated;
}

bool WildcardPattern::TokenTakes(const Token& token, char16_t character) const {
    switch (token.kind) {
    case Token::Kind::Literal:
        return FoldSearchCharacter(character) == token.character;
    case Token::Kind::Bracket:
        return BracketTakes(brackets_[token.bracket], character);
    case Token::Kind::AnyCharacter:
    case Token::Kind::AnyRun:
        return true;
    }
    return false;
}

bool WildcardPattern::Matches(std::u16string_view text) const {
    // Every step but a star takes exactly one character, so after a mismatch only the latest star
    // needs to take one more character: earlier stars could not do better.
    constexpr size_t kNone = size_t(-1);
    size_t token = 0;
    size_t at = 0;
    size_t starToken = kNone;
    size_t starText = 0;
    while (at < text.size()) {
        if (token < tokens_.size() && tokens_[token].kind == Token::Kind::AnyRun) {
            starToken = token++;
            starText = at;
            if (token == tokens_.size()) {
                return true;
            }
        } else if (token < tokens_.size() && TokenTakes(tokens_[token], text[at])) {
            ++token;
            ++at;
        } else if (starToken != kNone) {
            // Retry with the star taking one more character. For tokens *, a, b, * and text "aab",
            // "b" fails against the second "a", so the star takes that "a" and "ab" then matches.
            token = starToken + 1;
            at = ++starText;
        } else {
            return false;
        }
    }
    // Stars left over when the text runs out match empty runs. An empty text therefore matches a
    // pattern made only of stars, and an empty token list matches only empty text.
    while (token < tokens_.size() && tokens_[token].kind == Token::Kind::AnyRun) {
        ++token;
    }
    return token == tokens_.size();
}

} // namespace quillan
