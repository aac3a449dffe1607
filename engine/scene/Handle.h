#pragma once
#include <memory>

namespace bv {

/// Shared flag that an engine object clears when it is really destroyed.
struct LifeToken {
    bool alive = true;
};

/// Weak reference to a scene object or component: tests empty once the target is destroyed.
/// It never keeps the target alive and never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : target_(other.Get()), token_(other.Token()), life_(target_ ? other.Life() : nullptr) {}

    void Reset(T* target) {
        target_ = target;
        token_ = target ? target->LifeTokenPtr() : std::weak_ptr<LifeToken>{};
        life_ = token_.lock().get();
    }

    T* Get() const {
        // Refs live on the game thread, where a target cannot go while this runs: the token is
        // only looked at, not shared (an atomic share and release per ask was a good part of
        // a frame with many buttons).
        return !token_.expired() && life_->alive ? target_ : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    const std::weak_ptr<LifeToken>& Token() const { return token_; }
    const LifeToken* Life() const { return life_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

private:
    T* target_ = nullptr;
    std::weak_ptr<LifeToken> token_;
    // The token itself, read only while token_ says it is there.
    const LifeToken* life_ = nullptr;
};

/// Base of everything a Ref can point at.
class Trackable {
public:
    Trackable() : token_(std::make_shared<LifeToken>()) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { token_->alive = false; }
    std::weak_ptr<LifeToken> LifeTokenPtr() const { return token_; }

protected:
    void MarkDead() { token_->alive = false; }

private:
    std::shared_ptr<LifeToken> token_;
};

}  // namespace bv
