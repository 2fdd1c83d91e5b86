#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"

namespace engine {

// The base of the program's components: messages, coroutines and timed invocations.
class MonoBehaviour : public Behaviour {
public:
    MonoBehaviour() { kind_ = Kind::Script; }
    MonoBehaviour(const MonoBehaviour& o) : Behaviour(o) { kind_ = Kind::Script; }
    ~MonoBehaviour() override;

    // Runs the routine's first step now. On an inactive object: logs an error, returns an empty handle.
    Coroutine StartCoroutine(IEnumerator routine);
    void StopCoroutine(const Coroutine& c);
    void StopAllCoroutines();

    // Timed invocations, addressed by name; they live until cancelled or the component is destroyed.
    void Invoke(const std::string& methodName, std::function<void()> fn, float delaySeconds);
    void InvokeRepeating(const std::string& methodName, std::function<void()> fn, float timeSeconds,
                         float repeatRateSeconds);
    bool IsInvoking(const std::string& methodName) const;
    bool IsInvoking() const;
    void CancelInvoke(const std::string& methodName);
    void CancelInvoke();

private:
    friend class World;
    friend class CoroutineScheduler;
    int runningCoroutines_ = 0;
};

} // namespace engine
