/*
 * Wraps an Expat parser handle so that it is freed exactly once, whether by Free, by the
 * destructor or by moving another handle in.
 */
#include "xml/ExpatParser.h"

#include <expat.h>

#ifndef XML_UNICODE
#error "Quillan reads XML through Expat built for UTF-16 (libexpatw): define XML_UNICODE"
#endif

static_assert(sizeof(XML_Char) == sizeof(char16_t), "Expat must hand out 16-bit characters");

namespace quillan {

ExpatParser& ExpatParser::operator=(ExpatParser&& other) noexcept {
    if (this != &other) {
        // The current handle is freed before the other one is taken, so it does not leak.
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
