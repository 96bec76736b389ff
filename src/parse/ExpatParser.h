#pragma once

#include <expat.h>
#include <utility>

#ifndef XML_UNICODE
#error "Quillan reads XML through Expat built for UTF-16 (libexpatw): define XML_UNICODE"
#endif

static_assert(sizeof(XML_Char) == sizeof(char16_t), "Expat must hand out 16-bit characters");

namespace quillan {

// Owns one Expat parser handle and frees it when it goes; move-only.
class ExpatParser {
public:
    ExpatParser() = default;
    explicit ExpatParser(XML_Parser handle) : handle_(handle) {}
    ~ExpatParser() { Free(); }

    ExpatParser(const ExpatParser&) = delete;
    ExpatParser& operator=(const ExpatParser&) = delete;
    ExpatParser(ExpatParser&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    ExpatParser& operator=(ExpatParser&& other) noexcept;

    // A parser without encoding override and without namespace processing; empty when Expat
    // could not allocate one.
    static ExpatParser Create();

    XML_Parser Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    void Free();

private:
    XML_Parser handle_ = nullptr;
};

} // namespace quillan
