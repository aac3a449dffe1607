#pragma once
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace bv {

enum class AnchorSide { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

template <>
struct EnumNames<AnchorSide> {
    static constexpr std::array<const char*, 9> names{"topLeft", "top",        "topRight", "left",       "center",
                                                      "right",   "bottomLeft", "bottom",   "bottomRight"};
};

template <>
struct FieldTraits<AnchorSide> {
    static void Load(AnchorSide& v, const Json& j, LoadContext&) { LoadNamedEnum(v, j, EnumNames<AnchorSide>::names); }
    static void Dump(AnchorSide v, Json& out) { DumpNamedEnum(v, EnumNames<AnchorSide>::names, out); }
};

/// Keeps its object at a side or corner of the canvas, `offset` canvas units away from it,
/// by setting the object's position in every Update (z is kept). With `runOnlyOnce` on, it
/// places the object at its next Update and then disables itself, so the object keeps that
/// place even if the screen changes later.
class Anchor : public Behaviour<Anchor> {
public:
    static constexpr const char* TypeName = "Anchor";

    AnchorSide side = AnchorSide::Center;
    Vec2 offset;
    bool runOnlyOnce = false;

    /// The canvas point the anchor puts its object on, for a canvas of this size.
    Vec2 Target(float canvasWidth, float canvasHeight) const;
    /// Places the object now.
    void Reposition();

    static void Describe(TypeBuilder<Anchor>& b) {
        b.Field("side", &Anchor::side).Field("offset", &Anchor::offset, kPlaceRange).Field("runOnlyOnce", &Anchor::runOnlyOnce);
    }

protected:
    void Update(float) override;
    /// Follows the layout.
    std::int64_t UpdateDue() const override { return kDueNever; }
};

}  // namespace bv
