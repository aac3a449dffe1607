#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ColumnLayout.h"
#include "engine/ui/Sprite.h"
#include "platform/local/FullScreenOverlay.h"
#include "platform/local/LeaderboardTable.h"

namespace bv {

class SceneObject;

/// The local leaderboard screen: the board's best floor with its date and the latest reports
/// with theirs, marked as a board kept on this device. The close button is the object
/// "LeaderboardClose"; the back key closes it too. The game is paused under it.
class LeaderboardOverlay : public Behaviour<LeaderboardOverlay, FullScreenOverlay> {
public:
    static constexpr const char* TypeName = "LeaderboardOverlay";
    static constexpr const char* ObjectName = "Leaderboard";
    static constexpr const char* CloseButtonName = "LeaderboardClose";
    /// Recent reports the panel has room for; the board's newest ones past that are left out.
    static constexpr std::size_t RowsShown = 3;

    struct Board {
        std::string leaderboard;
        std::optional<LeaderboardTable::Entry> best;
        std::vector<LeaderboardTable::Entry> recent;  // newest first
    };

    std::string leaderboard;
    std::function<void()> onClosed;

    static LeaderboardOverlay& Create(SceneObject& parent, const Board& board, int depth);

    void OnClickClose();
    void Back() override { OnClickClose(); }
    bool Closed() const { return closed_; }

    /// The texts shown, top to bottom (what a player reads; tests compare them).
    std::vector<std::string> Lines() const;

    static void Describe(TypeBuilder<LeaderboardOverlay>& b) {
        b.Field("leaderboard", &LeaderboardOverlay::leaderboard).Handler("OnClickClose", &LeaderboardOverlay::OnClickClose);
    }

protected:
    void Update(float deltaTime) override;
    /// Follows the layout.
    std::int64_t UpdateDue() const override { return kDueNever; }

private:
    /// Lays the board out for the text size and screen now.
    void FitText();

    Ref<SceneObject> content_;
    Ref<Sprite> panel_;
    std::vector<Ref<SceneObject>> rows_;
    ColumnLayout column_;
    bool closed_ = false;
};

}  // namespace bv
