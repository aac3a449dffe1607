#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace bv {

class Component;

/// Delayed calls, repeating calls and routines, each owned by a component. An entry whose
/// owner has gone is dropped without running.
class Scheduler {
public:
    struct Clocks {
        std::int64_t gameMicros;
        std::int64_t realMicros;
        std::int64_t frame;
    };

    /// `key` names the timer for CancelTimers and HasTimer; null for one that is never asked for.
    void AddTimer(Component& owner, std::function<void()> fn, std::int64_t dueGameMicros,
                  std::int64_t periodMicros, const void* key);
    void AddRoutine(Component& owner, Routine routine, const Clocks& now);
    void Cancel(const Component& owner);
    /// The owner's timers of `key`, or all of them without one.
    void CancelTimers(const Component& owner, const void* key = nullptr);
    void CancelRoutines(const Component& owner);
    bool HasTimer(const Component& owner, const void* key) const;

    /// When the next entry is due on each clock: its game-clock time (timers, routines waiting
    /// game seconds) and its real-clock time (routines waiting real seconds); both kDueNow
    /// while a routine waits for the next frame or an entry waits for the next pass, kDueNever
    /// on a clock nothing waits for.
    struct Due {
        std::int64_t gameMicros;
        std::int64_t realMicros;
    };
    Due NextDue() const;

    /// Runs due timers, then routines whose wait is over. Entries added while this runs
    /// wait for the next pass.
    void Run(const Clocks& now);

    std::size_t TimerCount() const { return timers_.size(); }
    std::size_t RoutineCount() const { return routines_.size(); }

private:
    struct Timer {
        Ref<Component> owner;
        const Component* ownerKey;
        std::function<void()> fn;
        std::int64_t due;
        std::int64_t period;  // 0: once
        const void* key;
        bool dead = false;
    };
    struct RoutineEntry {
        Ref<Component> owner;
        const Component* ownerKey;
        Routine routine;
        std::int64_t frameStamp = 0;
        std::int64_t due = 0;
        bool dead = false;
    };
    void Arm(RoutineEntry& e, const Clocks& now);
    bool Ready(const RoutineEntry& e, const Clocks& now) const;

    std::vector<Timer> timers_;
    std::vector<RoutineEntry> routines_;
    bool running_ = false;
};

/// Seconds as whole microseconds (the clocks' unit).
inline std::int64_t ToMicros(float seconds) { return static_cast<std::int64_t>(static_cast<double>(seconds) * 1e6 + (seconds >= 0 ? 0.5 : -0.5)); }

}  // namespace bv
