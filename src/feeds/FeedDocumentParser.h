#pragma once

#include "xml/EntityFilter.h"
#include "xml/XmlTextParser.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quillan {

// The common part of the feed readers: the document passes through the undeclared-entity filter
// on its way to Expat, character data is collected only inside the elements a reader wants the
// text of, and enclosure attributes are read one way for all of them.
class FeedDocumentParser : public XmlTextParser {
public:
    // XmlEventParser:
    bool Create() override;
    void Reset() override;
    bool Parse(const char* bytes, size_t count, bool isFinal) override;

protected:
    // The attributes of an enclosure element, entity-decoded; nothing for one that is absent.
    struct EnclosureAttributes {
        std::optional<std::u16string> url;
        std::optional<std::u16string> type;
        std::optional<std::u16string> length;
    };
    static EnclosureAttributes ReadEnclosureAttributes(const char16_t** attributes);

    // A reader calls these for every start and end tag: the text of an element is collected while
    // it, or an element around it, wants its text.
    void EnterElement(bool wantsText);
    void LeaveElement();

private:
    EntityFilter entityFilter_;
    std::string filtered_;
    // For each open element whether its text is read, and how many of them are open.
    std::vector<bool> openElementsWantText_;
    size_t textWanted_ = 0;
};

} // namespace quillan
