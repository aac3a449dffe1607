#pragma once
#include <array>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/state/DiceType.h"

namespace bv {

class Progress;
class SceneObject;

/// Shows on the three dice-kind buttons what they would do: the chosen kind stands in a lit
/// frame, and a kind whose stock is empty is drawn greyed (its press does nothing anyway).
/// It follows the progress's chosen kind and stocks, so a choice, a stopped special roll,
/// the fallback to the plain die and a stock bought in the shop all show at once.
class DiceKindButtons : public Behaviour<DiceKindButtons> {
public:
    static constexpr const char* TypeName = "DiceKindButtons";
    static void Describe(TypeBuilder<DiceKindButtons>& b) {
        b.Field("DefaultDice", &DiceKindButtons::DefaultDice)
            .Field("SilverDice", &DiceKindButtons::SilverDice)
            .Field("GoldDice", &DiceKindButtons::GoldDice)
            .Field("Frame", &DiceKindButtons::Frame);
    }

    /// The buttons in the order of the dice kinds.
    Ref<SceneObject> DefaultDice;
    Ref<SceneObject> SilverDice;
    Ref<SceneObject> GoldDice;
    /// The chosen kind's frame, a sibling drawn just under the buttons.
    Ref<SceneObject> Frame;

    /// A greyed button's picture: its own picture's name with this after it.
    static constexpr const char* EmptySuffix = "_empty";

    /// The progress to follow, handed by the play screen before it starts; the buttons keep
    /// the template's look without one.
    void Watch(const Progress& progress) { progress_ = &progress; }

protected:
    void Update(float deltaTime) override;
    /// Follows the dice kind and the stocks.
    std::int64_t UpdateDue() const override { return kDueNever; }

private:
    struct Look {
        DiceType chosen = DiceType::NORMAL;
        bool silverEmpty = false;
        bool goldEmpty = false;
        friend bool operator==(const Look&, const Look&) = default;
    };
    void Apply(const Look& look);

    const Progress* progress_ = nullptr;
    std::optional<Look> shown_;  // nothing shown yet
    std::array<std::string, 3> pictures_;
};

}  // namespace bv
