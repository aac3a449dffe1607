#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace bv {

class Engine;

/// A node of the scene tree. A parent owns its children and its components.
class SceneObject : public Trackable {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    std::string name;
    Vec3 localPosition;
    Vec3 localScale = Vec3::One();
    Vec3 localRotation;  // degrees; drawing uses z

    Engine& GetEngine() const { return *engine_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    /// Destroy has been asked for; the object goes at the end of the frame.
    bool PendingDestroy() const { return pendingDestroy_; }

    SceneObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
    /// Creates a child; it is active and joins the next frame's start pass.
    SceneObject& CreateChild(std::string childName);
    /// Moves this object (with its subtree) under another parent, keeping local values.
    void SetParent(SceneObject& newParent);
    /// Direct child by name, or a '/'-separated path of names below this object.
    SceneObject* FindChild(std::string_view path) const;
    /// First object named `n` in this subtree (this object first, then depth first).
    SceneObject* FindDescendant(std::string_view n, bool activeOnly = true);
    /// Names from the root down, joined with '/'.
    std::string Path() const;
    int SiblingIndex() const;

    /// Adds a component; it wakes at once if the object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_) {
            if (!includeInactive && !ch->activeSelf_) continue;
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Engine;
    friend class Component;

    Component& Attach(std::unique_ptr<Component> c);
    void RefreshActivity();
    void RefreshComponent(Component& c);
    void MarkPendingDestroy();

    Engine* engine_;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
};

template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Load(Ref<T>& v, const Json& j, LoadContext& ctx) {
        SceneObject* o = detail::LoadObjectPath(j, ctx);
        if (!o) {
            v = nullptr;
            return;
        }
        T* c = o->GetComponent<T>();
        if (!c) detail::ThrowNoComponent(j, T::TypeName);
        v = c;
    }
    static void Dump(const Ref<T>& v, Json& out) { DumpComponentOwnerName(v.Get(), out); }
};

}  // namespace bv
