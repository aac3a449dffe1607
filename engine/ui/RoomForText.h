#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"

namespace bv {

/// Widens a label, and the widget behind it (a button, a tag, a ribbon: the other widget on
/// this object, if any), when its text is too wide to print unbroken: a word that cannot break
/// (a longer translation, the large text size) gets the room instead of spilling over the
/// picture's edges. Both keep their centres (or the edge `keep` names, for a label that starts
/// right after a mark), and never get narrower than the template made them, nor wider than
/// `maxWidth`; past that the label breaks its lines as usual. They are
/// fitted again whenever the text, its size or the screen changes, before the frame is drawn.
class RoomForText : public Behaviour<RoomForText> {
public:
    static constexpr const char* TypeName = "RoomForText";
    static void Describe(TypeBuilder<RoomForText>& b) {
        b.Field("Text", &RoomForText::Text).Field("maxWidth", &RoomForText::maxWidth, Range{0, 8192}).Field("keep", &RoomForText::keep);
    }

    Ref<Label> Text;
    /// The widest the label may grow, canvas units; never wider than the canvas less a margin
    /// (0: that wide).
    int maxWidth = 0;
    /// What stays put as it grows: the centre, or the left or right edge.
    TextAlignment keep = TextAlignment::Center;

protected:
    void Start() override;
    void Update(float) override;

private:
    void Fit(Label& label);

    Ref<Widget> behind_;
    int labelWidth_ = 0;
    int behindWidth_ = 0;
    float x_ = 0;
    // What the last fit went by.
    std::string text_;
    int fontSize_ = 0;
    std::uint32_t revision_ = 0;
    float pixelsPerUnit_ = 0;
};

}  // namespace bv
