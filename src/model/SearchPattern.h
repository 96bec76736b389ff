#pragma once

#include "model/WildcardPattern.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillan {

// The headline filter's search text, ready to test story texts. Empty text matches everything.
// Text with a wildcard ("*", "?", "[" or a backslash escape) is a WildcardPattern that may match
// any run of a story text; plain text must occur in it. Both ignore case, take typographic
// apostrophes and quotes as their plain forms and a no-break space as a space.
class SearchPattern {
public:
    explicit SearchPattern(std::u16string_view searchText);

    bool MatchesEverything() const { return folded_.empty() && !wildcard_; }
    bool Matches(std::u16string_view text) const;

private:
    // Plain text, folded.
    std::u16string folded_;
    std::optional<WildcardPattern> wildcard_;
};

} // namespace quillan
