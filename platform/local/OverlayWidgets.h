#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/math/Vec.h"
#include "engine/ui/Label.h"

namespace bv {

class Button;
class RoomForText;
class SceneObject;
class Sprite;

/// Small builders for the stand-ins' overlays, which are made in code from the ui atlas.
namespace overlay {

/// A colour from 0xRRGGBB and an alpha.
constexpr Color Rgb(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

inline constexpr Color kCream = Rgb(0xfff4d6);
inline constexpr Color kGold = Rgb(0xffc533);
inline constexpr Color kOutline = Rgb(0x2a1b3d);
inline constexpr Color kSky = Rgb(0x6ec8ff);
// Ink colours for the light panels: deep enough to read against cream by 4.5:1 or more.
inline constexpr Color kPurple = Rgb(0x5b35b0);
inline constexpr Color kAmber = Rgb(0x8a4000);


SceneObject& Child(SceneObject& parent, const std::string& name, Vec2 position);
Sprite& AddSprite(SceneObject& o, const std::string& spriteName, int width, int height, int depth = 0);
/// A child object holding a sprite from the ui atlas.
Sprite& SpriteChild(SceneObject& parent, const std::string& name, const std::string& spriteName, Vec2 position,
                    int width, int height, int depth = 0);
/// A child object holding a label in the house style (cream with a dark outline).
Label& LabelChild(SceneObject& parent, const std::string& name, const std::string& text, Vec2 position,
                  int fontSize, int width, Color color = kCream);
/// A child object holding a label in dark ink, for text on the light plates and panels.
Label& InkLabelChild(SceneObject& parent, const std::string& name, const std::string& text, Vec2 position,
                     int fontSize, int width, Color color = kOutline);
/// Lets `text` (on `o` or a child of it) widen, with the widget on `o`, up to `maxWidth` for
/// a word too wide to print unbroken.
RoomForText& GiveRoom(SceneObject& o, Label& text, int maxWidth, TextAlignment keep = TextAlignment::Center);
/// The height a label needs for two lines of text at `fontSize`, at the normal text size.
constexpr int TwoLines(int fontSize) { return fontSize * 12 / 5; }
/// A child object with a sprite and a button that runs `onClick`.
Button& ButtonChild(SceneObject& parent, const std::string& name, const std::string& spriteName, Vec2 position,
                    int size, std::function<void()> onClick);
/// The full-screen shade that keeps presses from the screen underneath, as the object's
/// first widget (so its depth orders the overlay among its siblings).
Sprite& AddBackdrop(SceneObject& o, int depth, float alpha);
/// Sizes a backdrop to the current canvas. No wider: a stretched picture is the costliest
/// thing a software renderer draws.
void FitBackdrop(Sprite& backdrop);
/// Scale that fits content `width` units wide (plus a margin) into the current canvas.
float FitScale(float width);

}  // namespace overlay
}  // namespace bv
