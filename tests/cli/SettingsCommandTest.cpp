/*
 * Runs the settings subcommand through test::RunQuillanCli, with a fresh temporary home for each
 * test, and checks status, stdout and stderr. It covers listing every setting with a "(default)"
 * marker, writing single values and reading them back, and refusing malformed names, values and
 * arguments with exit status 2 and a one-line error. It also checks that help lists the command
 * syntax.
 */
#include "cli/CliRun.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace quillan::cli {
namespace {

using test::CliRun;

// Each call is a separate CLI run; the result's status, out and err hold the exit code and both
// output streams.
CliRun RunCommand(std::vector<std::string> arguments) {
    return test::RunQuillanCli(std::move(arguments));
}

TEST(SettingsCommandTest, ListsReadsAndWrites) {
    quillan::test::TemporaryDirectory home;
    const CliRun all = RunCommand({"--home", home.Path(), "settings"});
    EXPECT_EQ(all.status, 0);
    // A value still at its default is listed with "(default)" after it, and string values are
    // printed in double quotes, so an empty one shows as "".
    EXPECT_NE(all.out.find("RefreshOption = 0 (default)\n"), std::string::npos);
    EXPECT_NE(all.out.find("ListSortMode2 = 1 (default)\n"), std::string::npos);
    EXPECT_NE(all.out.find("ContentPath = \"\" (default)\n"), std::string::npos);

    // FontSize3 is an indexed name; writing it must leave FontSize4 at its default of 1, as the
    // read further down checks.
    EXPECT_EQ(RunCommand({"--home", home.Path(), "settings", "FontSize3", "2"}).status, 0);
    // The name is matched case-insensitively and the value may be hexadecimal: "0x3" is stored and
    // reads back as 3.
    EXPECT_EQ(RunCommand({"--home", home.Path(), "settings", "refreshoption", "0x3"}).status, 0);
    EXPECT_EQ(RunCommand({"--home", home.Path(), "settings", "LastRunVersion", "1.0.0.1"}).status, 0);
    EXPECT_EQ(RunCommand({"--home", home.Path(), "settings", "FontSize3"}).out, "2\n");
    EXPECT_EQ(RunCommand({"--home", home.Path(), "settings", "FontSize4"}).out, "1\n");
    EXPECT_EQ(RunCommand({"--home", home.Path(), "settings", "RefreshOption"}).out, "3\n");
    EXPECT_EQ(RunCommand({"--home", home.Path(), "settings", "LastRunVersion"}).out, "\"1.0.0.1\"\n");
    const CliRun changed = RunCommand({"--home", home.Path(), "settings"});
    // Once written, the listing shows the value with no "(default)" marker.
    EXPECT_NE(changed.out.find("FontSize3 = 2\n"), std::string::npos);
}

TEST(SettingsCommandTest, BadInputIsAUsageError) {
    quillan::test::TemporaryDirectory home;
    // The cases are an unknown name, an indexed name with no index or a non-numeric index, a
    // negative value, 4294967296 (2^32, one past the largest 32-bit unsigned value), trailing
    // junk, an empty value, too many arguments, an unknown command and an unknown option.
    const std::vector<std::vector<std::string>> cases = {
        {"settings", "NoSuchSetting"},
        {"settings", "FontSize"},
        {"settings", "FontSizeX"},
        {"settings", "ViewMode", "-1"},
        {"settings", "ViewMode", "4294967296"},
        {"settings", "ViewMode", "1x"},
        {"settings", "ViewMode", ""},
        {"settings", "a", "b", "c"},
        {"no-such-command"},
        {"--bogus", "settings"},
    };
    for (auto arguments : cases) {
        // Inserting "--home" and the path in front puts the case's first word at arguments[2],
        // which labels a failure.
        arguments.insert(arguments.begin(), {"--home", home.Path()});
        const CliRun run = RunCommand(arguments);
        EXPECT_EQ(run.status, 2) << arguments[2];
        EXPECT_FALSE(run.err.empty());
        // The first newline is the last character, so err is exactly one line.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
    // ViewMode still reads 0, so none of the refused values was stored.
    EXPECT_EQ(RunCommand({"--home", home.Path(), "settings", "ViewMode"}).out, "0\n");
}

TEST(SettingsCommandTest, HelpListsEveryCommand) {
    const CliRun help = RunCommand({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("settings [NAME [VALUE]]"), std::string::npos);
    EXPECT_NE(help.out.find("version"), std::string::npos);
}

} // namespace
} // namespace quillan::cli
