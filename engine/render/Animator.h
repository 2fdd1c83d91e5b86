#pragma once
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

// The current state of an animator layer.
struct AnimatorStateInfo {
    int fullPathHash = 0;   // StringToHash("Base Layer.<state>")
    int shortNameHash = 0;  // StringToHash("<state>")
    float normalizedTime = 0.0f;  // loops run so far plus the fraction of this one
    float length = 0.0f;          // of the state, in seconds
    float speed = 1.0f;           // the animator's
    // True for the state's short name or full path.
    bool IsName(std::string_view name) const;
};

// A stand-in for an animation state machine with one layer: named states with a length, bool
// parameters, and transitions that fire when a bool takes a value. States carry no curves;
// whatever should move with a state listens to `stateEntered`. The machine advances by the frame's
// game time × speed in the late-update pass, and by hand with Update(deltaTime).
class Animator : public Behaviour {
public:
    static constexpr const char* kLayerName = "Base Layer";
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    // A stable 32-bit hash of the name (FNV-1a), as states and parameters are addressed.
    static int StringToHash(std::string_view name);

    // Set-up (the scene's). The first state added is where the machine starts.
    void AddState(const std::string& name, float lengthSeconds = 1.0f);
    // From `from` ("" for any state) to `to` when the bool parameter equals `value`.
    void AddTransition(const std::string& from, const std::string& to, const std::string& boolParameter, bool value);

    // Unknown parameters read false; setting one creates it.
    void SetBool(const std::string& name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value) { bools_[id] = value; }
    bool GetBool(const std::string& name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;

    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }

    // Layer 0 only; another layer logs a warning and reads as nothing.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // Jumps to the state (by full-path or short-name hash) at `normalizedTime`; kKeepTime starts a
    // new state from 0 and leaves the time of the current one alone. An unknown state is logged.
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = kKeepTime) {
        Play(StringToHash(stateName), layer, normalizedTime);
    }

    // Advances by deltaTime × speed: at most one transition, then the time. Update(0) settles
    // transitions without moving time.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
#endif
    void Update(float deltaTime);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    void LateUpdate() override;

    // Fired with the short-name hash of every state entered (by a transition or Play).
    Event<int>& stateEntered() { return stateEntered_; }

private:
    struct State {
        std::string name;
        int shortHash;
        int fullHash;
        float length;
    };
    struct Transition {
        int from;  // state index, -1 for any
        int to;
        int parameter;
        bool value;
    };
    int FindState(int hash) const;
    void Enter(int state, float normalizedTime);

    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::unordered_map<int, bool> bools_;
    int current_ = -1;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    Event<int> stateEntered_;
};

} // namespace engine
