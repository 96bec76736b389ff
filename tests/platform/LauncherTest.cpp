/*
 * Tests two launcher helpers: reading mains-power state from a directory laid out as power-supply
 * entries, and starting a detached program from an argument vector.
 */
#include "platform/Launcher.h"

#include "support/TemporaryDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace quillan {
namespace {

// Creates one supply with a type file and, when online is non-null, an online file, each ending in
// a newline.
void AddSupply(const std::string& root, const std::string& name, const std::string& type,
               const char* online) {
    const std::string directory = root + name;
    mkdir(directory.c_str(), 0755);
    std::ofstream(directory + "/type") << type << '\n';
    if (online) {
        std::ofstream(directory + "/online") << online << '\n';
    }
}

TEST(LauncherTest, MainsPowerFromThePowerSupplies) {
    test::TemporaryDirectory laptop;
    AddSupply(laptop.Path(), "BAT0", "Battery", nullptr);
    AddSupply(laptop.Path(), "AC", "Mains", "0");
    EXPECT_FALSE(IsOnMainsPower(laptop.Path()));
    // Rewriting AC's online file to 1 turns the answer to true.
    AddSupply(laptop.Path(), "AC", "Mains", "1");
    EXPECT_TRUE(IsOnMainsPower(laptop.Path()));

    test::TemporaryDirectory desktop;
    // With no mains supply listed, or no directory at all, the answer is true.
    EXPECT_TRUE(IsOnMainsPower(desktop.Path()));
    EXPECT_TRUE(IsOnMainsPower(desktop.Path() + "missing"));
}

TEST(LauncherTest, StartsProgramsWithoutAShell) {
    test::TemporaryDirectory directory;
    // A shell would split this name at the blank and the semicolon; an argument vector keeps it whole.
    const std::string marker = directory.Path() + "a b;c $(d)";
    EXPECT_TRUE(LaunchDetachedProgram({"touch", marker}));
    // Polls up to 500 times at 10 ms, about five seconds, because nothing waits for the detached
    // program.
    for (int attempt = 0; attempt < 500 && !std::ifstream(marker); ++attempt) {
        usleep(10000);
    }
    EXPECT_TRUE(std::ifstream(marker).good());
    // A program that cannot be found and an empty argument vector both return false.
    EXPECT_FALSE(LaunchDetachedProgram({"/nonexistent/quillan-program"}));
    EXPECT_FALSE(LaunchDetachedProgram({}));
}

} // namespace
} // namespace quillan
