#pragma once

#include <cstdint>
#include <string>

namespace quillan {

// A view that filters and sorts its rows by the frame's search text and sort order.
class SearchableView {
public:
    virtual ~SearchableView() = default;

    // Takes the query; a query that differs from the one held makes the view rebuild its rows.
    virtual void SetQuery(const std::u16string& text, bool descending, uint32_t reserved) = 0;
    // True when the view already holds exactly this query.
    virtual bool HasQuery(const std::u16string& text, bool descending) const = 0;
};

} // namespace quillan
