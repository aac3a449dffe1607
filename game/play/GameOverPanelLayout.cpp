#include "game/play/GameOverPanelLayout.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Sprite.h"

namespace bv {

void GameOverPanelLayout::Start() {
    SceneObject* panel = Panel.Get();
    if (!panel) return;
    if (auto* s = panel->GetComponent<Sprite>()) {
        panelSprite_ = *s;
        fullHeight_ = s->height;
    }
    panelPosition_ = panel->localPosition;
    const std::array<SceneObject*, 3> moved{Ribbon.Get(), Caption.Get(), FloorNumber.Get()};
    for (std::size_t i = 0; i < moved.size(); ++i)
        if (moved[i]) movedPositions_[i] = moved[i]->localPosition;
}

void GameOverPanelLayout::Update(float) {
    const SceneObject* button = ContinueAD.Get();
    const bool compact = button && !button->ActiveSelf();
    if (compact != compact_) Apply(compact);
}

void GameOverPanelLayout::Apply(bool compact) {
    compact_ = compact;
    SceneObject* panel = Panel.Get();
    Sprite* sprite = panelSprite_.Get();
    if (!panel || !sprite) return;
    // The panel loses `cut` from its top: its centre comes down by half of that, and the
    // children that hang from the top edge come down by the other half (relative to it).
    const float cut = compact ? static_cast<float>(fullHeight_ - compactHeight) : 0.0f;
    sprite->height = compact ? compactHeight : fullHeight_;
    panel->localPosition = panelPosition_ - Vec3{0, cut / 2, 0};
    const std::array<SceneObject*, 3> moved{Ribbon.Get(), Caption.Get(), FloorNumber.Get()};
    for (std::size_t i = 0; i < moved.size(); ++i) {
        if (!moved[i]) continue;
        const bool floorNumber = i + 1 == moved.size();
        const float drop = cut / 2 + (floorNumber && compact ? floorNumberDrop : 0.0f);
        moved[i]->localPosition = movedPositions_[i] - Vec3{0, drop, 0};
    }
}

}  // namespace bv
