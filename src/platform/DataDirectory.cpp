/*
 * Finds the shipped-data directory: an environment override first, otherwise a path worked out
 * from the running executable, always ending with '/'.
 */
#include "platform/DataDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace quillan {

std::string GetDataDirectory() {
    if (const char* variable = std::getenv("QUILLAN_DATA_DIR"); variable && *variable) {
        std::string directory = variable;
        // The check above guarantees the value is not empty, so back() is valid here.
        if (directory.back() != '/') {
            directory += '/';
        }
        return directory;
    }
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty()) {
        return {};
    }
    return GetDataDirectoryOf(program.string());
}

std::string GetDataDirectoryOf(const std::string& executablePath) {
    // Two parent_path steps climb from the program's directory to its prefix: /opt/q/bin/quillan
    // gives /opt/q/bin, then /opt/q, so /opt/q/share/quillan/.
    const std::filesystem::path prefix = std::filesystem::path(executablePath).parent_path().parent_path();
    return (prefix / "share" / "quillan").string() + '/';
}

} // namespace quillan
