#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/locale/Language.h"
#include "engine/ui/Widget.h"

typedef struct _TTF_Font TTF_Font;

namespace bv {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };
enum class TextEffect { None = 0, Shadow = 1, Outline = 2 };

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array<const char*, 3> names{"left", "center", "right"};
};

template <>
struct EnumNames<TextEffect> {
    static constexpr std::array<const char*, 3> names{"none", "shadow", "outline"};
};

template <>
struct FieldTraits<TextAlignment> {
    static void Load(TextAlignment& v, const Json& j, LoadContext&) { LoadNamedEnum(v, j, EnumNames<TextAlignment>::names); }
    static void Dump(TextAlignment v, Json& out) { DumpNamedEnum(v, EnumNames<TextAlignment>::names, out); }
};

template <>
struct FieldTraits<TextEffect> {
    static void Load(TextEffect& v, const Json& j, LoadContext&) { LoadNamedEnum(v, j, EnumNames<TextEffect>::names); }
    static void Dump(TextEffect v, Json& out) { DumpNamedEnum(v, EnumNames<TextEffect>::names, out); }
};

/// Text in the label font (SDL2_ttf), aligned left, centred or right inside the widget's
/// rectangle and centred vertically; "\n" breaks lines, and a line wider than the widget
/// breaks onto the next where it can (TextWrap.h), so a longer translation or the large text
/// size takes a second line instead of spilling out at the sides. It is drawn at `fontSize`
/// times the player's text scale (Presentation.h), and laid out again when that changes. The
/// text is rasterised in its colours at the output's pixel scale, so it stays sharp on
/// high-density screens, and only again when the text, size, colours, effect or scale change;
/// alpha is applied when drawing and costs nothing.
class Label : public Behaviour<Label, Widget> {
public:
    static constexpr const char* TypeName = "Label";

    std::string text;
    /// Font size in canvas units at the normal text size.
    int fontSize = 40;
    TextAlignment alignment = TextAlignment::Center;
    /// An optional shadow (down and right) or outline in `effectColor`.
    TextEffect effect = TextEffect::None;
    Color effectColor{0, 0, 0, 1};
    /// Shadow offset or outline thickness, canvas units; an outline is drawn at least
    /// `kLeastOutlinePixels` thick on any screen.
    float effectDistance = 3;
    static constexpr int kLeastOutlinePixels = 2;

    /// The language whose font draws the characters that the label font lacks; none: the
    /// language spoken. For a text in a language of its own (a language's name in a list).
    std::optional<Language> writtenIn;

    /// Shows `english` in the language spoken, and keeps it to show again in the language
    /// spoken after a change (SayAgain). Texts from data files are shown this way.
    void SetEnglish(std::string english);
    /// The kept English in the language spoken now, unless the text has since been replaced
    /// (code that writes its own text writes it again itself).
    void SayAgain();

    /// The printed text's size in canvas units as last drawn (zero before the first draw).
    Vec2 PrintedSize() const { return printed_; }
    /// The text as last drawn: broken into the lines drawn, in the font file and pixel size
    /// drawn (empty and 0 before the first draw).
    const std::string& PrintedLines() const { return printedLines_; }
    const std::string& PrintedFont() const { return printedFont_; }
    int PrintedPixelSize() const { return key_.pixelSize; }
    /// The font size in canvas units that the player's text size draws `fontSize` at.
    float ShownFontSize() const;

    /// How the text lays out now, as it would be drawn on the current screen, without drawing
    /// it: for layouts that make room for it before it shows.
    struct TextMeasure {
        float naturalWidth = 0;  // the widest of the text's own lines, unbroken
        Vec2 size;               // the lines as broken at the label's width
        int lines = 0;
    };
    TextMeasure Measure();
    /// Times the label's picture was made anew, its text, size, colours or scale changed (the
    /// label's own cache at work); the new picture may be one that another label drew before.
    int RenderCount() const { return renders_; }

    void Collect(DrawContext& ctx, const Transform2D& world) override;

    static void Describe(TypeBuilder<Label>& b) {
        DescribeWidget(b);
        b.Field("text", &Label::text, Translated{}, &Label::SetEnglish)
            .Field("fontSize", &Label::fontSize, Range{1, 1000})
            .Field("alignment", &Label::alignment)
            .Field("effect", &Label::effect)
            .Field("effectColor", &Label::effectColor)
            .Field("effectDistance", &Label::effectDistance, Range{0, 100});
    }

private:
    // What the rasterised text depends on besides the text and the font file, which are kept
    // apart so that checking them each frame copies no string.
    struct Key {
        int pixelSize = 0;
        int outlinePixels = 0;
        int wrapPixels = 0;  // the widget's width: no line prints wider where it can break
        TextAlignment alignment = TextAlignment::Center;
        TextEffect effect = TextEffect::None;
        std::uint8_t rgb[3] = {255, 255, 255};
        std::uint8_t effectRgb[3] = {0, 0, 0};
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Shaped {
        std::string file;
        TTF_Font* font = nullptr;
        std::string lines;
        int naturalPixels = 0;
    };
    // The font that draws the text at that size, and the text broken into lines no wider.
    Shaped Shape(AssetDatabase* assets, int pixelSize, int wrapPixels);
    int PixelSizeAt(float pixelsPerUnit) const;
    int WrapPixelsAt(float pixelsPerUnit) const;
    void Render(const Key& key, AssetDatabase* assets);

    Key key_;
    std::string english_;
    std::string said_;
    std::string renderedText_;
    Language renderedIn_ = Language::English;
    std::string font_;
    bool rendered_ = false;
    TexturePtr fill_;
    TexturePtr outline_;
    Vec2 printed_;
    std::string printedLines_;
    std::string printedFont_;
    int renders_ = 0;
};

/// Every label under `root`, on objects shown or hidden, says its kept English again: after a
/// change of language, the screens already made speak the new one.
void SayAgainUnder(SceneObject& root);

}  // namespace bv
