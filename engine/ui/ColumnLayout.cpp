/*
 * Lays a column out in two passes: Grow measures what each visible item needs beyond its designed
 * height, inner groups first, and Place then moves and resizes from the top down. Both start from
 * the places and heights noted when the items were added, so repeated fits do not add up. Fit runs
 * them and notes the texts it went by, which Stale compares so that Refit works only after a
 * change.
 */
#include "engine/ui/ColumnLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/UIRoot.h"

namespace bv {

namespace {
constexpr float kGroupPad = 32;
}  // namespace

void ColumnLayout::AddLabel(Label& label) {
    Item item;
    item.object = label.Object();
    item.label = label;
    item.y = label.Object().localPosition.y;
    item.height = label.height;
    items_.push_back(std::move(item));
}

void ColumnLayout::AddFixed(SceneObject& object) {
    Item item;
    item.object = object;
    item.y = object.localPosition.y;
    items_.push_back(std::move(item));
}

ColumnLayout& ColumnLayout::AddGroup(SceneObject& object, Widget* plate) {
    Item item;
    item.object = object;
    item.y = object.localPosition.y;
    if (plate) {
        item.plate = *plate;
        item.height = plate->height;
    }
    item.group = std::make_unique<ColumnLayout>();
    // Groups at any depth point at the outermost column, which therefore has to stay at the same
    // address while they are in use.
    item.group->root_ = &Root();
    items_.push_back(std::move(item));
    return *items_.back().group;
}

void ColumnLayout::SetFrame(Widget& frame) {
    frame_ = frame;
    frameY_ = frame.Object().localPosition.y;
    frameHeight_ = frame.height;
}

float ColumnLayout::Grow() {
    float total = 0;
    for (Item& item : items_) {
        item.grown = 0;
        if (const SceneObject* o = item.object.Get(); !o || !o->ActiveSelf()) continue;
        if (Label* l = item.label.Get()) {
            // Rounded up to whole units, so the casts to int in Place lose nothing: a label
            // designed 40 high whose text measures 75.2 needs 76 and grows by 36.
            const float needed = std::ceil(l->Measure().size.y);
            item.grown = std::max(0.0f, needed - static_cast<float>(item.height));
        } else if (item.group) {
            // A row that grew keeps a little more room round its words than it had.
            const float words = item.group->Grow();
            item.grown = words > 0 ? words + kGroupPad : 0;
        }
        total += item.grown;
    }
    return total;
}

// `shift` moves a group's words up inside their row: words that grew by 36 make the row grow by
// 68, so they get (68 - 32) / 2 = 18.
void ColumnLayout::Place(float shift) {
    float above = 0;
    for (Item& item : items_) {
        SceneObject* o = item.object.Get();
        if (!o || !o->ActiveSelf()) continue;
        // The centre takes half the growth, so the top edge moves only by what grew above: with 20
        // above and 36 of its own, y 100 becomes 62.
        o->localPosition.y = item.y + shift - above - item.grown / 2;
        const int height = item.height + static_cast<int>(item.grown);
        if (Label* l = item.label.Get()) l->height = height;
        if (Widget* w = item.plate.Get()) w->height = height;
        // A group's words keep to its top, less half the pad: its centre went down by half of
        // what it grew.
        if (item.group) item.group->Place(item.grown > 0 ? (item.grown - kGroupPad) / 2 : 0);
        above += item.grown;
    }
}

float ColumnLayout::Fit() {
    const float grown = Grow();
    Place(0);
    if (Widget* w = frame_.Get()) {
        w->height = frameHeight_ + static_cast<int>(grown);
        w->Object().localPosition.y = frameY_ - grown / 2;
    }
    Remember();
    grown_ = grown;
    return grown;
}

void ColumnLayout::Refit() {
    if (Stale()) Fit();
}

bool ColumnLayout::Stale() const {
    if (!fitted_ || revision_ != Presentation::Revision() || pixelsPerUnit_ != UIRoot::Layout().pixelsPerUnit) return true;
    // Counts labels across all groups; ending short of the stored count means a label has gone.
    // Hiding or showing an item is not compared, so that takes a call to Fit.
    std::size_t i = 0;
    return TextsChanged(i) || i != texts_.size();
}

// Must walk in the same order as Collect, since `i` indexes the flat list that the outermost
// column keeps.
bool ColumnLayout::TextsChanged(std::size_t& i) const {
    for (const Item& item : items_) {
        if (const Label* l = item.label.Get()) {
            const ColumnLayout& root = Root();
            if (i >= root.texts_.size() || root.texts_[i] != l->text || root.widths_[i] != l->width) return true;
            ++i;
        }
        if (item.group && item.group->TextsChanged(i)) return true;
    }
    return false;
}

void ColumnLayout::Remember() {
    fitted_ = true;
    revision_ = Presentation::Revision();
    pixelsPerUnit_ = UIRoot::Layout().pixelsPerUnit;
    texts_.clear();
    widths_.clear();
    Collect(texts_, widths_);
}

void ColumnLayout::Collect(std::vector<std::string>& texts, std::vector<int>& widths) const {
    for (const Item& item : items_) {
        if (const Label* l = item.label.Get()) {
            texts.push_back(l->text);
            widths.push_back(l->width);
        }
        if (item.group) item.group->Collect(texts, widths);
    }
}

}  // namespace bv
