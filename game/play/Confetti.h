#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace bv {

class SceneObject;
class Sprite;

/// The celebration of a cleared floor: when the floor-cleared popup opens, paper confetti
/// bursts from both lower corners and flutters down; the tower's conquest (the clear of the
/// top floor) gets a bigger one, in two waves, with gold stars raining from the top as well. The pieces are made once,
/// when the screen starts, and only moved and shown afterwards. Under reduced motion none fly.
class Confetti : public Behaviour<Confetti> {
public:
    static constexpr const char* TypeName = "Confetti";
    static void Describe(TypeBuilder<Confetti>& b) {
        b.Field("Popup", &Confetti::Popup)
            .Field("pieces", &Confetti::pieces)
            .Field("grandPieces", &Confetti::grandPieces)
            .DumpOnly("live", [](const Confetti& c) { return c.Live(); })
            .DumpOnly("grand", [](const Confetti& c) { return c.grand_; });
    }

    /// The popup whose opening fires the burst (it opens from scale 0).
    Ref<SceneObject> Popup;
    /// Pieces of an ordinary floor's burst, and of the top floor's.
    int pieces = 70;
    int grandPieces = 170;

    /// Pieces in the air now.
    int Live() const;
    /// Fires a burst at once; `grand` for the top floor.
    void Burst(bool grand);

protected:
    void Start() override;
    void Update(float deltaTime) override;
    /// Falls while any piece is still to come or in the air; before that, follows the popup.
    std::int64_t UpdateDue() const override;

private:
    struct Piece {
        Ref<Sprite> sprite;
        Vec2 position;
        Vec2 velocity;
        float spin = 0;      // degrees per second
        float flutter = 0;   // phase of the paper's turn, radians
        float flutterRate = 0;
        float delay = 0;     // seconds before it appears
        float life = 0;      // seconds left once it has appeared
        float lifeSpan = 1;
        bool live = false;
    };
    void Launch(Piece& p, bool fromLeft, float delay);
    void Rain(Piece& p, float delay);
    float Next(float lo, float hi);

    std::vector<Piece> pieces_;
    bool fired_ = false;
    bool grand_ = false;
    // Our own generator: the look of a burst must not move the game's seeded random stream.
    std::uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace bv
