/*
 * Wraps one Expat handle; a move nulls the source, so only one object ever frees a given handle.
 */
#include "parse/ExpatParser.h"

namespace quillan {

ExpatParser& ExpatParser::operator=(ExpatParser&& other) noexcept {
    if (this != &other) {
        // The current handle is freed first so it does not leak.
        Free();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

ExpatParser ExpatParser::Create() {
    return ExpatParser(XML_ParserCreate(nullptr));
}

void ExpatParser::Free() {
    if (handle_ != nullptr) {
        XML_ParserFree(std::exchange(handle_, nullptr));
    }
}

} // namespace quillan
