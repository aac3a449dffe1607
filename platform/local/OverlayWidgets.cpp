/*
 * Builds the parts of overlays in code: a builder makes a child object at a position, adds its
 * widgets and returns a reference for the caller to adjust further. Child and AddSprite are the
 * base the other builders go through, while GiveRoom and AddBackdrop work on an object that
 * already exists. FitBackdrop and FitScale read the canvas size when called, so their results have
 * to be worked out again when the canvas changes.
 */
#include "platform/local/OverlayWidgets.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RoomForText.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"

namespace bv::overlay {

SceneObject& Child(SceneObject& parent, const std::string& name, Vec2 position) {
    SceneObject& o = parent.CreateChild(name);
    o.localPosition = {position.x, position.y, 0};
    return o;
}

Sprite& AddSprite(SceneObject& o, const std::string& spriteName, int width, int height, int depth) {
    auto& s = o.AddComponent<Sprite>();
    s.atlas = "ui";
    s.spriteName = spriteName;
    s.width = width;
    s.height = height;
    s.depth = depth;
    return s;
}

Sprite& SpriteChild(SceneObject& parent, const std::string& name, const std::string& spriteName, Vec2 position,
                    int width, int height, int depth) {
    return AddSprite(Child(parent, name, position), spriteName, width, height, depth);
}

Label& LabelChild(SceneObject& parent, const std::string& name, const std::string& text, Vec2 position, int fontSize,
                  int width, Color color) {
    auto& l = Child(parent, name, position).AddComponent<Label>();
    l.text = text;
    l.fontSize = fontSize;
    l.width = width;
    // One and a half times the font size, rounded down: 30 gives 45, and 25 gives 37.
    l.height = fontSize + fontSize / 2;
    l.color = color;
    l.effect = TextEffect::Outline;
    l.effectColor = kOutline;
    l.effectDistance = fontSize >= 50 ? 4.0f : 2.5f;
    l.depth = 1;  // above the plates and panels drawn beside it
    return l;
}

Label& InkLabelChild(SceneObject& parent, const std::string& name, const std::string& text, Vec2 position,
                     int fontSize, int width, Color color) {
    Label& l = LabelChild(parent, name, text, position, fontSize, width, color);
    l.effect = TextEffect::None;
    return l;
}

RoomForText& GiveRoom(SceneObject& o, Label& text, int maxWidth, TextAlignment keep) {
    auto& room = o.AddComponent<RoomForText>();
    room.Text = text;
    room.maxWidth = maxWidth;
    room.keep = keep;
    return room;
}

Button& ButtonChild(SceneObject& parent, const std::string& name, const std::string& spriteName, Vec2 position,
                    int size, std::function<void()> onClick) {
    SceneObject& o = Child(parent, name, position);
    AddSprite(o, spriteName, size, size, 2);
    auto& b = o.AddComponent<Button>();
    b.SetSprites(spriteName);
    // Whatever the callback captures must stay valid for as long as the button can be pressed.
    b.clickCallbacks.push_back(std::move(onClick));
    return b;
}

Sprite& AddBackdrop(SceneObject& o, int depth, float alpha) {
    Sprite& s = AddSprite(o, "white", 0, 0, depth);
    s.color = Rgb(0x1e1433, alpha);
    s.blocksPointer = true;
    FitBackdrop(s);
    return s;
}

void FitBackdrop(Sprite& backdrop) {
    const CanvasLayout layout = UIRoot::Layout();
    // Rounded up so that a fractional canvas leaves no uncovered strip at its edge: 1080.5 units
    // give 1081.
    backdrop.width = static_cast<int>(std::ceil(layout.canvasWidth));
    backdrop.height = static_cast<int>(std::ceil(layout.canvasHeight));
}

float FitScale(float width) {
    const float canvas = UIRoot::CanvasWidth();
    // Never above 1, so narrow content is not enlarged. On a canvas 1080 wide, content 1320 wide
    // gets (1080 - 24) / 1320 = 0.8, while content 1000 wide would get 1.056 and stays at 1. The
    // width must be above zero.
    return std::min(1.0f, (canvas - 24.0f) / width);
}

}  // namespace bv::overlay
