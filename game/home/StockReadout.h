#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Label.h"
#include "game/state/DiceType.h"

namespace bv {

class Progress;
class ScreenFlow;

/// What an offer of the shop shows of its stock: "You have 3" under the offer and, when the
/// stock grows while the shop is open (a watched ad), the gain rising from the offer and
/// fading while the figure counts up to the new stock, once the busy indicator is gone. It watches the progress rather
/// than being told, so the ad's completion handler never needs the popup, which may be gone.
class StockReadout : public Behaviour<StockReadout> {
public:
    static constexpr const char* TypeName = "StockReadout";
    static void Describe(TypeBuilder<StockReadout>& b) {
        b.Field("Kind", &StockReadout::Kind)
            .Field("Count", &StockReadout::Count)
            .Field("Gain", &StockReadout::Gain)
            .Field("countSeconds", &StockReadout::countSeconds)
            .Field("riseSeconds", &StockReadout::riseSeconds)
            .Field("riseHeight", &StockReadout::riseHeight)
            .DumpOnly("shown", [](const StockReadout& r) { return r.shown_; });
    }

    /// The kind whose stock the offer pays into.
    DiceType Kind = DiceType::SILVER;
    Ref<Label> Count;
    /// The "+3" that rises; hidden between gains. It starts from where the template puts it.
    Ref<Label> Gain;
    /// How long the figure takes to count up to a new stock, in game seconds.
    float countSeconds = 0.6f;
    /// How long the gain rises and fades, in seconds of real time like every widget tween.
    float riseSeconds = 1.1f;
    float riseHeight = 200;

    /// The figure now shown; it trails the stock while counting up.
    std::int32_t Shown() const { return shown_; }
    /// "You have 3".
    static std::string CountText(std::int32_t stock);
    static std::string GainText(std::int32_t gain);

    /// The stocks and the busy indicator to follow, handed by the shop before it starts;
    /// without them it shows nothing.
    void Watch(const ScreenFlow& flow) { flow_ = &flow; }

protected:
    void Start() override;
    void Update(float deltaTime) override;
    /// Counts up a gain once it shows; otherwise follows the stock.
    std::int64_t UpdateDue() const override { return pending_ == 0 && shown_ != target_ ? kDueNow : kDueNever; }

private:
    std::int32_t Stock(const Progress& progress) const;
    void ShowCount();
    void RiseGain(std::int32_t gain);

    const ScreenFlow* flow_ = nullptr;

    std::int32_t shown_ = 0;
    std::int32_t from_ = 0;
    std::int32_t target_ = 0;
    /// Granted but not yet shown rising.
    std::int32_t pending_ = 0;
    float elapsed_ = 0;
    Vec3 gainStart_;
};

}  // namespace bv
