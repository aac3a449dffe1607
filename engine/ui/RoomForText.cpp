/*
 * Widens a label, and the first other widget on this object, until the text's own lines fit
 * unbroken or a limit is reached. Start records the starting widths and x; Update calls Fit only
 * when the text, font size, presentation revision or pixel scale differs. Fit works from the
 * recorded values, so repeated fits do not add up.
 */
#include "engine/ui/RoomForText.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/UIRoot.h"

namespace bv {

namespace {
// A label keeps this far from both edges of the canvas.
constexpr float kMargin = 40;
// Past the printed width, for the glyphs' edges at any pixel scale.
constexpr float kSlack = 4;
}  // namespace

void RoomForText::Start() {
    Label* label = Text.Get();
    if (!label) return;
    labelWidth_ = label->width;
    x_ = Object().localPosition.x;
    for (auto& c : Object().Components())
        if (auto* w = dynamic_cast<Widget*>(c.get()); w && w != label) {
            behind_ = *w;
            behindWidth_ = w->width;
            break;
        }
}

void RoomForText::Update(float) {
    Label* label = Text.Get();
    if (!label) return;
    const float ppu = UIRoot::Layout().pixelsPerUnit;
    if (label->text == text_ && label->fontSize == fontSize_ && Presentation::Revision() == revision_ && ppu == pixelsPerUnit_)
        return;
    text_ = label->text;
    fontSize_ = label->fontSize;
    revision_ = Presentation::Revision();
    pixelsPerUnit_ = ppu;
    Fit(*label);
}

void RoomForText::Fit(Label& label) {
    const int canvas = static_cast<int>(UIRoot::CanvasWidth() - 2 * kMargin);
    const int widest = maxWidth > 0 ? std::min(maxWidth, canvas) : canvas;
    const int needed = static_cast<int>(std::ceil(label.Measure().naturalWidth + kSlack));
    // The starting width is the floor even when it exceeds the limit, and the inner max keeps the
    // clamp's bounds in order. From 200 with a limit of 500, a need of 620 gives 500.
    const int width = std::clamp(needed, labelWidth_, std::max(labelWidth_, widest));
    label.width = width;
    if (Widget* w = behind_.Get()) w->width = behindWidth_ + (width - labelWidth_);
    const float half = static_cast<float>(width - labelWidth_) / 2;
    // Growing from 200 to 300 adds 50 to x for Left and subtracts 50 for Right.
    Object().localPosition.x = keep == TextAlignment::Left ? x_ + half : keep == TextAlignment::Right ? x_ - half : x_;
}

}  // namespace bv
