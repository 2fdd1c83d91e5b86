// Coroutines and timed invocations of the World.
#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

// The first step runs before this returns, so the handle can already be finished. An inactive or
// absent game object gives an empty handle and a logged error.
Coroutine World::StartCoroutine(MonoBehaviour* owner, IEnumerator routine) {
    GameObject* go = owner->gameObject();
    if (!go || !go->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + owner->name() +
                            "' is inactive!",
                        owner);
        return Coroutine();
    }
    auto s = std::make_shared<CoroutineState>();
    s->routine = std::move(routine);
    s->owner = owner;
    s->ownerRef = Ref<MonoBehaviour>(owner);
    ++owner->runningCoroutines_;
    // Listed and counted before the first step, so a StopAllCoroutines called from inside that
    // step finds it.
    coroutines_.push_back(s);
    StepCoroutine(s);
    return Coroutine(s);
}

void World::StepCoroutine(const std::shared_ptr<CoroutineState>& s) {
    if (s->finished) return;
    s->wait = CoroutineState::Wait::Running;
    bool more = false;
    bool failed = false;
    // Tells KillCoroutine that the routine is executing, so it must not be destroyed yet; the
    // reset then happens below, once MoveNext has returned.
    s->stepping = true;
    try {
        more = s->routine.MoveNext();
    } catch (const std::exception& e) {
        Debug::LogException(e, s->ownerRef.get());
        failed = true;
    } catch (...) {
        Debug::LogError("unknown exception in a coroutine", s->ownerRef.get());
        failed = true;
    }
    s->stepping = false;
    if (s->finished) {  // stopped from inside its own step
        s->routine.Reset();
        return;
    }
    if (failed || !more) {
        FinishCoroutine(s, failed);
        return;
    }
    ArmWait(s);
}

void World::ArmWait(const std::shared_ptr<CoroutineState>& s) {
    using W = CoroutineState::Wait;
    long long frame = Time::frameCount();
    YieldValue& v = s->routine.Current();
    // Other waits last at least until the next frame: zero seconds yielded in frame 10 resumes in
    // frame 11 at the earliest.
    s->minFrame = frame + 1;
    if (std::holds_alternative<NextFrame>(v)) {
        s->wait = W::NextFrame;
    } else if (auto* w = std::get_if<WaitForSeconds>(&v)) {
        s->wait = W::Seconds;
        s->until = Time::timeAsDouble() + w->seconds;
    } else if (auto* r = std::get_if<WaitForSecondsRealtime>(&v)) {
        s->wait = W::Realtime;
        s->until = Time::realtimeSinceStartupAsDouble() + r->seconds;
    } else if (std::holds_alternative<WaitForEndOfFrame>(v)) {
        s->wait = W::EndOfFrame;
        // Yielded before the end-of-frame pass of frame 10, this resumes in that same pass;
        // yielded during it, it waits for frame 11.
        s->minFrame = inEndOfFrame_ ? frame + 1 : frame;
    } else if (auto* c = std::get_if<std::shared_ptr<CustomYieldInstruction>>(&v)) {
        s->wait = W::Custom;
        s->custom = *c;
    } else if (auto* n = std::get_if<std::unique_ptr<IEnumerator>>(&v)) {
        auto child = std::make_shared<CoroutineState>();
        child->routine = std::move(**n);
        n->reset();
        child->owner = s->owner;
        child->ownerRef = s->ownerRef;
        // The link up is weak and the link down is owning, so parent and child don't keep each
        // other alive.
        child->parent = s;
        s->child = child;
        s->wait = W::Child;
        if (MonoBehaviour* o = s->ownerRef.get()) ++o->runningCoroutines_;
        coroutines_.push_back(child);
        // Must come last: a child that ends in its first step resumes the parent from here through
        // FinishCoroutine, which checks the wait kind and child set above. That also replaces the
        // yielded value v refers to.
        StepCoroutine(child);
    } else if (auto* h = std::get_if<Coroutine>(&v)) {
        s->wait = W::Other;
        s->other = h->state();
    }
}

// Ends a routine that ran out or threw. A waiting parent resumes at once, without losing a frame,
// while a failure ends the parents up the chain as well.
void World::FinishCoroutine(const std::shared_ptr<CoroutineState>& s, bool failed) {
    if (s->finished) return;
    s->finished = true;
    s->custom.reset();
    s->routine.Reset();
    if (MonoBehaviour* o = s->ownerRef.get()) --o->runningCoroutines_;
    auto parent = s->parent.lock();
    if (parent && !parent->finished && parent->wait == CoroutineState::Wait::Child && parent->child == s) {
        parent->child.reset();
        if (failed) FinishCoroutine(parent, true);  // logged once, by the child
        else StepCoroutine(parent);
    }
}

// Stops a routine from outside its normal course: nested children go with it, and no parent is
// resumed.
void World::KillCoroutine(const std::shared_ptr<CoroutineState>& s) {
    if (s->finished) return;
    s->finished = true;
    if (MonoBehaviour* o = s->ownerRef.get()) --o->runningCoroutines_;
    if (s->child) KillCoroutine(s->child);
    s->child.reset();
    s->custom.reset();
    if (!s->stepping) s->routine.Reset();
}

void World::StopCoroutine(const Coroutine& c) {
    if (auto s = c.state()) KillCoroutine(s);
}

void World::StopAllCoroutines(MonoBehaviour* owner) {
    // The count covers nested children too, since ArmWait raises it for each of them.
    if (owner->runningCoroutines_ <= 0) return;
    // Works on a copy because destroying a routine runs its destructors, which may change the
    // list. Killed entries stay listed until a pass erases them.
    auto list = coroutines_;
    for (auto& s : list)
        if (s->owner == owner && !s->finished) KillCoroutine(s);
}

bool World::WaitSatisfied(const CoroutineState& s) const {
    using W = CoroutineState::Wait;
    if (Time::frameCount() < s.minFrame) return false;
    switch (s.wait) {
    case W::NextFrame: return true;
    case W::Seconds: return Time::timeAsDouble() >= s.until;
    case W::Realtime: return Time::realtimeSinceStartupAsDouble() >= s.until;
    case W::Custom: return !s.custom || !s.custom->keepWaiting();
    case W::Other: {
        auto o = s.other.lock();
        return !o || o->finished;
    }
    // Running, EndOfFrame and Child end here: they are resumed by the step itself, EndOfFramePass
    // and FinishCoroutine.
    default: return false;
    }
}

void World::CoroutinePass() {
    // Steps may start coroutines and grow the list. Those have had their first step already and
    // are not in the copy. The finished test is repeated per entry because an earlier step may
    // have stopped a later one.
    auto snapshot = coroutines_;
    for (auto& s : snapshot)
        if (!s->finished && s->wait != CoroutineState::Wait::EndOfFrame && WaitSatisfied(*s)) StepCoroutine(s);
    std::erase_if(coroutines_, [](const auto& s) { return s->finished; });
}

void World::EndOfFramePass() {
    // Read by ArmWait, to push a new end-of-frame wait to the next frame.
    inEndOfFrame_ = true;
    auto snapshot = coroutines_;
    long long frame = Time::frameCount();
    for (auto& s : snapshot)
        if (!s->finished && s->wait == CoroutineState::Wait::EndOfFrame && frame >= s->minFrame) StepCoroutine(s);
    inEndOfFrame_ = false;
    std::erase_if(coroutines_, [](const auto& s) { return s->finished; });
}

void World::AddInvoke(MonoBehaviour* owner, const std::string& name, std::function<void()> fn, float delay,
                      float rate) {
    // A negative rate means one call, zero a call every frame, and a positive rate the seconds
    // between calls.
    invocations_.push_back({Ref<MonoBehaviour>(owner), name, std::move(fn), Time::timeAsDouble() + delay, rate});
}

bool World::IsInvoking(const MonoBehaviour* owner, const std::string* name) const {
    for (const auto& inv : invocations_)
        if (!inv.cancelled && inv.owner.get() == owner && (!name || inv.name == *name)) return true;
    return false;
}

void World::CancelInvoke(const MonoBehaviour* owner, const std::string* name) {
    // Only marks entries. InvokePass erases them after its loop, so its indices hold when a call
    // cancels something.
    for (auto& inv : invocations_)
        if (inv.owner.get() == owner && (!name || inv.name == *name)) inv.cancelled = true;
}

// Calls each due entry at most once per frame, in the order they were added. The next time counts
// from the scheduled one, not from now: due at 1.0 with rate 0.1 and now 1.35, it runs once, moves
// to 1.1 and runs again next frame until it has caught up.
void World::InvokePass() {
    double now = Time::timeAsDouble();
    size_t count = invocations_.size();  // ones added by a call wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        if (invocations_[i].cancelled) continue;
        MonoBehaviour* owner = invocations_[i].owner.get();
        if (!owner) {
            invocations_[i].cancelled = true;
            continue;
        }
        if (now < invocations_[i].next) continue;
        // Copied because the call may add an invocation and reallocate the vector under it.
        std::function<void()> fn = invocations_[i].fn;
        // Settled before the call, so IsInvoking no longer counts a one-shot entry during its own
        // call, and a repeating one can cancel itself.
        if (invocations_[i].rate < 0.0f) invocations_[i].cancelled = true;
        else invocations_[i].next += invocations_[i].rate > 0.0f ? invocations_[i].rate : Time::deltaTime();
        SafeCall(owner, fn);
    }
    std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled; });
}

} // namespace engine
