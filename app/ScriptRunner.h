#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Player;
}

namespace mireholt {

// Plays a headless script: one command a line, '#' starts a comment. The commands come from one
// table (ScriptRunner.cpp) that also checks each line when the script loads and prints the help,
// so a misspelt command or a bad argument stops the script before any frame runs. Input commands
// queue their events and step one frame each (a click or key is a press frame and a release
// frame). A failed expectation or an exception that reached the frame loop ends the run with
// kExitFailed and a message naming the line.
class ScriptRunner {
public:
    struct Command {
        int line = 0;
        std::string text;               // the line as written, for messages
        std::string name;
        std::vector<std::string> args;  // unquoted; a text argument holds the rest of the line
    };

    // On a script that does not read, returns nothing and sets error to "LABEL:LINE: TEXT: why".
    static std::optional<ScriptRunner> Load(const std::string& path, std::string& error);
    static std::optional<ScriptRunner> Parse(const std::string& source, const std::string& label, std::string& error);

    // Every command with its arguments and what it does, one a line, for --help.
    static std::string CommandHelp();

    // Runs every command; returns kExitNormal, or kExitFailed on a failure.
    int Run(engine::Player& player);
    const std::vector<Command>& commands() const { return commands_; }

private:
    std::string label_;
    std::vector<Command> commands_;
};

} // namespace mireholt
