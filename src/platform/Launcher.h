#pragma once

#include <string>
#include <vector>

namespace quillan {

// Starts a program with an argument vector (never through a shell) and returns at once, without
// leaving a child behind to reap. False when the program could not be started.
bool LaunchDetachedProgram(const std::vector<std::string>& arguments);

// Whether the machine runs on mains power: an AC adapter reports online, or there is no battery at
// all (a desktop). `powerSupplyRoot` is the kernel's power-supply class directory.
bool IsOnMainsPower(const std::string& powerSupplyRoot = "/sys/class/power_supply");

} // namespace quillan
