#include "game/combat/Dice.h"

#include <string>

#include "game/services/Util.h"

namespace bv {

void Dice::Start() {
    if (!shown_) Show("frontdice", 6);
}

void Dice::OnRoll() {
    // A second roll start without a stop adds a second timer; the stop cancels them all.
    Roll();
    InvokeRepeating<&Dice::Roll>(RollPeriod, RollPeriod);
    DiceValue = Util::GetRandRange(1, 6);
}

void Dice::Roll() {
    ++rollFrameCount;
    Show("dice", rollFrameCount % 5);
}

int Dice::OnFinalRoll() {
    CancelInvoke<&Dice::Roll>();
    Show("frontdice", DiceValue);
    return DiceValue;
}

void Dice::Show(const char* stem, int number) {
    shown_ = true;
    if (!changer_) changer_ = Object().GetComponent<AceSpriteChanger>();
    if (AceSpriteChanger* c = changer_.Get()) {
        // Short enough for the string's own buffer: no allocation per frame.
        std::string name = stem;
        name += std::to_string(number);
        c->SetSprite(name);
    }
}

}  // namespace bv
