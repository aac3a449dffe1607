#pragma once
#include "engine/scene/Component.h"
#include "platform/AdsService.h"

namespace bv {

class SceneObject;

/// The house banner: a strip advertising the game itself, with the "AD" mark, kept at the
/// bottom (or top) edge of the canvas whatever its width. At the bottom it stays inside the
/// 180-unit band that the play screen frees for it. It takes no presses: what lies under it
/// stays playable.
class AdBanner : public Behaviour<AdBanner> {
public:
    static constexpr const char* TypeName = "AdBanner";
    static constexpr const char* ObjectName = "AdBanner";
    /// The standard strip at full scale, in canvas units; the adaptive one spans the canvas.
    static constexpr int StripWidth = 1080;
    static constexpr int StripHeight = 160;
    /// Gap between the strip and the canvas edge.
    static constexpr float EdgeGap = 10;

    BannerSize size = BannerSize::Standard;
    BannerPosition position = BannerPosition::Bottom;

    static AdBanner& Create(SceneObject& parent, BannerSize size, BannerPosition position, int depth);
    /// Places the strip for the current canvas.
    void Place();

    static void Describe(TypeBuilder<AdBanner>& b) { b.Field("size", &AdBanner::size).Field("position", &AdBanner::position); }

protected:
    void Update(float deltaTime) override;
    /// Follows the layout.
    std::int64_t UpdateDue() const override { return kDueNever; }
};

}  // namespace bv
