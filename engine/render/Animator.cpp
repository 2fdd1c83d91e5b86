/*
 * Runs a one-layer state machine whose states, parameters and transitions are all addressed by
 * name hashes. States must be added before the transitions that name them, because AddTransition
 * resolves names to indices straight away. Play and Update both change state through Enter, which
 * raises the event; LateUpdate feeds Update the frame's game time.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace engine {

int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    // Bytes are read as unsigned, so non-ASCII names hash alike whether char is signed or not. The
    // product wraps modulo 2^32; an empty name gives 2166136261, which is -2128831035 as an int.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int h = Animator::StringToHash(name);
    return h == shortNameHash || h == fullPathHash;
}

void Animator::AddState(const std::string& name, float lengthSeconds) {
    states_.push_back({name, StringToHash(name), StringToHash(std::string(kLayerName) + "." + name), lengthSeconds});
    // The first state becomes current without going through Enter, so no event is raised for it.
    if (current_ < 0) current_ = 0;
}

void Animator::AddTransition(const std::string& from, const std::string& to, const std::string& boolParameter,
                             bool value) {
    const int f = from.empty() ? -1 : FindState(StringToHash(from));
    const int t = FindState(StringToHash(to));
    if ((!from.empty() && f < 0) || t < 0) {
        Debug::LogError("Animator.AddTransition: unknown state " + (t < 0 ? to : from), this);
        return;
    }
    transitions_.push_back({f, t, StringToHash(boolParameter), value});
}

bool Animator::GetBool(int id) const {
    auto it = bools_.find(id);
    // An unset parameter reads false, so a transition waiting for false can fire before anyone
    // sets it.
    return it != bools_.end() && it->second;
}

int Animator::FindState(int hash) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].shortHash == hash || states_[i].fullHash == hash) return static_cast<int>(i);
    return -1;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    info.speed = speed_;
    if (layer != 0) {
        Debug::LogWarning("Animator: only layer 0 exists", this);
        return info;
    }
    if (current_ < 0) return info;
    const State& s = states_[static_cast<size_t>(current_)];
    info.fullPathHash = s.fullHash;
    info.shortNameHash = s.shortHash;
    info.normalizedTime = time_;
    info.length = s.length;
    return info;
}

void Animator::Enter(int state, float normalizedTime) {
    current_ = state;
    // State and time are set before the event, so a listener querying the animator sees the new
    // state.
    time_ = normalizedTime;
    stateEntered_.Invoke(states_[static_cast<size_t>(state)].shortHash);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (layer != -1 && layer != 0) {
        Debug::LogWarning("Animator.Play: only layer 0 exists", this);
        return;
    }
    const int s = FindState(stateHash);
    if (s < 0) {
        Debug::LogWarning("Animator.Play: no state with hash " + std::to_string(stateHash), this);
        return;
    }
    // Only negative infinity means "keep the time"; any other value re-enters even the current
    // state and raises the event again.
    const bool keep = std::isinf(normalizedTime) && normalizedTime < 0;
    if (s == current_ && keep) return;
    Enter(s, keep ? 0.0f : normalizedTime);
}

void Animator::Update(float deltaTime) {
    if (current_ < 0) return;
    for (const Transition& t : transitions_) {
        // The first match in the order of adding wins. Excluding the current state as target stops
        // an any-state transition from restarting it every frame.
        if ((t.from == -1 || t.from == current_) && t.to != current_ && GetBool(t.parameter) == t.value) {
            Enter(t.to, 0.0f);
            break;
        }
    }
    const float length = states_[static_cast<size_t>(current_)].length;
    // Uses the length of the state just entered, if any. With 0.5 s, speed 2 and length 4, time
    // grows by 0.25; a zero length leaves time still.
    if (length > 0.0f) time_ += deltaTime * speed_ / length;
}

void Animator::LateUpdate() { Update(Time::deltaTime()); }

} // namespace engine
