#pragma once
#include <array>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace bv {

class SceneObject;
class Sprite;

/// Lays the game-over panel out again once its continue button has gone (the one continue of
/// a floor was used): the panel shrinks to its title, caption and floor number, keeping its
/// bottom edge where it was, so no empty space is left where the button stood. Back to the
/// full layout if the button comes back.
class GameOverPanelLayout : public Behaviour<GameOverPanelLayout> {
public:
    static constexpr const char* TypeName = "GameOverPanelLayout";
    static void Describe(TypeBuilder<GameOverPanelLayout>& b) {
        b.Field("Panel", &GameOverPanelLayout::Panel)
            .Field("ContinueAD", &GameOverPanelLayout::ContinueAD)
            .Field("Ribbon", &GameOverPanelLayout::Ribbon)
            .Field("Caption", &GameOverPanelLayout::Caption)
            .Field("FloorNumber", &GameOverPanelLayout::FloorNumber)
            .Field("compactHeight", &GameOverPanelLayout::compactHeight)
            .Field("floorNumberDrop", &GameOverPanelLayout::floorNumberDrop)
            .DumpOnly("compact", [](const GameOverPanelLayout& l) { return l.compact_; });
    }

    /// The panel (its sprite is resized) and the continue button on it.
    Ref<SceneObject> Panel;
    Ref<SceneObject> ContinueAD;
    /// The panel's children that keep their distance from its top edge; the floor number
    /// also drops a little towards the middle of what is left.
    Ref<SceneObject> Ribbon;
    Ref<SceneObject> Caption;
    Ref<SceneObject> FloorNumber;
    int compactHeight = 560;
    float floorNumberDrop = 25;

    bool Compact() const { return compact_; }

protected:
    void Start() override;
    void Update(float deltaTime) override;
    /// Follows whether the continue offer shows.
    std::int64_t UpdateDue() const override { return kDueNever; }

private:
    void Apply(bool compact);

    Ref<Sprite> panelSprite_;
    Vec3 panelPosition_;
    int fullHeight_ = 0;
    std::array<Vec3, 3> movedPositions_{};
    bool compact_ = false;
};

}  // namespace bv
