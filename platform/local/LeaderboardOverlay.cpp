/*
 * Builds the leaderboard screen from a filled Board and takes it down again. Create puts the
 * backdrop on the root object and hangs the panel, texts, rows and close button under one content
 * object, which Update keeps fitted to the screen. The Board is read only while building, so later
 * reports do not change an open screen. The close button and the back key both end in
 * OnClickClose.
 */
#include "platform/local/LeaderboardOverlay.h"

#include "engine/scene/Engine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "platform/local/OverlayWidgets.h"

namespace bv {

using namespace overlay;

namespace {
constexpr float kContentWidth = 920;
constexpr int kRowPitch = 95;

// Goes depth first, a label before its children, and leaves out empty texts; Lines therefore
// follows the order in which Create adds the labels.
void CollectTexts(const SceneObject& o, std::vector<std::string>& out) {
    if (auto* l = o.GetComponent<Label>(); l && !l->text.empty()) out.push_back(l->text);
    for (auto& c : o.Children()) CollectTexts(*c, out);
}
}  // namespace

LeaderboardOverlay& LeaderboardOverlay::Create(SceneObject& parent, const Board& board, int depth) {
    SceneObject& root = parent.CreateChild(ObjectName);
    AddBackdrop(root, depth, 0.88f);
    auto owned = std::make_unique<LeaderboardOverlay>();
    LeaderboardOverlay& lb = *owned;
    lb.leaderboard = board.leaderboard;
    // Only the ownership moves, so lb still refers to the same component.
    root.AddComponent(std::move(owned));

    SceneObject& content = Child(root, "LeaderboardContent", {0, 0});
    content.localScale = Vec3{1, 1, 1} * FitScale(kContentWidth);
    lb.content_ = content;

    SpriteChild(content, "LeaderboardPanel", "lb_panel", {0, 0}, 900, 1300);
    LabelChild(content, "LeaderboardTitle", "LEADERBOARD", {0, 372}, 56, 600, kGold);
    // The panel's body is light: its text is in dark ink, the scores in outlined gold. The
    // subtitle keeps well below the ribbon's tails: on small screens text renders a little
    // wider than its nominal size.
    InkLabelChild(content, "LeaderboardLocal", "Local board - kept on this device", {0, 232}, 30, 800, kPurple);
    InkLabelChild(content, "BestTitle", "BEST FLOOR", {0, 170}, 40, 600);
    LabelChild(content, "BestScore", board.best ? std::to_string(board.best->score) : "none", {0, 85}, 96, 600, kGold);
    InkLabelChild(content, "BestDate", board.best ? "reached " + board.best->time : "no floor reported yet", {0, 8},
                  30, 800);
    InkLabelChild(content, "RecentTitle", "RECENT REPORTS", {0, -62}, 36, 600);
    if (board.recent.empty()) InkLabelChild(content, "RecentNone", "nothing reported yet", {0, -140}, 32, 700);
    for (std::size_t i = 0; i < board.recent.size(); ++i) {
        const auto& e = board.recent[i];
        // Each row sits 95 units below the one before: Row1 at -140, Row2 at -235, Row3 at -330.
        const float y = -140.0f - static_cast<float>(i * kRowPitch);
        SceneObject& row = Child(content, "Row" + std::to_string(i + 1), {0, y});
        AddSprite(row, "row_plate", 760, 80);
        // Right of the plate's coin.
        auto& score = InkLabelChild(row, "RowScore", "Floor " + std::to_string(e.score), {-150, 2}, 38, 240, kAmber);
        score.alignment = TextAlignment::Left;
        InkLabelChild(row, "RowDate", e.time, {170, 2}, 30, 400);
    }

    // The button holds a handle rather than a reference, so a click after the overlay is gone does
    // nothing.
    Ref<LeaderboardOverlay> self(lb);
    ButtonChild(content, CloseButtonName, "btn_close", {390, 590}, 110, [self] {
        if (self) self->OnClickClose();
    });
    return lb;
}

void LeaderboardOverlay::Update(float) {
    if (SceneObject* c = content_.Get()) c->localScale = Vec3{1, 1, 1} * FitScale(kContentWidth);
    if (auto* shade = Object().GetComponent<Sprite>()) FitBackdrop(*shade);
}

void LeaderboardOverlay::OnClickClose() {
    if (closed_) return;
    closed_ = true;
    EndPause();
    GetEngine().Destroy(Object());
    // Moved out before the call, so the callback runs from a local copy and may change onClosed
    // without destroying itself.
    auto done = std::move(onClosed);
    onClosed = nullptr;
    if (done) done();
}

std::vector<std::string> LeaderboardOverlay::Lines() const {
    std::vector<std::string> out;
    if (SceneObject* c = content_.Get()) CollectTexts(*c, out);
    return out;
}

}  // namespace bv
