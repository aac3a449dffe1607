#include "platform/local/LeaderboardOverlay.h"

#include <algorithm>

#include "engine/locale/Tr.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "platform/local/OverlayWidgets.h"

namespace bv {

using namespace overlay;

namespace {
constexpr float kContentWidth = 920;
// Every word is at least this big: the panel shrinks a little to fit narrow screens, and
// the text still reads at arm's length.
constexpr int kTextSize = 48;
constexpr int kRowPitch = 170;
// Room kept between the panel and the bottom of the screen.
constexpr float kScreenMargin = 20;
constexpr float kFirstRowY = -260;
// A row's words start right of its disc and the rule beside it.
constexpr float kRowTextLeft = -235;
constexpr int kRowTextWidth = 580;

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
    root.AddComponent(std::move(owned));

    SceneObject& content = Child(root, "LeaderboardContent", {0, 0});
    content.localScale = Vec3{1, 1, 1} * FitScale(kContentWidth);
    lb.content_ = content;

    Sprite& panel = SpriteChild(content, "LeaderboardPanel", "lb_panel", {0, 0}, 900, 1560);
    ColumnLayout& column = lb.column_;
    column.SetFrame(panel);
    Label& title = LabelChild(content, "LeaderboardTitle", Tr("LEADERBOARD"), {0, 500}, 56, 600, kGold);
    GiveRoom(title.Object(), title, 780);
    column.AddLabel(title);
    // The panel's body is light: its text is in dark ink, the scores in outlined gold. The
    // lines that would run wider than the parchment at this size take two.
    Label& local = InkLabelChild(content, "LeaderboardLocal", Tr("Local board\nkept on this device"), {0, 315}, kTextSize, 760, kPurple);
    local.height = TwoLines(kTextSize);
    column.AddLabel(local);
    column.AddLabel(InkLabelChild(content, "BestTitle", Tr("BEST FLOOR"), {0, 205}, kTextSize, 600));
    column.AddLabel(LabelChild(content, "BestScore", board.best ? std::to_string(board.best->score) : Tr("none"), {0, 105}, 96, 600, kGold));
    Label& date = InkLabelChild(content, "BestDate", board.best ? FormatText(Tr("reached\n{0}"), {board.best->time}) : Tr("no floor reported yet"),
                                {0, -20}, kTextSize, 760);
    if (board.best) date.height = TwoLines(kTextSize);
    column.AddLabel(date);
    Label& recent = InkLabelChild(content, "RecentTitle", Tr("RECENT REPORTS"), {0, -130}, kTextSize, 600);
    GiveRoom(recent.Object(), recent, 760);
    column.AddLabel(recent);
    if (board.recent.empty()) column.AddLabel(InkLabelChild(content, "RecentNone", Tr("nothing reported yet"), {0, kFirstRowY}, kTextSize, 700));
    const std::size_t rows = std::min<std::size_t>(board.recent.size(), RowsShown);
    for (std::size_t i = 0; i < rows; ++i) {
        const auto& e = board.recent[i];
        const float y = kFirstRowY - static_cast<float>(i * kRowPitch);
        SceneObject& row = Child(content, "Row" + std::to_string(i + 1), {0, y});
        lb.rows_.push_back(row);
        ColumnLayout& words = column.AddGroup(row, &AddSprite(row, "lb_row", 760, 150));
        // Right of the plate's disc, the floor over its date.
        const float x = kRowTextLeft + kRowTextWidth / 2.0f;
        auto& score = InkLabelChild(row, "RowScore", FormatText(Tr("Floor {0}"), {std::to_string(e.score)}), {x, 30}, kTextSize, kRowTextWidth, kAmber);
        score.alignment = TextAlignment::Left;
        words.AddLabel(score);
        auto& when = InkLabelChild(row, "RowDate", e.time, {x, -28}, kTextSize, kRowTextWidth);
        when.alignment = TextAlignment::Left;
        words.AddLabel(when);
    }

    Ref<LeaderboardOverlay> self(lb);
    ButtonChild(content, CloseButtonName, "btn_close", {390, 720}, 110, [self] {
        if (self) self->OnClickClose();
    });
    lb.panel_ = panel;
    lb.FitText();
    return lb;
}

void LeaderboardOverlay::FitText() {
    for (const Ref<SceneObject>& row : rows_)
        if (row) row->SetActive(true);
    column_.Fit();
    // The board keeps on the screen: the oldest of the recent reports that would run off it at
    // this text size are left out, the latest always shown.
    const float scale = FitScale(kContentWidth);
    const float lowest = -UIRoot::CanvasHeight() / 2 / scale + kScreenMargin;
    auto bottom = [this] {
        const Sprite* p = panel_.Get();
        return p ? p->Object().localPosition.y - static_cast<float>(p->height) / 2 : 0.0f;
    };
    for (std::size_t i = rows_.size(); i-- > 1 && bottom() < lowest;) {
        if (rows_[i]) rows_[i]->SetActive(false);
        column_.Fit();
    }
}

void LeaderboardOverlay::Update(float) {
    if (column_.Stale()) FitText();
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
