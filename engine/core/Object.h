#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/BlockPool.h"

namespace engine {

class Object;
class GameObject;

// Thrown when code uses a handle whose object was destroyed (or never set).
class MissingReferenceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
// Shared by an object and every handle to it; cleared when the object is destroyed.
struct ObjectLife {
    Object* object = nullptr;
    std::atomic<uint32_t> holders{1};  // the object itself and every handle
};

// The counted pointer to a life that objects and handles hold: a shared_ptr's job at half its
// size and without a control block of its own, as every game object and component has one.
// Counting is atomic: handles may be copied and dropped on any thread.
class LifePtr {
public:
    LifePtr() = default;
    LifePtr(std::nullptr_t) {}
    LifePtr(const LifePtr& o) noexcept : p_(o.p_) { Hold(); }
    LifePtr(LifePtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    LifePtr& operator=(const LifePtr& o) noexcept {
        if (p_ != o.p_) {
            LifePtr keep(o);
            Swap(keep);
        }
        return *this;
    }
    LifePtr& operator=(LifePtr&& o) noexcept {
        LifePtr keep(std::move(o));
        Swap(keep);
        return *this;
    }
    LifePtr& operator=(std::nullptr_t) noexcept {
        LifePtr none;
        Swap(none);
        return *this;
    }
    ~LifePtr() { Release(); }

    // A new life, held once by the pointer made.
    static LifePtr Make() {
        LifePtr p;
        p.p_ = new (BlockPool::Allocate(sizeof(ObjectLife))) ObjectLife();
        return p;
    }

    ObjectLife* get() const { return p_; }
    ObjectLife* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const LifePtr& o) const { return p_ == o.p_; }
    // How many objects and handles hold the life (for tests).
    uint32_t holders() const { return p_ ? p_->holders.load(std::memory_order_relaxed) : 0; }

private:
    void Swap(LifePtr& o) noexcept {
        ObjectLife* t = p_;
        p_ = o.p_;
        o.p_ = t;
    }
    void Hold() const noexcept {
        if (p_) p_->holders.fetch_add(1, std::memory_order_relaxed);
    }
    void Release() noexcept {
        if (p_ && p_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            p_->~ObjectLife();
            BlockPool::Free(p_, sizeof(ObjectLife));
        }
        p_ = nullptr;
    }
    ObjectLife* p_ = nullptr;
};
} // namespace detail

// Base of everything the engine owns: game objects, components and assets.
// Copying gives a new identity with the same name (how Instantiate copies).
class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Game objects and components come and go by the thousand; they live in pooled blocks.
    static void* operator new(size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* p, size_t size) noexcept { BlockPool::Free(p, size); }

    // Game objects and assets keep a name of their own (NamedObject); a component answers with
    // its game object's.
    virtual const std::string& name() const = 0;
    virtual void SetName(std::string name) = 0;
    int GetInstanceID() const { return instanceId_; }

    // Deferred to the end of the frame (or `delaySeconds` of game time later). A second call is a no-op.
    static void Destroy(Object* obj, float delaySeconds = 0.0f);
    static void DestroyImmediate(Object* obj);
    static bool IsDestroyPending(const Object* obj);
    // Keeps a root game object (or a component's root object) across Single scene loads.
    static void DontDestroyOnLoad(Object* obj);

    const detail::LifePtr& life() const { return life_; }

protected:
    friend class World;
    // What the object is, for the world's hot paths (a destroy pass of thousands), where a
    // dynamic_cast per object and component would cost more than the rest of the work.
    enum class Kind : unsigned char { Other, GameObject, Component, Script };

private:
    detail::LifePtr life_;
    int instanceId_;
    // Where the world keeps this object when it owns it as an asset; npos otherwise.
    uint32_t assetSlot_ = static_cast<uint32_t>(-1);

protected:
    Kind kind_ = Kind::Other;

private:
    bool destroyPending_ = false;
};

// An object with a name of its own: game objects and assets.
class NamedObject : public Object {
public:
    NamedObject() = default;
    explicit NamedObject(std::string name) : name_(std::move(name)) {}
    NamedObject(const NamedObject& other) : Object(other), name_(other.name_) {}

    const std::string& name() const override { return name_; }
    void SetName(std::string name) override { name_ = std::move(name); }

protected:
    friend class World;
    std::string name_;
};

// A weak handle: tests false once its object is destroyed. Using a dead handle throws
// MissingReferenceException. Handles copied while Instantiate copies a hierarchy are re-pointed
// at the copies when they point inside it.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* obj) : life_(obj ? obj->life() : nullptr) {}
    RefBase(const RefBase& o);
    RefBase(RefBase&& o) noexcept : life_(std::move(o.life_)) {}
    RefBase& operator=(const RefBase& o);
    RefBase& operator=(RefBase&& o) noexcept {
        life_ = std::move(o.life_);
        return *this;
    }
    ~RefBase();

    Object* object() const { return life_ ? life_->object : nullptr; }
    const detail::LifePtr& life() const { return life_; }
    void Reset(const Object* obj = nullptr) { life_ = obj ? obj->life() : nullptr; }

protected:
    detail::LifePtr life_;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) : RefBase(obj) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : RefBase(o.get()) {}

    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return object() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    T* Checked() const {
        T* p = get();
        if (!p)
            throw MissingReferenceException(life_ ? "The object of this reference has been destroyed"
                                                  : "The reference is not set to an object");
        return p;
    }
};


} // namespace engine
