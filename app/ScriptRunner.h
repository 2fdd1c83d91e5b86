#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Player;
}

namespace mireholt {

// Plays a headless script: one command a line, '#' starts a comment. Input commands queue their
// events and step one frame each (a click or key is a press frame and a release frame). A failed
// expectation or an exception that reached the frame loop ends the run with exit code 3 and a
// message naming the line.
class ScriptRunner {
public:
    struct Command {
        int line = 0;
        std::string text;  // the line as written, for messages
        std::string name;
        std::vector<std::string> args;
    };

    static std::optional<ScriptRunner> Load(const std::string& path, std::string& error);
    static std::optional<ScriptRunner> Parse(const std::string& source, const std::string& label, std::string& error);

    // Runs every command; returns the process exit code (0, or 3 on a failure).
    int Run(engine::Player& player);
    const std::vector<Command>& commands() const { return commands_; }

private:
    std::string label_;
    std::vector<Command> commands_;
};

} // namespace mireholt
