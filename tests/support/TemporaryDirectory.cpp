/*
 * Makes a fresh temporary directory that is deleted with its contents on destruction, points the
 * home directory override at one for a TemporaryHome's lifetime, and builds paths under the test
 * data root.
 */
#include "support/TemporaryDirectory.h"

#include "platform/Files.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace quillan::test {

TemporaryDirectory::TemporaryDirectory() {
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp; mkdtemp replaces the six X's with characters
    // that make the name unique.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quillan-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    // The trailing slash lets callers append file names directly.
    path_ = std::string(buffer.data()) + '/';
}

TemporaryDirectory::~TemporaryDirectory() {
    DeleteTree(path_);
}

TemporaryHome::TemporaryHome() {
    SetHomeDirectoryOverride(directory_.Path());
}

TemporaryHome::~TemporaryHome() {
    SetHomeDirectoryOverride({});
}

std::string TestDataPath(const std::string& name) {
    const char* root = std::getenv("QUILLAN_TEST_DATA");
    // QUILLAN_TEST_DATA overrides the root; otherwise the path is relative to the working
    // directory.
    return std::string(root ? root : "tests/data") + '/' + name;
}

} // namespace quillan::test
