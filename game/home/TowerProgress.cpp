/*
 * Fills a floor label, a gauge, a marker and a conquest crown once, at the start, from the
 * progress handed over beforehand. Later updates rewrite just the floor label, when the
 * translator's revision has changed. The floor is clamped into the tower for all of them, so
 * label, gauge and marker agree.
 */
#include "game/home/TowerProgress.h"

#include <algorithm>

#include "engine/locale/Translator.h"
#include "game/state/GameDataInfo.h"
#include "game/state/Progress.h"

namespace bv {

namespace {

constexpr std::int32_t kTop = GameDataInfo::FloorCount;

// An edited save may hold any floor; the screen draws it inside the tower.
std::int32_t InTower(std::int32_t floor) { return std::clamp(floor, 1, kTop); }

}  // namespace

std::string TowerProgress::FloorText(std::int32_t floor) {
    return FormatText(Tr("Floor {0} / {1}"), {std::to_string(InTower(floor)), std::to_string(kTop)});
}

std::string TowerProgress::ConquestText(std::int32_t conquests) {
    return "\xC3\x97" + std::to_string(conquests);  // "×" in UTF-8
}

float TowerProgress::ClearedShare(std::int32_t floor, std::int32_t conquests) {
    const std::int32_t at = InTower(floor);
    // With 70 floors, floor 12 gives 11/70; floor 70 gives 69/70 before the first conquest and
    // 70/70 after it.
    const std::int32_t cleared = at - 1 + (at == kTop && conquests > 0 ? 1 : 0);
    return static_cast<float>(cleared) / static_cast<float>(kTop);
}

void TowerProgress::Start() {
    if (!progress_) return;
    const std::int32_t floor = InTower(progress_->CurFloor());
    const std::int32_t conquests = progress_->Conquests();
    if (Label* l = FloorLabel.Get()) l->text = FloorText(floor);
    saidIn_ = Translator::Revision();
    if (Sprite* s = GaugeFill.Get()) s->SetFillAmount(ClearedShare(floor, conquests));
    // The marker points at the middle of the floor's own stretch of the slot.
    if (SceneObject* m = Marker.Get()) {
        // Half a floor is taken off so that the marker stays within the slot's ends: floor 1 of 70
        // lands 0.5/70 of the way up, floor 70 at 69.5/70.
        const float along = (static_cast<float>(floor) - 0.5f) / static_cast<float>(kTop);
        m->localPosition.y = slotBottom + (slotTop - slotBottom) * along;
    }
    const bool conquered = conquests > 0;
    if (SceneObject* c = Crown.Get()) c->SetActive(conquered);
    if (Label* l = ConquestLabel.Get(); l && conquered) l->text = ConquestText(conquests);
}

void TowerProgress::Update(float) {
    if (!progress_ || saidIn_ == Translator::Revision()) return;
    saidIn_ = Translator::Revision();
    // The raw floor will do here, as FloorText clamps it.
    if (Label* l = FloorLabel.Get()) l->text = FloorText(progress_->CurFloor());
}

}  // namespace bv
