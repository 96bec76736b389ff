#pragma once

#include <string>

namespace quillan {

// Makes the program's text face, "Tahoma", available to the drawing layer.
class SystemFonts {
public:
    // Registers tahoma.ttf and tahomabd.ttf from the directory (Debian's fonts-wine files by
    // default). When the regular face cannot be registered, "Tahoma" is mapped to the system's sans
    // face instead and false is returned; text still draws. Needs the GUI application object.
    static bool Register(const std::string& directory = kDefaultDirectory);

    static constexpr const char* kDefaultDirectory = "/usr/share/wine/fonts/";
    static constexpr const char* kFaceName = "Tahoma";
};

} // namespace quillan
