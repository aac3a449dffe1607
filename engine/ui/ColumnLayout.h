#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"

namespace bv {

class SceneObject;

/// Things laid out top to bottom at their designed places, each pushed down by what grew above
/// it: a label whose text needs more lines than its designed height (a long language, the
/// large text size) grows, and what is under it moves down instead of being run into. A group
/// (a list row and its labels) is a column of its own inside an object, and grows with it, the
/// row's picture too. The frame (the panel behind it all) grows downward by what the column
/// grew. What is hidden (its object inactive) takes no room. Laid out again when a text, a label's width, the text size or the screen changes.
class ColumnLayout {
public:
    /// A label that may grow; its object moves.
    void AddLabel(Label& label);
    /// An object that only moves (a picture, a plate and the words on it).
    void AddFixed(SceneObject& object);
    /// An object holding a column of its own; `plate`, a widget on it, grows with that column.
    ColumnLayout& AddGroup(SceneObject& object, Widget* plate);
    void SetFrame(Widget& frame);

    /// Lays everything out again for the texts as they measure now, from the designed places;
    /// returns how much the column grew.
    float Fit();
    /// Whether a text, a label's width, the text size or the screen changed since the last
    /// fit (cheap: every frame may ask).
    bool Stale() const;
    /// Fits when it is stale.
    void Refit();
    /// What the column grew by at its last fit.
    float Grown() const { return grown_; }

private:
    struct Item {
        Ref<SceneObject> object;
        Ref<Label> label;
        Ref<Widget> plate;
        std::unique_ptr<ColumnLayout> group;
        float y = 0;       // the designed place
        int height = 0;    // the label's or plate's designed height
        float grown = 0;   // what it needs beyond that, as last measured
    };
    float Grow();
    void Place(float shift);
    bool TextsChanged(std::size_t& i) const;
    const ColumnLayout& Root() const { return root_ ? *root_ : *this; }
    void Remember();
    void Collect(std::vector<std::string>& texts, std::vector<int>& widths) const;

    std::vector<Item> items_;
    Ref<Widget> frame_;
    float frameY_ = 0;
    int frameHeight_ = 0;
    // What the last fit went by.
    std::vector<std::string> texts_;
    std::vector<int> widths_;
    std::uint32_t revision_ = 0;
    float pixelsPerUnit_ = 0;
    bool fitted_ = false;
    float grown_ = 0;
    const ColumnLayout* root_ = nullptr;  // a group's column: the one that keeps the texts
};

}  // namespace bv
