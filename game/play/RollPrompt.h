#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace bv {

class Progress;
class SceneObject;
class Sprite;

/// Tells the player what a tumbling roll waits for. Until a player has stopped the dice a few
/// times, a pulsing "Tap to stop!" with a pointing hand stands over the pan while the dice
/// tumble; and for everyone, the pan starts to glow when a roll has tumbled a while without a
/// tap. Both go the moment the dice stop. The stops are counted where they happen (the play
/// screen's stop); this only reads the count.
class RollPrompt : public Behaviour<RollPrompt> {
public:
    static constexpr const char* TypeName = "RollPrompt";
    static void Describe(TypeBuilder<RollPrompt>& b) {
        b.Field("Hint", &RollPrompt::Hint)
            .Field("Glow", &RollPrompt::Glow)
            .Field("Pan", &RollPrompt::Pan)
            .Field("nudgeSeconds", &RollPrompt::nudgeSeconds, kSecondsRange);
    }

    /// The words and the hand, shown to new players while the dice tumble.
    Ref<SceneObject> Hint;
    /// The pan's glow; it takes the pan's width, which follows the screen.
    Ref<Sprite> Glow;
    /// The board: the prompt's object keeps to its place, so its children are placed as if
    /// they lay on it.
    Ref<Sprite> Pan;
    /// Game seconds of tumbling before the pan glows.
    float nudgeSeconds = 4.0f;

    /// The progress whose count of stops ends the hint, handed by the play screen before it
    /// starts; without one the hint never shows.
    void Watch(const Progress& progress) { progress_ = &progress; }

protected:
    void Update(float deltaTime) override;
    /// Counts while the dice tumble; otherwise follows the board.
    std::int64_t UpdateDue() const override;

private:
    const Progress* progress_ = nullptr;
    float tumbled_ = 0;  // game seconds the current roll has tumbled
};

}  // namespace bv
