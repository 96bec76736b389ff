#pragma once

#include <string>

namespace quillan::test {

// A fresh directory under the system's temporary directory, removed with everything in it when
// the object goes. Its path ends with '/'.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Points the Quillan home at a temporary directory for the life of the object.
class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    const std::string& Path() const { return directory_.Path(); }

private:
    TemporaryDirectory directory_;
};

// Path of a file under tests/data.
std::string TestDataPath(const std::string& name);

} // namespace quillan::test
