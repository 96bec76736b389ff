#pragma once

#include <string>

namespace quillan {

// Quillan keeps the touch handheld's look everywhere.
bool IsPocketPC();

// Whether the machine counts as cradled: it runs on mains power.
bool IsCradled();

// The program's version in the form major.minor.0.1 that the update check compares.
std::u16string GetProgramVersion();

// Opens the URL in the desktop's browser (http and https only); false when it cannot be started.
bool OpenUrl(const std::string& url);

// Opens a file with the desktop's program for it; false when it cannot be started.
bool OpenFile(const std::string& path);

} // namespace quillan
