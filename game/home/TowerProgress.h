#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace bv {

class Progress;

/// How far up the tower the player is, as the home screen shows it: the floor to be played
/// out of the tower's floors, a small tower whose slot fills with the floors cleared and a
/// marker at the floor being played, and, once the top floor has fallen, a crown with the
/// number of conquests. Read once when the screen starts: nothing changes it while home shows.
class TowerProgress : public Behaviour<TowerProgress> {
public:
    static constexpr const char* TypeName = "TowerProgress";
    static void Describe(TypeBuilder<TowerProgress>& b) {
        b.Field("FloorLabel", &TowerProgress::FloorLabel)
            .Field("GaugeFill", &TowerProgress::GaugeFill)
            .Field("Marker", &TowerProgress::Marker)
            .Field("Crown", &TowerProgress::Crown)
            .Field("ConquestLabel", &TowerProgress::ConquestLabel)
            .Field("slotBottom", &TowerProgress::slotBottom)
            .Field("slotTop", &TowerProgress::slotTop);
    }

    Ref<Label> FloorLabel;
    /// Fills from the tower's foot: its object stands turned upright in the slot.
    Ref<Sprite> GaugeFill;
    /// Moves up the slot; only its y changes.
    Ref<SceneObject> Marker;
    /// Shown from the first conquest on, with the count on its label.
    Ref<SceneObject> Crown;
    Ref<Label> ConquestLabel;
    /// The slot's ends in the marker's parent's units.
    float slotBottom = -52;
    float slotTop = 26;

    /// "Floor 12 / 70".
    static std::string FloorText(std::int32_t floor);
    /// "×2": how many times the tower has been conquered.
    static std::string ConquestText(std::int32_t conquests);
    /// The share of the tower cleared: the floors below the one to play, and all of it once
    /// the top floor has been conquered (the floor then stays at the top).
    static float ClearedShare(std::int32_t floor, std::int32_t conquests);

    /// The progress to show, handed by the home screen before it starts; nothing is shown
    /// without one.
    void Watch(const Progress& progress) { progress_ = &progress; }

protected:
    void Start() override;
    /// The floor's words again after a change of language (the settings, over this screen).
    void Update(float) override;

private:
    const Progress* progress_ = nullptr;
    std::uint32_t saidIn_ = 0;
};

}  // namespace bv
