#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/Due.h"
#include "engine/scene/Handle.h"
#include "engine/store/SavingStatus.h"

namespace bv {

class Engine;
class Label;
class LocalPlatform;

/// Keeps an eye on whether the player's progress reaches the user database. The first time it
/// does not, the cause goes to the log and the player is told once, in a line over the game;
/// at the end of the run it says whether progress was lost, for the exit status.
class SavingWatch {
public:
    static constexpr const char* NoticeName = "SavingNotice";
    static constexpr const char* NoticeText = "Progress can't be saved on this device";
    /// The same on two lines, which fit the narrowest canvas at a size read at a glance.
    static constexpr const char* NoticeLines = "Progress can't be saved\non this device";
    /// How long the line stays up, real time.
    static constexpr std::int64_t NoticeMicros = 8000000;

    explicit SavingWatch(LocalPlatform& platform) : platform_(platform) {}

    /// After each frame; looks at the store once a second. An idle screen saves nothing, so
    /// its looks wait for the frames that run; only a notice shown has a time of its own.
    void Update(Engine& engine);
    /// When the notice shown is to go, on the engine's real clock (kDueNever without one).
    std::int64_t NextDue() const;
    /// The last try to save what was held back; what was lost, when anything was.
    std::optional<std::string> LostAtExit();
    /// Puts the notice up over the game (and over the stand-ins' overlays).
    static Label& ShowNotice(Engine& engine);

private:
    void Tell(Engine& engine, const SavingStatus& status);

    LocalPlatform& platform_;
    std::optional<std::int64_t> lastLook_;
    std::optional<std::int64_t> toldAt_;
    Ref<Label> notice_;
};

}  // namespace bv
