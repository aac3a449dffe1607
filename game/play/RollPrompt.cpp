#include "game/play/RollPrompt.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Sprite.h"
#include "game/play/GameLayer.h"
#include "game/state/Progress.h"

namespace bv {

std::int64_t RollPrompt::UpdateDue() const {
    const GameLayer* screen = GameLayer::Instance();
    return (screen && screen->PlayState == PlayStateType::ROLL) || tumbled_ > 0 ? kDueNow : kDueNever;
}

void RollPrompt::Update(float deltaTime) {
    // The prompt lies on the board wherever the screen's layout has put it; it is not one of
    // the board's children, which are the dice.
    const Sprite* pan = Pan.Get();
    if (pan) Object().localPosition = pan->Object().localPosition;

    const GameLayer* screen = GameLayer::Instance();
    const bool tumbling = screen && screen->PlayState == PlayStateType::ROLL;
    tumbled_ = tumbling ? tumbled_ + deltaTime : 0.0f;

    const bool learning = progress_ && progress_->LearningToStop();
    if (SceneObject* hint = Hint.Get()) hint->SetActive(tumbling && learning);

    Sprite* glow = Glow.Get();
    if (!glow) return;
    const bool nudge = tumbling && tumbled_ >= nudgeSeconds;
    if (nudge && pan && !glow->Object().ActiveSelf()) glow->width = pan->width;
    glow->Object().SetActive(nudge);
}

}  // namespace bv
