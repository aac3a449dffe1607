#include "engine/ui/PressGuard.h"

#include "engine/scene/Engine.h"
#include <vector>

#include "engine/ui/Button.h"

namespace bv {

namespace {

bool AtFullScale(const SceneObject& o) { return o.localScale.x >= 1.0f && o.localScale.y >= 1.0f; }

// Guards register while enabled, so that the question asked before every press, and every
// frame while the focus ring shows, needs no walk of the scene.
std::vector<PressGuard*>& LiveGuards() {
    static std::vector<PressGuard*> guards;
    return guards;
}

const SceneObject& RootOf(const SceneObject& o) {
    const SceneObject* root = &o;
    while (root->Parent()) root = root->Parent();
    return *root;
}

}  // namespace

void PressGuard::Update(float) {
    if (!AtFullScale(Object()))
        fullSince_ = -1;
    else if (fullSince_ < 0)
        fullSince_ = GetEngine().RealMicros();
}

bool PressGuard::Holding() const {
    if (holds_ > 0) return true;
    if (settleSeconds <= 0) return false;
    // Seen at full scale only from the frame after it got there: the scale tween runs after
    // the updates. A frame late is still "about" the settle time, never early.
    if (fullSince_ < 0 || !AtFullScale(Object())) return true;
    const auto settle = static_cast<std::int64_t>(static_cast<double>(settleSeconds) * 1e6 + 0.5);
    return GetEngine().RealMicros() - fullSince_ < settle;
}

bool PressGuard::Allows(const Button& button) {
    for (const SceneObject* o = &button.Object(); o; o = o->Parent())
        if (const auto* guard = o->GetComponent<PressGuard>(); guard && guard->IsLive() && guard->Holding()) return false;
    return !ScreenHeld(button.Object());
}

bool PressGuard::ScreenHeld(const SceneObject& inScene) {
    // A whole-screen guard covers its own scene: the outside services' overlays, which live
    // across scenes, stay pressable (an ad's close button while a fade waits under it).
    const SceneObject& root = RootOf(inScene);
    for (const PressGuard* guard : LiveGuards())
        if (guard->wholeScreen && guard->IsLive() && guard->Holding() && &RootOf(guard->Object()) == &root) return true;
    return false;
}

void PressGuard::OnEnable() { LiveGuards().push_back(this); }

void PressGuard::OnDisable() { std::erase(LiveGuards(), this); }

}  // namespace bv
