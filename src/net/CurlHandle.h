#pragma once

#include <curl/curl.h>
#include <string>
#include <utility>

namespace quillan {

// Owns one libcurl handle and frees it with the matching cleanup call when it goes; move-only.
template <typename Handle, auto Cleanup> class CurlHandle {
public:
    CurlHandle() = default;
    explicit CurlHandle(Handle* handle) : handle_(handle) {}
    ~CurlHandle() { Reset(); }
    CurlHandle(CurlHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    CurlHandle& operator=(CurlHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;

    Handle* Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void Reset() {
        if (handle_) {
            Cleanup(handle_);
            handle_ = nullptr;
        }
    }

private:
    Handle* handle_ = nullptr;
};

using CurlEasy = CurlHandle<CURL, curl_easy_cleanup>;
using CurlMulti = CurlHandle<CURLM, curl_multi_cleanup>;
using CurlUrl = CurlHandle<CURLU, curl_url_cleanup>;
using CurlHeaderList = CurlHandle<curl_slist, curl_slist_free_all>;
// A string that libcurl allocated for us (URL parts).
using CurlString = CurlHandle<char, curl_free>;

// Adds one "Name: value" line to the list; false when libcurl could not allocate it (the list is
// then as it was).
inline bool AppendHeaderLine(CurlHeaderList& list, const std::string& line) {
    curl_slist* head = curl_slist_append(list.Get(), line.c_str());
    if (!head) {
        return false;
    }
    if (!list) {
        list = CurlHeaderList(head);
    }
    return true;
}

} // namespace quillan
