#pragma once

#include "platform/Utf.h"
#include "support/LoopbackServer.h"

#include <string>

namespace quillan::test {

// The maker's web site on loopback: the version file at its fixed path, and the package it names,
// served whole or cut off after its first bytes.
class FakeUpdateService {
public:
    static constexpr const char* kPackagePath = "/downloads/QuillanUpdate.CAB";

    // The package's bytes: large enough to arrive in several pieces.
    static std::string PackageBytes() {
        std::string bytes(300'000, '\0');
        for (size_t index = 0; index < bytes.size(); ++index) {
            bytes[index] = static_cast<char>('A' + index * 13 % 26);
        }
        return bytes;
    }

    // A version file offering the version, with the package's location.
    std::string VersionFile(const std::string& version) const {
        return "<?xml version=\"1.0\"?>\n<versionInfo>\n  <application name=\"Quillan\" version=\"" +
               version + "\" location=\"" + server.Url(kPackagePath) + "\"/>\n</versionInfo>\n";
    }

    // Offers the version with a package that arrives whole, or cut off halfway.
    void Offer(const std::string& version, bool cutPackageOff = false) {
        ServeVersionFile(VersionFile(version));
        const std::string package = PackageBytes();
        if (cutPackageOff) {
            server.ServeBrokenOff(kPackagePath, package.substr(0, package.size() / 2), package.size(),
                                  BreakOff::Close);
        } else {
            server.ServeBytes(kPackagePath, package);
        }
    }

    void ServeVersionFile(std::string document) {
        server.ServeBytes("/products/smartphone/quillan/version.xml", std::move(document), "text/xml");
    }

    // "127.0.0.1:<port>", as the maker host of a deployment file.
    std::string Host() const { return "127.0.0.1:" + std::to_string(server.GetPort()); }
    std::u16string VersionFileUrl() const {
        return ToUtf16(server.Url("/products/smartphone/quillan/version.xml"));
    }

    bool PackageRequested() const {
        for (const ReceivedRequest& request : server.GetRequests()) {
            if (request.path == kPackagePath) {
                return true;
            }
        }
        return false;
    }

    LoopbackServer server;
};

} // namespace quillan::test
