#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillan {

// The settings store: DWORD and string values under key paths such as "Software\Orv\quillan\General",
// kept in one human-readable file in the registry export form. Every read goes to the file; every
// write rewrites it atomically under a lock that also holds across processes. Lines that cannot be
// read are kept as they are, and their values read as missing.
class RegistryStore {
public:
    explicit RegistryStore(std::string filePath);

    std::optional<uint32_t> ReadDword(std::string_view keyPath, std::string_view name) const;
    std::optional<std::u16string> ReadString(std::string_view keyPath, std::string_view name) const;
    bool WriteDword(std::string_view keyPath, std::string_view name, uint32_t value);
    bool WriteString(std::string_view keyPath, std::string_view name, std::u16string_view value);

    const std::string& GetFilePath() const { return filePath_; }

private:
    // The value as written after the '=' of its line.
    std::optional<std::string> ReadRaw(std::string_view keyPath, std::string_view name) const;
    bool WriteRaw(std::string_view keyPath, std::string_view name, const std::string& encodedValue);

    std::string filePath_;
};

} // namespace quillan
