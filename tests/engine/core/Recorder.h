#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"

namespace engine {

using MessageLog = std::vector<std::string>;

// Appends "<object>.<message>@<frame>" to a log for every message it receives. The optional
// actions run after the message is noted; copies (Instantiate) share the log and the actions.
class Recorder : public MonoBehaviour {
public:
    explicit Recorder(MessageLog* log) : log_(log) {}

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationQuit() override { Note("OnApplicationQuit", nullptr); }

    using Action = std::function<void(Recorder&)>;
    Action onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;

private:
    void Note(const char* message, const Action& action) {
        if (log_) log_->push_back(name() + "." + message + "@" + std::to_string(Time::frameCount()));
        if (action) action(*this);
    }
    MessageLog* log_;
};

// The entries that contain `part` (a message name, an object name, "@3"), in order.
inline MessageLog Matching(const MessageLog& log, std::string_view part) {
    MessageLog out;
    for (const auto& e : log)
        if (e.find(part) != std::string::npos) out.push_back(e);
    return out;
}

} // namespace engine
