#pragma once

#include <utility>

// Expat's parser record; only the XML layer's sources include expat.h.
struct XML_ParserStruct;

namespace quillan {

// Owns one Expat parser handle and frees it when it goes; move-only.
class ExpatParser {
public:
    ExpatParser() = default;
    explicit ExpatParser(XML_ParserStruct* handle) : handle_(handle) {}
    ~ExpatParser() { Free(); }

    ExpatParser(const ExpatParser&) = delete;
    ExpatParser& operator=(const ExpatParser&) = delete;
    ExpatParser(ExpatParser&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    ExpatParser& operator=(ExpatParser&& other) noexcept;

    // A parser without encoding override and without namespace processing; empty when Expat
    // could not allocate one.
    static ExpatParser Create();

    XML_ParserStruct* Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    void Free();

private:
    XML_ParserStruct* handle_ = nullptr;
};

} // namespace quillan
