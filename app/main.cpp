/*
 * Parses the arguments and returns RunProgram's result as the exit code; a failed parse prints the
 * error and usage to stderr instead.
 */
#include <iostream>

#include "app/CommandLine.h"
#include "app/Program.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cmd = mireholt::CommandLine::Parse(args, error);
    if (!cmd) {
        std::cerr << "mireholt: " << error << "\n" << mireholt::CommandLine::Usage();
        return mireholt::kExitUsage;
    }
    return mireholt::RunProgram(*cmd);
}
