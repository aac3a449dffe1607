#pragma once
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace bv {

class SceneObject;

/// Clears the play screen away from under a floor-end popup while it is up: dimmed behind
/// it, the controls, the monster and the top bar would only peek out round its frame and
/// behind its buttons. They are shrunk to nothing rather than switched off, so that the
/// game's own showing and hiding of them (a spent extra-rolls button) is left as it was; they
/// come back at their own size when the popup has gone (a continue). The dice board stays as
/// the popup's backdrop.
class PopupClearance : public Behaviour<PopupClearance> {
public:
    static constexpr const char* TypeName = "PopupClearance";
    static void Describe(TypeBuilder<PopupClearance>& b) {
        b.Field("Popups", &PopupClearance::Popups)
            .Field("Underneath", &PopupClearance::Underneath)
            .DumpOnly("cleared", [](const PopupClearance& c) { return c.Cleared(); });
    }

    /// Popups that open from scale 0; one counts as up from its first growth.
    std::vector<Ref<SceneObject>> Popups;
    /// What is put away while one is up.
    std::vector<Ref<SceneObject>> Underneath;

    bool Cleared() const { return up_; }

protected:
    void Update(float deltaTime) override;
    /// Follows the popups' scale.
    std::int64_t UpdateDue() const override { return kDueNever; }

private:
    struct PutAway {
        Ref<SceneObject> object;
        Vec3 scale;
    };
    std::vector<PutAway> putAway_;
    bool up_ = false;
};

}  // namespace bv
