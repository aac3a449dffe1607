#pragma once
#include <array>
#include <cstdint>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace bv {

class Label;
class Monster;

/// Damage figures that rise from the monster as hits land. It watches the monster's hit
/// points, so combat itself knows nothing of it: the hits of one frame make one figure (three
/// dice striking together read "-30", not three figures on top of each other), and the
/// figures take turns at a few spots across the monster, so a long volley stays readable.
class HitNumbers : public Behaviour<HitNumbers> {
public:
    static constexpr const char* TypeName = "HitNumbers";
    static void Describe(TypeBuilder<HitNumbers>& b) {
        b.Field("Target", &HitNumbers::Target)
            .Field("riseSeconds", &HitNumbers::riseSeconds)
            .Field("riseDistance", &HitNumbers::riseDistance);
    }

    /// The monster whose hits are shown; a sibling of this object, so they share a frame.
    Ref<Monster> Target;
    float riseSeconds = 0.85f;
    float riseDistance = 170;

    static constexpr int PoolSize = 10;

protected:
    void Start() override;
    void Update(float deltaTime) override;

private:
    struct Figure {
        Ref<Label> label;
        Vec2 origin;
        float age = -1;  // below 0: not shown
    };
    void Spawn(std::int32_t damage);
    void Show(Figure& f);

    std::array<Figure, PoolSize> figures_;
    int next_ = 0;
    int spot_ = 0;
    std::int32_t lastHp_ = 0;
};

}  // namespace bv
