// Fuzzes the reader of the deployment file (deployment.conf): its "key = value" lines, comments
// and blank lines, and the normalising of hosts and addresses. The input is the file, read through
// the same path the program's start-up takes.
#include "config/DeploymentSettings.h"

#include "support/FuzzInput.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static quillan::fuzz::ScratchFile file("deployment.conf");
    quillan::DeploymentSettings settings;
    settings.ReadFile(file.Write(data, size));

    // A host keeps no scheme and no path.
    for (const std::string* host : {&settings.GetWeatherHost(), &settings.GetPostRankHost(),
                                    &settings.GetBookmarkHost(), &settings.GetMakerHost()}) {
        if (host->find('/') != std::string::npos) {
            std::abort();
        }
    }
    settings.GetWeatherBaseUrl();
    return 0;
}
