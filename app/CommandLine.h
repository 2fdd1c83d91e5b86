#pragma once
#include <optional>
#include <string>
#include <vector>

namespace mireholt {

// The program's command line.
struct CommandLine {
    std::string dataDir;
    int width = 0;  // 0: the stored window size
    int height = 0;
    bool headless = false;
    std::string script;
    long long frames = -1;  // -1: until quit
    std::string screenshot;
    std::string logFile;
    bool version = false;
    bool help = false;

    // Parses argv (without the program name). On a bad argument, returns nothing and sets error.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

} // namespace mireholt
