#include "platform/DataDirectory.h"

#include "platform/Files.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace quillan {
namespace {

// Sets QUILLAN_DATA_DIR (or removes it, for nullopt) for the life of the object, then restores it.
class ScopedDataDirectoryVariable {
public:
    explicit ScopedDataDirectoryVariable(const std::optional<std::string>& value) {
        if (const char* previous = std::getenv(kName)) {
            previous_ = previous;
        }
        Set(value);
    }
    ~ScopedDataDirectoryVariable() { Set(previous_); }
    ScopedDataDirectoryVariable(const ScopedDataDirectoryVariable&) = delete;
    ScopedDataDirectoryVariable& operator=(const ScopedDataDirectoryVariable&) = delete;

private:
    static constexpr const char* kName = "QUILLAN_DATA_DIR";

    static void Set(const std::optional<std::string>& value) {
        if (value) {
            setenv(kName, value->c_str(), 1);
        } else {
            unsetenv(kName);
        }
    }

    std::optional<std::string> previous_;
};

TEST(DataDirectoryTest, AProgramReadsShareQuillanBesideItsBinDirectory) {
    const struct {
        const char* program;
        const char* directory;
    } cases[] = {
        {"/usr/bin/quillan", "/usr/share/quillan/"},
        {"/opt/Quillan 1.0/bin/quillan-cli", "/opt/Quillan 1.0/share/quillan/"},
        {"/home/reader/quillan/build/test/bin/test_platform",
         "/home/reader/quillan/build/test/share/quillan/"},
        // The kernel marks a program replaced while it runs; the directories are still right.
        {"/usr/local/bin/quillan (deleted)", "/usr/local/share/quillan/"},
        {"/bin/quillan", "/share/quillan/"},
        {"/quillan", "/share/quillan/"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(GetDataDirectoryOf(testCase.program), testCase.directory) << testCase.program;
    }
}

TEST(DataDirectoryTest, TheEnvironmentVariableOverridesTheLookup) {
    {
        const ScopedDataDirectoryVariable variable("/srv/quillan-data");
        EXPECT_EQ(GetDataDirectory(), "/srv/quillan-data/");
    }
    {
        const ScopedDataDirectoryVariable variable("/srv/quillan-data/");
        EXPECT_EQ(GetDataDirectory(), "/srv/quillan-data/");
    }
    const ScopedDataDirectoryVariable unset(std::nullopt);
    const std::string besideProgram = GetDataDirectory();
    const ScopedDataDirectoryVariable empty("");
    EXPECT_EQ(GetDataDirectory(), besideProgram);
}

// The build tree puts its programs, this test among them, in <build>/bin and copies data/ to
// <build>/share/quillan, so they find the shipped files as an installed Quillan does.
TEST(DataDirectoryTest, AProgramOfTheBuildTreeFindsTheShippedData) {
    const ScopedDataDirectoryVariable unset(std::nullopt);
    const std::string directory = GetDataDirectory();
    EXPECT_TRUE(directory.ends_with("/share/quillan/")) << directory;
    for (const char* name : {"Locale.xml", "DefaultChannels.opml", "deployment.conf"}) {
        EXPECT_TRUE(PathExists(directory + name)) << directory << name;
    }
}

} // namespace
} // namespace quillan
