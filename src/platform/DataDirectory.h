#pragma once

#include <string>

// Where the shipped data (Locale.xml, DefaultChannels.opml, deployment.conf) is found. Nothing is
// compiled in: an installation keeps it in <prefix>/share/quillan/ beside <prefix>/bin/, and a build
// tree has the same layout (<build>/bin and <build>/share/quillan), so one rule serves both.
namespace quillan {

// The data directory, ending with '/': $QUILLAN_DATA_DIR when set and not empty, else the one that
// belongs to the running program (read from /proc/self/exe). Empty when neither can be found.
std::string GetDataDirectory();

// The data directory that belongs to the program at `executablePath`, an absolute path:
// /usr/bin/quillan reads /usr/share/quillan/.
std::string GetDataDirectoryOf(const std::string& executablePath);

} // namespace quillan
