#pragma once
// A whole-program script run once for a test suite, in a folder of its own: the dumps and shots
// it writes are read from there, and the folder goes with the suite.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Program.h"

namespace mireholt::testsupport {

struct ScriptRunDir {
    std::filesystem::path dir;
    int exitCode = -1;
    std::string size = "1280x720";

    // Runs tests/e2e/<script> (a script named with a folder is found from tests/) headless with
    // its working folder and data under a fresh folder named after `tag` and this process.
    void Run(const std::string& tag, const std::string& script) {
        namespace fs = std::filesystem;
        dir = fs::temp_directory_path() / ("h-ed2-" + tag + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        RunAgain(script);
    }
    // Another script in the same folder, on the files the earlier runs left.
    void RunAgain(const std::string& script) {
        namespace fs = std::filesystem;
        const fs::path before = fs::current_path();
        fs::current_path(dir);
        const std::string path = std::string(MIREHOLT_TEST_DATA) + (script.find('/') == std::string::npos ? "/e2e/" : "/") + script;
        std::string error;
        auto cmd = CommandLine::Parse({"--headless", "--size", size, "--data-dir", (dir / "data").string(), "--script", path},
                                      error);
        exitCode = cmd ? RunProgram(*cmd) : -1;
        fs::current_path(before);
    }
    void Remove() { std::filesystem::remove_all(dir); }

    // A dump the script wrote, as JSON; null (and a failure) when it is missing.
    nlohmann::json Dump(const std::string& name) const {
        std::ifstream in(dir / (name + ".json"));
        EXPECT_TRUE(in) << name << ".json was not written";
        return in ? nlohmann::json::parse(in) : nlohmann::json();
    }
};

} // namespace mireholt::testsupport
