/*
 * Prepares the search text once, either as a wildcard pattern or as a folded plain string, so that
 * Matches only has to fold the story text.
 */
#include "model/SearchPattern.h"

#include <algorithm>

namespace quillan {

SearchPattern::SearchPattern(std::u16string_view searchText) {
    if (searchText.find_first_of(u"*?[\\") != std::u16string_view::npos) {
        wildcard_.emplace(searchText, WildcardPattern::Anchoring::Anywhere);
        return;
    }
    folded_.reserve(searchText.size());
    for (const char16_t character : searchText) {
        folded_.push_back(FoldSearchCharacter(character));
    }
}

bool SearchPattern::Matches(std::u16string_view text) const {
    if (wildcard_) {
        return wildcard_->Matches(text);
    }
    // std::search with an empty needle returns begin, which equals end for empty text, hence the
    // folded_.empty() check.
    return std::search(text.begin(), text.end(), folded_.begin(), folded_.end(),
                       [](char16_t character, char16_t wanted) {
                           return FoldSearchCharacter(character) == wanted;
                       }) != text.end() ||
           folded_.empty();
}

} // namespace quillan
