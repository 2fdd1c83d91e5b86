/*
 * Owns the game objects and adopted assets, sends components their messages, destroys objects and
 * copies whole trees. Objects and updating components sit in lists by index; destruction leaves
 * null holes that Compact closes later. Handles share a life record with their object and read
 * null once it is gone, which matters because a message may destroy its receiver. Activation sends
 * Awake and OnEnable and queues Start, and UpdatePass skips a component until StartPass has
 * started it. Destroy queues and DestroyPass frees. Instantiate clones silently, re-points copied
 * handles, registers the copies and only then wakes them.
 */
#include "engine/core/World.h"
#include "engine/core/StaticReset.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {
// While Instantiate copies a hierarchy, every handle copied is noted so it can be re-pointed.
struct CloneContext {
    // Addresses of the handles made or assigned during the clone; they are only valid while those
    // handles live, so ~RefBase takes itself out again.
    std::unordered_set<RefBase*> refs;
};
// Null except while CloneTree runs inside Instantiate, so ordinary handle copies cost one test.
thread_local CloneContext* g_cloneContext = nullptr;
} // namespace detail

// ---------------------------------------------------------------- Object and handles

namespace {
int g_nextInstanceId = 1;
}

Object::Object()
    : life_(detail::LifePtr::Make()), instanceId_(g_nextInstanceId++) {
    // Handles hold the life record, not the object: the destructor nulls this pointer and every
    // handle sharing the record then reads null.
    life_->object = this;
}
// A copy is a new object: it delegates to the default constructor for its own life record and
// instance id, so handles to the source never lead to the copy.
Object::Object(const Object&) : Object() {}
Object::~Object() {
    if (life_) life_->object = nullptr;
}

void Object::Destroy(Object* obj, float delay) { World::Get().Destroy(obj, delay); }
void Object::DestroyImmediate(Object* obj) { World::Get().DestroyImmediate(obj); }
bool Object::IsDestroyPending(const Object* obj) { return obj && obj->destroyPending_; }

void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    // A component stands for the game object it sits on; one without an owner is ignored.
    if (!go)
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (!go) return;
    if (go->transform()->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root game objects", go);
        return;
    }
    if (go->isTemplate()) return;
    World& w = World::Get();
    w.SetSceneRecursive(go, w.dontDestroyOnLoadScene());
}

RefBase::RefBase(const RefBase& o) : life_(o.life_) {
    if (detail::g_cloneContext) detail::g_cloneContext->refs.insert(this);
}
RefBase& RefBase::operator=(const RefBase& o) {
    // Assignment must be noted as well as copying: a member assigned in a component's copy
    // constructor would otherwise keep pointing into the original tree.
    life_ = o.life_;
    if (detail::g_cloneContext) detail::g_cloneContext->refs.insert(this);
    return *this;
}
RefBase::~RefBase() {
    // A temporary handle that dies during the clone must leave the set, or Instantiate would write
    // through a dangling address.
    if (detail::g_cloneContext) detail::g_cloneContext->refs.erase(this);
}

// ---------------------------------------------------------------- Component, Behaviour

Component::Component(const Component& o)
    : Object(o), wantsUpdate_(o.wantsUpdate_), wantsLateUpdate_(o.wantsLateUpdate_) {
    // Only the two update wishes carry over. The owner and cloner are filled in by CloneTree, and
    // the update slots by Instantiate once the whole tree exists.
    kind_ = Kind::Component;
}
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
// A component not (yet) on an object has no name.
const std::string& Component::name() const {
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}
void Component::SetName(std::string n) {
    if (gameObject_) gameObject_->SetName(std::move(n));
}
const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->tag() : untagged;
}
bool Component::CompareTag(const std::string& t) const { return tag() == t; }

std::string Component::TypeName() const {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string n = status == 0 && demangled ? demangled : typeid(*this).name();
    // __cxa_demangle returns a malloc'ed buffer that the caller frees; on failure it is null,
    // which free accepts.
    std::free(demangled);
    size_t colon = n.rfind("::");
    // Keeps what follows the last "::": for "engine::Transform" the separator is found at 6, and
    // the text from 8 on is "Transform".
    return colon == std::string::npos ? n : n.substr(colon + 2);
}

void Behaviour::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    // A behaviour not yet on an object just stores the flag; OnComponentAttached looks at it when
    // the component is attached.
    if (gameObject()) World::Get().OnEnabledChanged(this);
}
bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

MonoBehaviour::~MonoBehaviour() = default;
Coroutine MonoBehaviour::StartCoroutine(IEnumerator routine) {
    return World::Get().StartCoroutine(this, std::move(routine));
}
void MonoBehaviour::StopCoroutine(const Coroutine& c) { World::Get().StopCoroutine(c); }
void MonoBehaviour::StopAllCoroutines() { World::Get().StopAllCoroutines(this); }
void MonoBehaviour::Invoke(const std::string& n, std::function<void()> fn, float delay) {
    // The negative rate marks a call that runs once; InvokeRepeating passes a real interval
    // instead.
    World::Get().AddInvoke(this, n, std::move(fn), delay, -1.0f);
}
void MonoBehaviour::InvokeRepeating(const std::string& n, std::function<void()> fn, float t, float rate) {
    World::Get().AddInvoke(this, n, std::move(fn), t, rate);
}
bool MonoBehaviour::IsInvoking(const std::string& n) const { return World::Get().IsInvoking(this, &n); }
bool MonoBehaviour::IsInvoking() const { return World::Get().IsInvoking(this, nullptr); }
void MonoBehaviour::CancelInvoke(const std::string& n) { World::Get().CancelInvoke(this, &n); }
void MonoBehaviour::CancelInvoke() { World::Get().CancelInvoke(this, nullptr); }

bool Coroutine::isRunning() const { return state_ && !state_->finished; }

// ---------------------------------------------------------------- World: registry

World& World::Get() {
    static World* w = new World();  // never destroyed: handles may outlive static teardown
    return *w;
}

World::World() { Reset(); }

void World::Reset() {
    // Routines are dropped while the objects still exist, because what they hold may refer to
    // them.
    for (auto& s : coroutines_) s->routine.Reset();
    coroutines_.clear();
    invocations_.clear();
    pendingStart_.clear();
    destroyQueue_.clear();
    delayedDestroys_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    // Children before parents does not matter: nothing is messaged, only freed. Every component
    // goes before any transform (the transform is first on its object), as destructors may read it.
    auto objects = std::move(objects_);
    // The registry is moved to a local and emptied first, so a destructor that calls back into the
    // world finds no half-freed entries.
    objects_.clear();
    for (auto& o : objects)
        if (o)
            while (o->components_.size() > 1) o->components_.pop_back();
    objects.clear();
    // Destructors may queue more destruction (an item copy whose last holder went); all of it is
    // freed here, so the queues are emptied once more after.
    auto assets = std::move(assets_);
    assets_.clear();
    assets.clear();
    destroyQueue_.clear();
    afterDestroy_.clear();
    liveObjects_ = 0;
    scenes_.clear();
    sceneOrder_.clear();
    suspended_ = 0;
    ddolScene_ = 0;
    lastCloneMap_.clear();
    // The world always has an active scene after a reset, so CreateGameObject has a scene to put
    // new objects in.
    activeScene_ = CreateScene("Untitled", -1);
}

GameObject* World::CreateGameObject(std::string name, bool asTemplate) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    go->name_ = std::move(name);
    // Scene 0 marks a template: RefreshActive demands a nonzero scene, so a template never becomes
    // active, whatever its own flag says.
    go->sceneHandle_ = asTemplate ? 0 : activeScene_;
    GameObject* raw = go.get();
    // The index must be taken before the push; DestroyGameObject uses it to find the object's slot
    // without a search.
    raw->registryIndex_ = static_cast<uint32_t>(objects_.size());
    objects_.push_back(std::move(go));
    ++liveObjects_;
    raw->components_.reserve(4);  // most objects get a few components: grow once, not per component
    auto t = std::make_unique<Transform>();
    t->gameObject_ = raw;
    // CloneTree copies a component through its cloner and leaves out one that has none, so the
    // transform needs it set here by hand.
    t->cloner_ = &detail::CloneAs<Transform>;
    raw->transform_ = t.get();
    // The transform must stay the first component: Reset pops the others from the back until only
    // this one is left.
    raw->components_.push_back(std::move(t));
    raw->activeInHierarchy_ = !asTemplate;
    return raw;
}

void World::ForEachGameObject(const std::function<void(GameObject*)>& fn) const {
    // Walks by index and reads the size again each time, because the callback may create objects
    // and make the vector reallocate. Objects added meanwhile are visited too.
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]) fn(objects_[i].get());
}

void World::AdoptAsset(std::unique_ptr<Object> asset) {
    if (!asset) return;
    // DestroyNow relies on this slot to remove the asset without a search.
    asset->assetSlot_ = static_cast<uint32_t>(assets_.size());
    assets_.push_back(std::move(asset));
}

// ---------------------------------------------------------------- World: messages

void World::OnComponentAttached(Component* c) {
    // Registration happens even on an inactive object; the update passes check started_ and
    // enabledState_ before each call, so nothing runs too early.
    if (c->wantsUpdate_) {
        c->updateSlot_ = static_cast<int>(updaters_.size());
        updaters_.push_back(c);
    }
    if (c->wantsLateUpdate_) {
        c->lateUpdateSlot_ = static_cast<int>(lateUpdaters_.size());
        lateUpdaters_.push_back(c);
    }
    GameObject* go = c->gameObject_;
    if (!go->activeInHierarchy_ || suspended_) return;
    Ref<Component> ref(c);
    if (!c->awoken_) {
        // Set before the call, so that an Awake which toggles activity or enabling cannot cause a
        // second Awake.
        c->awoken_ = true;
        SafeCall(c, [&] { c->Awake(); });
    }
    // Everything is checked again, since Awake may have destroyed the component, disabled it,
    // deactivated the object or already led to OnEnable.
    if (ref && go->activeInHierarchy_ && c->isEnabledSelf() && !c->enabledState_) {
        c->enabledState_ = true;
        SafeCall(c, [&] { c->OnEnable(); });
        QueueStart(c);
    }
}

void World::QueueStart(Component* c) {
    // Start is sent once in a component's life, and startQueued_ keeps a component that is
    // disabled and enabled again before the next StartPass from being queued twice.
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    pendingStart_.emplace_back(c);
}

// Updates the flags of the whole subtree before any message is sent, so handlers see a consistent
// hierarchy. Objects whose state flipped are listed parent first. A child with activeSelf_ false
// stays inactive when its parent turns active and is not listed.
void World::RefreshActive(GameObject* go, bool parentActive, std::vector<GameObject*>& changed) {
    bool now = go->activeSelf_ && parentActive && go->sceneHandle_ != 0;
    if (now != go->activeInHierarchy_) {
        go->activeInHierarchy_ = now;
        changed.push_back(go);
    }
    for (Transform* child : go->transform_->Kids()) RefreshActive(child->gameObject_, now, changed);
}

void World::OnActiveChanged(GameObject* go) {
    Transform* p = go->transform_->parent_;
    // A root has no parent to hold it back and counts as having an active one.
    bool parentActive = p ? p->gameObject_->activeInHierarchy_ : true;
    if (go->transform_->childCount() == 0) {
        // An object without children (most of them, made by the thousand) needs no lists.
        const bool now = go->activeSelf_ && parentActive && go->sceneHandle_ != 0;
        if (now == go->activeInHierarchy_) return;
        go->activeInHierarchy_ = now;
        if (!now) SendDeactivation(go);
        else if (!suspended_) SendActivation(go);
        return;
    }
    std::vector<GameObject*> changed;
    RefreshActive(go, parentActive, changed);
    if (changed.empty()) return;
    // While activation is held back only waking waits; what goes inactive is told at once.
    std::vector<Ref<GameObject>> refs(changed.begin(), changed.end());
    // Handles are used because an earlier handler may destroy a later object. The state is read
    // again at sending time, so an object flipped back meanwhile gets the message for its present
    // state, and enabledState_ stops repeats.
    for (auto& r : refs) {
        GameObject* g = r.get();
        if (!g) continue;
        if (!g->activeInHierarchy_) SendDeactivation(g);
        else if (!suspended_) SendActivation(g);
    }
}

// Moving under another parent can change the inherited state, so the same refresh serves here; if
// the state stays the same, nothing is sent.
void World::OnParentChanged(GameObject* go) { OnActiveChanged(go); }

void World::SendActivation(GameObject* go) {
    Ref<GameObject> keep(go);
    // Indexed with a fresh size each round, as Awake or OnEnable may add components to this
    // object.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        if (!keep || !go->activeInHierarchy_) return;
        Component* c = go->components_[i].get();
        Ref<Component> ref(c);
        if (!c->awoken_) {
            c->awoken_ = true;
            SafeCall(c, [&] { c->Awake(); });
        }
        if (!keep || !ref || !go->activeInHierarchy_) continue;
        // enabledState_ means OnEnable was sent and OnDisable not yet. It keeps the two strictly
        // paired, even if activation is sent more than once.
        if (c->isEnabledSelf() && !c->enabledState_) {
            c->enabledState_ = true;
            SafeCall(c, [&] { c->OnEnable(); });
            if (ref) QueueStart(c);
        }
    }
}

void World::SendDeactivation(GameObject* go) {
    Ref<GameObject> keep(go);
    for (size_t i = 0; i < go->components_.size(); ++i) {
        if (!keep) return;
        Component* c = go->components_[i].get();
        // Deactivating the object stops a script's coroutines even if the script itself is
        // disabled. Disabling only the script, in OnEnabledChanged, does not stop them.
        if (c->kind_ == Object::Kind::Script) StopAllCoroutines(static_cast<MonoBehaviour*>(c));
        if (c->enabledState_) {
            c->enabledState_ = false;
            SafeCall(c, [&] { c->OnDisable(); });
        }
    }
}

void World::OnEnabledChanged(Behaviour* b) {
    GameObject* go = b->gameObject_;
    // On an inactive object the flag alone is enough: SendActivation reads it when the object
    // becomes active.
    if (!go->activeInHierarchy_) return;
    if (b->enabled()) {
        if (suspended_) return;  // ResumeActivation enables it
        if (!b->awoken_) {
            b->awoken_ = true;
            SafeCall(b, [&] { b->Awake(); });
        }
        // The flag is read again because Awake may have switched the behaviour off.
        if (b->enabled() && !b->enabledState_) {
            b->enabledState_ = true;
            SafeCall(b, [&] { b->OnEnable(); });
            QueueStart(b);
        }
    } else if (b->enabledState_) {
        b->enabledState_ = false;
        SafeCall(b, [&] { b->OnDisable(); });
    }
}

void World::ResumeActivation() {
    // Suspensions nest: with two open, the first resume goes from 2 to 1 and returns, and the
    // second reaches 0 and wakes the trees.
    if (suspended_ > 0) --suspended_;
    if (suspended_) return;
    std::vector<Ref<GameObject>> roots;
    // The roots are gathered before any is woken, because Awake may create objects and grow
    // objects_ during the walk.
    for (auto& o : objects_)
        if (o && !o->isTemplate() && !o->transform_->parent_) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (r) WakeTree(r.get());
}

// Wakes parents before children. Components that already had their messages are skipped by their
// flags, so running this over a tree that is partly awake sends only what is due.
void World::WakeTree(GameObject* g) {
    if (suspended_) return;
    Ref<GameObject> keep(g);
    if (g->activeInHierarchy_) SendActivation(g);
    if (!keep || !g->activeInHierarchy_) return;
    const auto& children = g->transform_->Kids();
    // A copy of the child list, since a woken child may be moved, destroyed or given siblings
    // while the loop runs.
    std::vector<Ref<Transform>> kids(children.begin(), children.end());
    for (auto& k : kids)
        if (k) WakeTree(k->gameObject_);
}

// ---------------------------------------------------------------- World: frame passes

void World::StartPass() {
    // Repeats until the queue stays empty, so components made active by a Start get their own
    // Start in this same pass.
    while (!pendingStart_.empty()) {
        auto list = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : list) {
            Component* c = ref.get();
            if (!c) continue;
            c->startQueued_ = false;
            // A component disabled before its Start is dropped here with startQueued_ already
            // cleared, so its next OnEnable queues it again.
            if (c->started_ || !c->enabledState_) continue;
            c->started_ = true;
            SafeCall(c, [&] { c->Start(); });
        }
    }
}

void World::UpdatePass() {
    // Updaters added during the pass land at the end and are reached, but are skipped while
    // started_ is false. A destroyed one leaves null in its slot, so its neighbours keep their
    // places.
    for (size_t i = 0; i < updaters_.size(); ++i) {
        Component* c = updaters_[i];
        if (!c || !c->started_ || !c->enabledState_) continue;
        SafeCall(c, [&] { c->Update(); });
    }
}

void World::LateUpdatePass() {
    for (size_t i = 0; i < lateUpdaters_.size(); ++i) {
        Component* c = lateUpdaters_[i];
        if (!c || !c->started_ || !c->enabledState_) continue;
        SafeCall(c, [&] { c->LateUpdate(); });
    }
}

void World::SendApplicationQuit() {
    std::vector<Ref<Component>> all;
    for (auto& o : objects_)
        if (o && !o->isTemplate())
            for (auto& c : o->components_)
                if (c->awoken_) all.emplace_back(c.get());
    for (auto& r : all)
        if (Component* c = r.get()) SafeCall(c, [&] { c->OnApplicationQuit(); });
}

// ---------------------------------------------------------------- World: destruction

void World::Destroy(Object* obj, float delay) {
    if (!obj) return;
    if (delay > 0.0f) {
        // The due time is absolute: a delay of 2.5 asked for at 10.0 falls due at 12.5. The object
        // is not marked pending until then, so IsDestroyPending stays false during the wait.
        delayedDestroys_.push_back({RefBase(obj), Time::timeAsDouble() + delay});
        return;
    }
    // Keeps an object from being queued twice when it is destroyed repeatedly before the pass.
    if (obj->destroyPending_) return;
    obj->destroyPending_ = true;
    destroyQueue_.emplace_back(obj);
}

void World::CallAfterDestroyPass(std::function<void()> fn) {
    if (fn) afterDestroy_.push_back(std::move(fn));
}

void World::DestroyImmediate(Object* obj) {
    if (!obj) return;
    // The registry is compacted by the destroy pass: a pass iterating it now must not shift.
    DestroyNow(obj);
}

void World::DestroyPass() {
    if (!delayedDestroys_.empty()) {
        // Due entries go through Destroy with no delay, which puts them in the queue emptied just
        // below, so they die in this pass. Targets that are already gone are dropped.
        double now = Time::timeAsDouble();
        std::vector<Delayed> keep;
        for (auto& d : delayedDestroys_) {
            if (!d.target.object()) continue;
            if (d.time <= now) Destroy(d.target.object(), 0.0f);
            else keep.push_back(d);
        }
        delayedDestroys_ = std::move(keep);
    }
    // OnDestroy may queue further objects; looping until the queue is empty destroys them in the
    // same pass.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : queue) {
            if (Object* o = r.object()) DestroyNow(o);
            // Let go of the handle state now, with the object's other blocks: freed together,
            // they are reused together, and the next objects made keep their parts side by side.
            r.Reset();
        }
    }
    // Holes are closed only after the queue is done, so slots stay put while objects are being
    // destroyed, and before the callbacks, which then see a packed registry.
    if (needsCompaction_) Compact();
    // Callbacks may add callbacks, and those also run now. Objects they pass to Destroy wait for
    // the next pass, because the queue is not emptied again here.
    while (!afterDestroy_.empty()) {
        auto calls = std::move(afterDestroy_);
        afterDestroy_.clear();
        for (auto& fn : calls) Debug::Contained(fn, "after the destroy pass");
    }
}

void World::DestroyNow(Object* obj) {
    if (obj->kind_ == Object::Kind::GameObject) {
        DestroyGameObject(static_cast<GameObject*>(obj));
    } else if (obj->kind_ == Object::Kind::Component || obj->kind_ == Object::Kind::Script) {
        auto* c = static_cast<Component*>(obj);
        if (dynamic_cast<Transform*>(c) && c->gameObject_ && c->gameObject_->transform_ == c) {
            Debug::LogError("A transform cannot be destroyed on its own; destroy its game object", c);
            // The refused transform lives on, so it must not keep reporting itself as pending.
            c->destroyPending_ = false;
            return;
        }
        DestroyComponent(c);
    } else {
        const size_t slot = obj->assetSlot_;
        // The pointer comparison decides whether the world owns this object; the slot number alone
        // does not prove it.
        if (slot < assets_.size() && assets_[slot].get() == obj) {
            // Order does not matter: the last takes the freed slot.
            auto owned = std::move(assets_[slot]);
            // With three assets and slot 0 destroyed, the asset at 2 moves to 0, its assetSlot_
            // becomes 0 and the empty tail is popped. The destroyed asset is freed at the end of
            // the block, when the list is consistent again.
            if (slot + 1 != assets_.size()) {
                assets_[slot] = std::move(assets_.back());
                assets_[slot]->assetSlot_ = static_cast<uint32_t>(slot);
            }
            assets_.pop_back();
        } else if (obj->life_) {
            // Shared assets (textures, sprites) stay in memory for their owners; handles go dead.
            obj->life_->object = nullptr;
        }
    }
}

namespace {
// Lists an object before its children. The callers' order depends on it: messages go forward from
// the parent, freeing goes backward from the leaves.
void CollectSubtree(GameObject* g, std::vector<Ref<GameObject>>& out) {
    out.emplace_back(g);
    for (Transform* t : g->transform()->children()) CollectSubtree(t->gameObject(), out);
}
} // namespace

void World::DestroyGameObject(GameObject* go) {
    Ref<GameObject> keep(go);
    // The subtree in pre-order, in a list kept from earlier passes (OnDestroy may destroy more
    // meanwhile, so each call takes a list of its own).
    struct Lease {
        std::vector<std::vector<Ref<GameObject>>>& spares;
        std::vector<Ref<GameObject>> list;
        explicit Lease(std::vector<std::vector<Ref<GameObject>>>& s) : spares(s) {
            if (!spares.empty()) {
                list = std::move(spares.back());
                spares.pop_back();
            }
        }
        // Hands the list back on every way out, including the early return below. clear() drops
        // the handles but keeps the capacity, which spares the next call an allocation.
        ~Lease() {
            list.clear();
            spares.push_back(std::move(list));
        }
    } lease(subtreeLists_);
    std::vector<Ref<GameObject>>& refs = lease.list;
    CollectSubtree(go, refs);
    // The first of three rounds: the whole subtree is deactivated before any OnDestroy is sent,
    // and nothing is freed until both rounds of messages are over.
    for (auto& r : refs) {
        GameObject* g = r.get();
        if (!g) continue;
        g->destroyPending_ = true;
        bool wasActive = g->activeInHierarchy_;
        g->activeInHierarchy_ = false;
        if (wasActive) SendDeactivation(g);
        else
            for (auto& c : g->components_)
                if (c->kind_ == Object::Kind::Script) StopAllCoroutines(static_cast<MonoBehaviour*>(c.get()));
    }
    for (auto& r : refs) {
        GameObject* g = r.get();
        if (!g) continue;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            // OnDestroy pairs with Awake, so a component that never woke gets none.
            if (c->awoken_) SafeCall(c, [&] { c->OnDestroy(); });
            // OnDestroy may already have freed this object; leaving now avoids reading its
            // component list again.
            if (!r) break;
        }
    }
    // A nested destroy from a handler may have finished the job, and then there is nothing left to
    // detach.
    if (!keep) return;
    // Only the top of the subtree is taken off its parent, since the parents of the others are
    // being freed as well.
    if (Transform* p = go->transform_->parent_) {
        p->RemoveChild(go->transform_);
        p->OnChildrenChanged();
    }
    go->transform_->parent_ = nullptr;
    // Free children first so nothing points at a freed parent.
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        GameObject* g = it->get();
        if (!g) continue;
        for (auto& c : g->components_) Unregister(c.get());
        size_t idx = g->registryIndex_;
        if (idx < objects_.size() && objects_[idx].get() == g) {
            // Frees the object but leaves a null slot, so the registryIndex_ of the others stays
            // valid until Compact renumbers them.
            objects_[idx].reset();
            --liveObjects_;
            needsCompaction_ = true;
        }
    }
}

void World::DestroyComponent(Component* c) {
    GameObject* go = c->gameObject_;
    Ref<Component> ref(c);
    if (c->kind_ == Object::Kind::Script) StopAllCoroutines(static_cast<MonoBehaviour*>(c));
    if (c->enabledState_) {
        c->enabledState_ = false;
        SafeCall(c, [&] { c->OnDisable(); });
    }
    if (ref && c->awoken_) SafeCall(c, [&] { c->OnDestroy(); });
    // The component may have been freed by its own OnDisable or OnDestroy.
    if (!ref) return;
    Unregister(c);
    if (go) {
        auto& comps = go->components_;
        auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
        // The object owns the component through this list, so erasing the entry frees it;
        // Unregister must come first, or the update lists would keep a dangling pointer.
        if (it != comps.end()) comps.erase(it);
    }
}

void World::Unregister(Component* c) {
    // The slot is cleared only if it still holds this component, and set to null rather than
    // erased so that a running update pass does not skip a neighbour.
    if (c->updateSlot_ >= 0 && c->updateSlot_ < static_cast<int>(updaters_.size()) && updaters_[c->updateSlot_] == c)
        updaters_[c->updateSlot_] = nullptr;
    if (c->lateUpdateSlot_ >= 0 && c->lateUpdateSlot_ < static_cast<int>(lateUpdaters_.size()) &&
        lateUpdaters_[c->lateUpdateSlot_] == c)
        lateUpdaters_[c->lateUpdateSlot_] = nullptr;
    c->updateSlot_ = c->lateUpdateSlot_ = -1;
    needsCompaction_ = true;
}

// Closes the holes while keeping the order, so update order does not change. From [A, null, C], C
// moves to index 1, its stored index becomes 1 and the size drops to 2.
void World::Compact() {
    needsCompaction_ = false;
    size_t n = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (!objects_[i]) continue;
        objects_[i]->registryIndex_ = static_cast<uint32_t>(n);
        if (i != n) objects_[n] = std::move(objects_[i]);
        ++n;
    }
    objects_.resize(n);
    // The member pointer tells which of the two slot fields belongs to the list being packed.
    auto compactList = [](std::vector<Component*>& list, int Component::*slot) {
        size_t m = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) continue;
            list[i]->*slot = static_cast<int>(m);
            list[m++] = list[i];
        }
        list.resize(m);
    };
    compactList(updaters_, &Component::updateSlot_);
    compactList(lateUpdaters_, &Component::lateUpdateSlot_);
}

void World::DestroySceneObjects(int sceneHandle) {
    std::vector<Ref<GameObject>> roots;
    // Only roots are gathered; DestroyGameObject takes their children along.
    for (auto& o : objects_)
        if (o && o->sceneHandle_ == sceneHandle && !o->transform_->parent_) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (r) DestroyGameObject(r.get());
    Compact();
}

// ---------------------------------------------------------------- World: instantiate

GameObject* World::Instantiate(const GameObject* original, Transform* parent, bool worldStays, int sceneHandle,
                               const Pose* pose) {
    if (!original) throw MissingReferenceException("The object you want to instantiate is null");
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::unique_ptr<GameObject>> created;
    detail::CloneContext ctx;
    // Set only around CloneTree. It must be null again before the copies wake, or handles copied
    // in their Awake would be noted too.
    detail::g_cloneContext = &ctx;
    GameObject* root = nullptr;
    try {
        root = CloneTree(original, map, created);
    } catch (...) {
        // Cleared before unwinding: ctx dies before the half-made copies in created, and their
        // handles would otherwise erase themselves from a destroyed set.
        detail::g_cloneContext = nullptr;
        throw;
    }
    detail::g_cloneContext = nullptr;
    for (RefBase* r : ctx.refs) {
        // A handle to something inside the original tree moves to its counterpart, so a parent's
        // handle to its own child now names the copied child. Handles to objects outside the tree
        // are not in the map and stay as they are.
        auto it = map.find(r->object());
        if (it != map.end()) r->Reset(it->second);
    }
    root->name_ = original->name_ + "(Clone)";
    int scene = parent ? parent->gameObject_->sceneHandle_ : sceneHandle;
    // A parent decides the scene, even scene 0, which keeps a copy under a template inactive.
    // Without a parent, 0 falls back to the active scene.
    if (scene == 0 && !parent) scene = activeScene_;
    // Register in pre-order (created is in pre-order), messages held until the tree is whole.
    std::vector<GameObject*> order;
    for (auto& g : created) {
        order.push_back(g.get());
        GameObject* raw = g.get();
        raw->sceneHandle_ = scene;
        // Starts as inactive so that OnActiveChanged finds a change and sends the first Awake and
        // OnEnable.
        raw->activeInHierarchy_ = false;
        raw->registryIndex_ = static_cast<uint32_t>(objects_.size());
        objects_.push_back(std::move(g));
        ++liveObjects_;
    }
    // The slots are given here rather than through OnComponentAttached, which would wake each
    // component before its tree is linked and placed.
    for (GameObject* g : order)
        for (auto& c : g->components_) {
            if (c->wantsUpdate_) {
                c->updateSlot_ = static_cast<int>(updaters_.size());
                updaters_.push_back(c.get());
            }
            if (c->wantsLateUpdate_) {
                c->lateUpdateSlot_ = static_cast<int>(lateUpdaters_.size());
                lateUpdaters_.push_back(c.get());
            }
        }
    Transform* t = root->transform_;
    if (parent) {
        Vector3 wp = original->transform_->position();
        Quaternion wr = original->transform_->rotation();
        Vector3 ws = original->transform_->lossyScale();
        t->parent_ = parent;
        parent->AddChild(t);
        if (worldStays) {
            t->SetPosition(wp);
            t->SetRotation(wr);
            Vector3 ps = parent->lossyScale();
            // Divides the world scale by the parent's on each axis: 2 under a parent of 4 gives a
            // local 0.5. A parent axis of 0 yields 0 instead of a division by zero.
            t->localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        }
        parent->OnChildrenChanged();
        t->OnParentChanged();
    }
    // Applied after parenting, so the values are taken as world ones, and before waking, so Awake
    // already sees the final place.
    if (pose) {
        t->SetPosition(pose->position);
        t->SetRotation(pose->rotation);
    }
    t->MarkChanged();
    OnActiveChanged(root);
    // Only now: Instantiate calls made by the copies' Awake or OnEnable set it meanwhile.
    lastCloneMap_ = std::move(map);
    return root;
}

// Accepts the original game object, any object below it, or a copied component of these; anything
// else gives null.
Object* World::MappedCopy(const Object* original) const {
    auto it = lastCloneMap_.find(original);
    return it == lastCloneMap_.end() ? nullptr : it->second;
}

GameObject* World::CloneTree(const GameObject* orig, std::unordered_map<const Object*, Object*>& map,
                      std::vector<std::unique_ptr<GameObject>>& created) {
    auto holder = std::unique_ptr<GameObject>(new GameObject());
    GameObject* copy = holder.get();
    // Stored before the children are cloned, which puts created in parent-first order and gives
    // the copy an owner if a later step throws.
    created.push_back(std::move(holder));
    copy->name_ = orig->name_;
    copy->layer_ = orig->layer_;
    copy->tag_ = orig->tag_;
    copy->activeSelf_ = orig->activeSelf_;
    map[orig] = copy;
    for (const auto& c : orig->components_) {
        Component* cc = c->cloner_ ? c->cloner_(*c) : nullptr;
        if (!cc) {
            Debug::LogError("Component " + c->TypeName() + " cannot be copied and was left out", orig);
            continue;
        }
        cc->gameObject_ = copy;
        cc->cloner_ = c->cloner_;
        copy->components_.emplace_back(cc);
        if (c.get() == orig->transform_) copy->transform_ = static_cast<Transform*>(cc);
        // Components are mapped as well as game objects, so that handles to a component can be
        // re-pointed too.
        map[c.get()] = cc;
    }
    for (Transform* child : orig->transform_->Kids()) {
        GameObject* cc = CloneTree(child->gameObject_, map, created);
        // Copying a transform copies only its local pose, so both directions of the link are
        // rebuilt here, in the original sibling order.
        cc->transform_->parent_ = copy->transform_;
        copy->transform_->AddChild(cc->transform_);
    }
    return copy;
}

} // namespace engine

// The variable exists for its initializer, which registers the world's reset during static
// initialization; the world itself is touched only when that callback runs.
[[maybe_unused]] static const bool kStaticResetRegistered = engine::StaticReset::Register([] { engine::World::Get().Reset(); }, engine::StaticReset::Stage::World);
