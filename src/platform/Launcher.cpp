/*
 * Starts programs detached from this process and decides whether the machine runs on mains power
 * by reading the kernel's power-supply directory. LaunchDetachedProgram forks an intermediate
 * child that spawns the program and reports through a pipe whether the spawn worked. The parent
 * reads that one byte and reaps the intermediate. IsOnMainsPower walks each supply directory and
 * reads the first line of its type and online files through ReadFirstLine.
 */
#include "platform/Launcher.h"

#include "platform/Files.h"

#include <dirent.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quillan {

namespace {

std::string ReadFirstLine(const std::string& path) {
    const auto contents = ReadWholeFile(path);
    if (!contents) {
        return {};
    }
    // Without a newline, find gives npos, so substr keeps the whole contents; a missing file gives
    // an empty string, which matches no supply type.
    return contents->substr(0, contents->find('\n'));
}

} // namespace

bool LaunchDetachedProgram(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return false;
    }
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        // The pointers borrow the strings of `arguments`, which outlive every use here; the
        // trailing null ends the vector as the spawn call requires.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // An intermediate child starts the program and exits at once, so the program is adopted by init
    // and this process has nothing left to wait for.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return false;
    }
    const pid_t intermediate = fork();
    if (intermediate < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return false;
    }
    if (intermediate == 0) {
        close(pipeEnds[0]);
        pid_t program = 0;
        // Only the intermediate child runs this: it sends one byte, 1 when posix_spawnp succeeded,
        // and leaves with _exit so that atexit handlers and stdio buffers copied from the parent
        // are not run again.
        const char started = posix_spawnp(&program, argv[0], nullptr, nullptr, argv.data(), environ) == 0;
        [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &started, 1);
        _exit(0);
    }
    close(pipeEnds[1]);
    char started = 0;
    // A failed read, such as when the child died before writing, counts as not started; waitpid
    // then reaps the intermediate so no zombie stays.
    const bool reported = read(pipeEnds[0], &started, 1) == 1;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(intermediate, &status, 0);
    return reported && started;
}

bool IsOnMainsPower(const std::string& powerSupplyRoot) {
    DIR* directory = opendir(powerSupplyRoot.c_str());
    if (!directory) {
        // Without a readable power-supply directory the machine is taken to be on mains power.
        return true;
    }
    bool hasBattery = false;
    bool mainsOnline = false;
    while (dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        const std::string supply = powerSupplyRoot + "/" + name + "/";
        const std::string type = ReadFirstLine(supply + "type");
        if (type == "Battery") {
            hasBattery = true;
        } else if (type == "Mains" && ReadFirstLine(supply + "online") == "1") {
            mainsOnline = true;
        }
    }
    closedir(directory);
    // Example: a laptop with a battery and a Mains supply whose online file reads 0 gives false; a
    // machine with no Battery entry gives true whatever its adapters report.
    return mainsOnline || !hasBattery;
}

} // namespace quillan
