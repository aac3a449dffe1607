#include "game/play/DiceKindButtons.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "game/state/Progress.h"

namespace bv {

void DiceKindButtons::Update(float) {
    if (!progress_) return;
    const Look look{progress_->CurDiceType(), !progress_->HasStock(DiceType::SILVER), !progress_->HasStock(DiceType::GOLD)};
    if (shown_ != look) Apply(look);
}

void DiceKindButtons::Apply(const Look& look) {
    shown_ = look;
    const std::array<SceneObject*, 3> buttons{DefaultDice.Get(), SilverDice.Get(), GoldDice.Get()};
    const std::array<bool, 3> empty{false, look.silverEmpty, look.goldEmpty};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SceneObject* o = buttons[i];
        auto* sprite = o ? o->GetComponent<Sprite>() : nullptr;
        if (!sprite) continue;
        // The template's picture is the stocked look; the greyed one is named after it.
        if (pictures_[i].empty()) pictures_[i] = sprite->spriteName;
        const std::string picture = empty[i] ? pictures_[i] + EmptySuffix : pictures_[i];
        // The button keeps the picture in every state; the sprite shows it from this frame on.
        if (auto* button = o->GetComponent<Button>()) button->SetSprites(picture);
        sprite->spriteName = picture;
    }
    SceneObject* frame = Frame.Get();
    if (!frame) return;
    const SceneObject* chosen = buttons[static_cast<std::size_t>(look.chosen)];
    frame->SetActive(chosen != nullptr);
    if (chosen) {
        frame->localPosition.x = chosen->localPosition.x;
        frame->localPosition.y = chosen->localPosition.y;
    }
}

}  // namespace bv
