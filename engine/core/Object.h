#pragma once
// Engine objects and weak handles.
//
// Every engine object (game objects, components, assets) has a name and an identity.
// Code that keeps another object holds an engine::Ref<T>: it reads as absent once the
// object has been destroyed, so "does it still exist" is one test: `if (!target)`.
// Raw pointers are fine for the span of one call; never keep one across frames.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared by an object and every handle to it; cleared when the object is destroyed.
struct ObjectSlot {
    Object* object = nullptr;
};
}  // namespace detail

class Object {
public:
    Object();
    explicit Object(std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& Name() const { return name_; }
    void SetName(std::string_view name) { name_.assign(name.data(), name.size()); }
    // Unique for the process; never reused.
    std::int64_t GetInstanceID() const { return id_; }
    // True once the object has been destroyed (handles read as absent from then on).
    bool IsDestroyed() const { return slot_->object == nullptr; }
    // True between a deferred Destroy request and the end of the frame that carries it out.
    bool IsDestroyPending() const { return destroyPending_; }
    // True while an immediate destruction runs the object's OnDisable and OnDestroy hooks.
    bool IsBeingDestroyed() const { return beingDestroyed_; }

    const std::shared_ptr<detail::ObjectSlot>& Slot() const { return slot_; }

    // Deferred destruction: the object goes away at the end of the current frame
    // (after `delaySeconds` of scaled time when given). Safe to call twice.
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    // Immediate destruction, for the engine's own use (and editor-style tools).
    static void DestroyImmediate(Object* object);

protected:
    // Marks the object as gone: every handle reads absent. Called by the owner's teardown.
    void MarkDestroyed() { slot_->object = nullptr; }
    friend class World;
    friend class GameObject;

private:
    std::string name_;
    std::int64_t id_;
    std::shared_ptr<detail::ObjectSlot> slot_;
    bool destroyPending_ = false;
    bool beingDestroyed_ = false;
};

// A weak handle to an engine object. Reads as null once the object is destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : slot_(object ? object->Slot() : nullptr), ptr_(object) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return (slot_ && slot_->object) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    // True when the handle was given an object at all, even one destroyed since.
    bool WasAssigned() const { return slot_ != nullptr; }

    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    std::shared_ptr<detail::ObjectSlot> slot_;
    T* ptr_ = nullptr;
};

// Checked downcast of a handle: null when the object is absent or of another type.
template <typename T, typename U>
Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

}  // namespace engine
