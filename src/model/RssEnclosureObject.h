#pragma once

#include "model/RssObject.h"

namespace quillan {

// An attachment of a story: its URL (the object's name), length in bytes and MIME type.
class RssEnclosureObject : public RssObject {
public:
    RssEnclosureObject(std::u16string url = {}, std::u16string_view lengthText = {},
                       std::u16string type = {});

    // RssObject:
    void Clear() override;
    std::u16string_view GetClassName() const override;

    virtual void SetLengthText(std::u16string_view text);

    const std::u16string& GetUrl() const { return GetName(); }
    uint64_t GetLength() const { return length_; }
    const std::u16string& GetType() const { return type_; }

private:
    uint64_t length_ = 0;
    std::u16string type_;
};

} // namespace quillan
