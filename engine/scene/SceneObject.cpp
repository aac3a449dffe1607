/*
 * Keeps the scene tree and turns changes in it into component callbacks. SetActive, CreateChild
 * and SetParent end in RefreshActivity, which carries the effective active state down the subtree;
 * it and Attach hand components to RefreshComponent, which compares the wanted state with live_
 * and calls Awake, OnEnable or OnDisable. Changes are reported to the engine through TreeChanged.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/scene/Engine.h"

namespace bv {

SceneObject::SceneObject(Engine& engine, std::string objectName) : name(std::move(objectName)), engine_(&engine) {}

SceneObject::~SceneObject() {
    // Children first, so that nothing below outlives its parent's token.
    children_.clear();
    components_.clear();
}

SceneObject& SceneObject::CreateChild(std::string childName) {
    auto child = std::make_unique<SceneObject>(*engine_, std::move(childName));
    SceneObject& ref = *child;
    child->parent_ = this;
    children_.push_back(std::move(child));
    engine_->TreeChanged();
    // A new child starts with activeInHierarchy_ false, so this wakes it under an active parent
    // and does nothing under an inactive one.
    ref.RefreshActivity();
    return ref;
}

void SceneObject::SetParent(SceneObject& newParent) {
    if (&newParent == parent_ || !parent_) return;
    for (auto* p = &newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    // Ownership is taken out before the erase, which would otherwise delete this object.
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    parent_ = &newParent;
    newParent.children_.push_back(std::move(self));
    engine_->TreeChanged();
    RefreshActivity();
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& c : cur->children_)
            if (!c->pendingDestroy_ && c->name == part) {
                next = c.get();
                break;
            }
        cur = next;
        // For "A/B" the first round looks for "A" and leaves "B"; an empty path returns this
        // object itself.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(cur);
}

SceneObject* SceneObject::FindDescendant(std::string_view n, bool activeOnly) {
    if (pendingDestroy_ || (activeOnly && !activeInHierarchy_)) return nullptr;
    if (name == n) return this;
    for (size_t i = 0; i < children_.size(); ++i)
        if (auto* f = children_[i]->FindDescendant(n, activeOnly)) return f;
    return nullptr;
}

std::string SceneObject::Path() const {
    // With root R above A above B, B gives "A/B".
    if (!parent_ || !parent_->parent_) return name;  // engine roots are not part of paths
    return parent_->Path() + "/" + name;
}

int SceneObject::SiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivity();
}

Component& SceneObject::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    // MarkPendingDestroy may already have run here, so a late component takes over the mark.
    c->objectGoing_ = pendingDestroy_;
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_->TreeChanged();
    RefreshComponent(ref);
    return ref;
}

void SceneObject::RefreshComponent(Component& c) {
    if (c.destroyed_) return;
    if (activeInHierarchy_ && !c.awoken_) {
        // Set before the call, so that a refresh caused from within Awake does not run it again.
        c.awoken_ = true;
        Engine::Guard(&c, "Awake", [&] { c.Awake(); });
    }
    // Worked out after Awake, which may itself disable or destroy the component.
    bool shouldLive = activeInHierarchy_ && c.enabled_ && !c.destroyed_ && !pendingDestroy_;
    if (shouldLive != c.live_) engine_->TreeChanged();
    if (shouldLive && !c.live_) {
        c.live_ = true;
        if (!c.started_ && !c.startQueued_) engine_->QueueStart(c);
        Engine::Guard(&c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!shouldLive && c.live_) {
        c.live_ = false;
        Engine::Guard(&c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void SceneObject::RefreshActivity() {
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    bool now = activeSelf_ && parentActive;
    // Descendants depend on this object only through this value, so if it stays the same the walk
    // can stop.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    engine_->TreeChanged();
    // Indexed, with the size read afresh, because callbacks may add components and reallocate the
    // vector; the reference stays good, since the vector holds pointers.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!now) engine_->scheduler_.Cancel(c);  // routines and calls end when the object goes inactive
        RefreshComponent(c);
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActivity();
}

void SceneObject::MarkPendingDestroy() {
    pendingDestroy_ = true;
    for (auto& c : components_) c->objectGoing_ = true;
    engine_->TreeChanged();
    for (auto& c : children_) c->MarkPendingDestroy();
}

}  // namespace bv
