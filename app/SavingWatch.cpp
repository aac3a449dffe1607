#include "app/SavingWatch.h"

#include <algorithm>
#include <cmath>

#include "app/LocalPlatform.h"
#include "engine/core/Log.h"
#include "engine/locale/Tr.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRoot.h"
#include "platform/local/OverlayLayer.h"
#include "platform/local/OverlayWidgets.h"

namespace bv {

namespace {
constexpr std::int64_t kLookEveryMicros = 1000000;
// Large enough to read at a glance on a phone held upright.
constexpr int kNoticeFontSize = 48;
}  // namespace

void SavingWatch::Update(Engine& engine) {
    const std::int64_t now = engine.RealMicros();
    if (toldAt_) {
        if (now - *toldAt_ >= NoticeMicros)
            if (Label* l = notice_.Get()) engine.Destroy(l->Object());
        return;
    }
    if (lastLook_ && now - *lastLook_ < kLookEveryMicros) return;
    lastLook_ = now;
    if (const SavingStatus status = platform_.Saving(); !status.Kept()) Tell(engine, status);
}

std::int64_t SavingWatch::NextDue() const {
    return toldAt_ && notice_.Get() ? *toldAt_ + NoticeMicros : kDueNever;
}

void SavingWatch::Tell(Engine& engine, const SavingStatus& status) {
    toldAt_ = engine.RealMicros();
    Log::Error(std::string(NoticeText) + ": " + status.problem);
    notice_ = ShowNotice(engine);
}

Label& SavingWatch::ShowNotice(Engine& engine) {
    const float width = UIRoot::CanvasWidth();
    // Over the game and over the stand-ins' overlays, in the upper third, clear of the top bar.
    Label& line = overlay::LabelChild(engine.PersistentRoot(), NoticeName, Tr(NoticeLines),
                                      {0, UIRoot::CanvasHeight() / 2 - 360}, kNoticeFontSize,
                                      static_cast<int>(std::max(width - 40, 200.0f)));
    // Three lines' room, or what a narrow screen at the large text size takes.
    line.height = std::max(kNoticeFontSize * 3, static_cast<int>(std::ceil(line.Measure().size.y)));
    line.effectDistance = 4;
    line.depth = OverlayLayer::LayerDepth + 1;
    return line;
}

std::optional<std::string> SavingWatch::LostAtExit() {
    platform_.FlushSaves();
    const SavingStatus status = platform_.Saving();
    if (!status.lost) return std::nullopt;
    return status.problem;
}

}  // namespace bv
