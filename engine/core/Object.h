#pragma once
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
};
} // namespace detail

// Base of everything the engine owns: game objects, components and assets.
// Copying gives a new identity with the same name (how Instantiate copies).
class Object {
public:
    Object();
    explicit Object(std::string name);
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Game objects and components come and go by the thousand; they live in pooled blocks.
    static void* operator new(size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* p, size_t size) noexcept { BlockPool::Free(p, size); }

    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    int GetInstanceID() const { return instanceId_; }

    // Deferred to the end of the frame (or `delaySeconds` of game time later). A second call is a no-op.
    static void Destroy(Object* obj, float delaySeconds = 0.0f);
    static void DestroyImmediate(Object* obj);
    static bool IsDestroyPending(const Object* obj);
    // Keeps a root game object (or a component's root object) across Single scene loads.
    static void DontDestroyOnLoad(Object* obj);

    const std::shared_ptr<detail::ObjectLife>& life() const { return life_; }

protected:
    friend class World;
    // What the object is, for the world's hot paths (a destroy pass of thousands), where a
    // dynamic_cast per object and component would cost more than the rest of the work.
    enum class Kind : unsigned char { Other, GameObject, Component, Script };
    std::string name_;
    Kind kind_ = Kind::Other;

private:
    int instanceId_;
    bool destroyPending_ = false;
    // Where the world keeps this object when it owns it as an asset; npos otherwise.
    size_t assetSlot_ = static_cast<size_t>(-1);
    std::shared_ptr<detail::ObjectLife> life_;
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
    void Reset(const Object* obj = nullptr) { life_ = obj ? obj->life() : nullptr; }

protected:
    std::shared_ptr<detail::ObjectLife> life_;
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
