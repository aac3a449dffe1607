/*
 * Builds a styled label that starts inactive and without text, so a caller such as HitNumbers can
 * create its pool early and fill in text, colour and place before showing one.
 */
#include "game/combat/FeedbackText.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"

namespace bv {

Label& AddFeedbackLabel(SceneObject& parent, const std::string& name, const FeedbackTextStyle& style) {
    SceneObject& o = parent.CreateChild(name);
    auto& l = o.AddComponent<Label>();
    l.fontSize = style.fontSize;
    l.width = style.width;
    l.height = style.height;
    l.effect = TextEffect::Outline;
    l.effectColor = kFeedbackInk;
    l.effectDistance = style.outline;
    l.depth = style.depth;
    o.SetActive(false);
    return l;
}

}  // namespace bv
