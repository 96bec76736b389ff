/*
 * Hands the arguments after the program name to RunCli.
 */
#include "cli/Cli.h"

#include <iostream>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return quillan::cli::RunCli(arguments, std::cout, std::cerr);
}
