/*
 * Answers small platform questions for the program (its look, mains power, its build version) and
 * opens URLs and files through xdg-open as detached programs.
 */
#include "config/SystemInfo.h"

#include "platform/BuildConfig.h"
#include "platform/Launcher.h"
#include "platform/Utf.h"

#include <algorithm>
#include <cctype>

namespace quillan {

bool IsPocketPC() {
    return true;
}

bool IsCradled() {
    return IsOnMainsPower();
}

std::u16string GetProgramVersion() {
    return ToUtf16(build::kVersion);
}

// Only http and https, in any letter case, are opened; the scheme is the text before the first
// ':', and a URL without ':' is refused.
bool OpenUrl(const std::string& url) {
    std::string scheme = url.substr(0, url.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    if ((scheme != "http" && scheme != "https") || url.find(':') == std::string::npos) {
        return false;
    }
    return LaunchDetachedProgram({"xdg-open", url});
}

bool OpenFile(const std::string& path) {
    // A leading '-' would read as an option to xdg-open.
    return LaunchDetachedProgram({"xdg-open", path.starts_with("-") ? "./" + path : path});
}

} // namespace quillan
