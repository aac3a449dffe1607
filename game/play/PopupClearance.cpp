/*
 * Polls the popups and, only when one comes up or the last one goes, saves and zeroes the scales
 * underneath or puts them back.
 */
#include "game/play/PopupClearance.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace bv {

void PopupClearance::Update(float) {
    const bool up = std::any_of(Popups.begin(), Popups.end(), [](const Ref<SceneObject>& p) {
        const SceneObject* o = p.Get();
        return o && o->ActiveInHierarchy() && o->localScale.x > 0.0f;
    });
    // Without this, a second update under an open popup would save the zeroed scales and later
    // restore zero.
    if (up == up_) return;
    up_ = up;
    if (up) {
        for (const Ref<SceneObject>& ref : Underneath)
            if (SceneObject* o = ref.Get()) {
                putAway_.push_back({ref, o->localScale});
                o->localScale = Vec3{};
            }
        return;
    }
    for (const PutAway& p : putAway_)
        if (SceneObject* o = p.object.Get()) o->localScale = p.scale;
    putAway_.clear();
}

}  // namespace bv
