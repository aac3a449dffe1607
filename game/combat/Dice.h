#pragma once
#include <cstdint>

#include "engine/assets/TemplateLoader.h"
#include "engine/scene/Component.h"
#include "game/services/AceSpriteChanger.h"

namespace bv {

/// One die on the dice pan. Its value is drawn when a roll starts; the tumbling that follows
/// is only a show, and stopping the roll just turns the drawn face up.
class Dice : public Behaviour<Dice> {
public:
    static constexpr const char* TypeName = "Dice";
    static void Describe(TypeBuilder<Dice>& b) {
        b.Field("rollFrameCount", &Dice::rollFrameCount, Range{0, 10000}).Field("DiceValue", &Dice::DiceValue);
    }

    /// Seconds between two tumbling frames.
    static constexpr float RollPeriod = 0.03f;

    /// Tumbling frames shown so far; never reset while the die exists.
    std::int32_t rollFrameCount = 0;
    /// The face drawn at the last roll start (1 to 6); 0 before the first roll.
    std::int32_t DiceValue = 0;

    /// Starts tumbling (first frame at once) and draws the face.
    void OnRoll();
    /// One tumbling frame; run by the die's own repeating call.
    void Roll();
    /// Stops tumbling, shows the drawn face and returns it.
    int OnFinalRoll();

    /// The template this die was made from; the flights copy the die through it.
    TemplateRef sourceTemplate;

protected:
    void Awake() override { changer_ = Object().GetComponent<AceSpriteChanger>(); }
    void Start() override;

private:
    void Show(const char* stem, int number);

    Ref<AceSpriteChanger> changer_;
    // Whether anything was shown through the changer yet: the face 6 of a new die must not
    // cover a tumble or a face that came before the die's first frame.
    bool shown_ = false;
};

}  // namespace bv
