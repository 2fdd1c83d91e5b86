#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"

namespace engine {

using ListenerId = uint64_t;

// The argument a persistent listener was wired with (kept so that tests and tools can query it).
using PersistentArgument = std::variant<std::monostate, int, float, std::string, RefBase>;

// An event with persistent listeners (the scene's wiring: a target object and a method name, run
// first, copied by Instantiate) and runtime listeners (run in the order added, never copied).
// RemoveListener and RemoveAllListeners touch runtime listeners only; assigning a new event object
// drops both. An exception from a listener is logged and ends that invocation.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using PersistentCall = std::function<void(Object* target, Args...)>;

    Event() = default;
    Event(const Event& o) : persistent_(o.persistent_) {}
    Event& operator=(const Event& o) {
        persistent_ = o.persistent_;
        runtime_.clear();
        return *this;
    }
    // Moving keeps everything (a vector of events may grow); assigning a fresh event still drops both.
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    ListenerId AddListener(Listener fn) {
        ListenerId id = ++nextId_;
        runtime_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(runtime_, [id](const Runtime& r) { return r.id == id; });
    }
    void RemoveAllListeners() { runtime_.clear(); }
    int runtimeListenerCount() const { return static_cast<int>(runtime_.size()); }

    void AddPersistentListener(Object* target, std::string methodName, PersistentCall call,
                               PersistentArgument argument = {}) {
        persistent_.push_back({RefBase(target), std::move(methodName), std::move(call), std::move(argument)});
    }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    Object* GetPersistentTarget(int i) const { return persistent_.at(i).target.object(); }
    const std::string& GetPersistentMethodName(int i) const { return persistent_.at(i).method; }
    const PersistentArgument& GetPersistentArgument(int i) const { return persistent_.at(i).argument; }

    void Invoke(Args... args) {
        // Listeners may add, remove or re-enter: work on a snapshot.
        auto persistent = persistent_;
        auto runtime = runtime_;
        try {
            for (auto& p : persistent)
                if (Object* target = p.target.object()) p.call(target, args...);
            for (auto& r : runtime) r.fn(args...);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogError("unknown exception in an event listener");
        }
    }

private:
    struct Persistent {
        RefBase target;
        std::string method;
        PersistentCall call;
        PersistentArgument argument;
    };
    struct Runtime {
        ListenerId id;
        Listener fn;
    };
    std::vector<Persistent> persistent_;
    std::vector<Runtime> runtime_;
    ListenerId nextId_ = 0;
};

} // namespace engine
