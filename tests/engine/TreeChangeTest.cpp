/*
 * Checks that changing the scene tree in the middle of a frame does not make the engine skip,
 * repeat or wrongly call a component. Recorders on objects A, B and C write their calls to the
 * shared list g_calls, while an Actor on A makes one change from a chosen callback. The
 * parameterized test steps a start frame, a baseline frame, the frame of the change and the one
 * after, then compares the calls with what the change should leave running. The list is global, so
 * the fixture empties it around each test and before each step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/RealTimeComponent.h"

namespace bv {
namespace {

// Every call the engine makes to a recorder, in order, with the changes between them.
std::vector<std::string> g_calls;

// Takes the name by value, so the coroutine holds its own copy and a resumed step reads nothing
// from the recorder that started it.
Routine EveryFrame(std::string name) {
    for (;;) {
        g_calls.push_back(name + ".routine");
        co_await NextFrame();
    }
}

/// Notes each update, timer call, routine step and tween-pass tick under its name.
class Recorder : public Behaviour<Recorder, RealTimeComponent> {
public:
    static constexpr const char* TypeName = "Recorder";
    static void Describe(TypeBuilder<Recorder>&) {}
    std::string name;

protected:
    void Start() override {
        // The period is far shorter than a frame, so the timer is due again by the next one; the
        // test expects one call a frame, not one for each elapsed period.
        InvokeRepeating([this] { g_calls.push_back(name + ".timer"); }, 0.0f, 1e-6f);
        StartRoutine(EveryFrame(name));
    }
    void Update(float) override { g_calls.push_back(name + ".update"); }
    void TickRealTime(std::int64_t) override { g_calls.push_back(name + ".tick"); }
};

enum class Point { Update, Timer, Routine, TweenPass };
enum class Change { MoveUnderALaterSibling, MoveUnderAnEarlierSibling, AddObject, AddComponent, DestroyOwnObject,
                    DestroyLaterObject, DestroyComponent, FreeLaterObject, DeactivateLaterObject };

// The change waits until the third frame, because the first starts the components and the second
// proves that each recorder is called once when nothing changes.
constexpr int kChangeFrame = 3;

/// First on the first object, so that in every pass it runs before the recorders and its
/// change can reach them all.
class Actor : public Behaviour<Actor, RealTimeComponent> {
public:
    static constexpr const char* TypeName = "Actor";
    static void Describe(TypeBuilder<Actor>&) {}
    Point point{};
    std::function<void()> change;

protected:
    void Start() override {
        InvokeRepeating([this] { At(Point::Timer); }, 0.0f, 1e-6f);
        StartRoutine(Watch(this));
    }
    void Update(float) override { At(Point::Update); }
    void TickRealTime(std::int64_t) override { At(Point::TweenPass); }

private:
    // The coroutine holds a plain pointer to its actor, so it must not be resumed once the actor
    // is gone. With DestroyOwnObject at the Routine point, the actor is destroyed from inside At
    // while this body is still running.
    static Routine Watch(Actor* self) {
        for (;;) {
            self->At(Point::Routine);
            co_await NextFrame();
        }
    }
    void At(Point p) {
        if (p != point || GetEngine().FrameCount() != kChangeFrame || !change) return;
        g_calls.push_back("change");
        // Moved to a local first, because the change may destroy the actor that owns the member,
        // and the callable has to outlive its own call.
        auto fn = std::move(change);
        fn();
    }
};

using Case = std::tuple<Point, Change>;

// The enum value is the index into the table, so the table must keep the order of the enumerators.
// The same holds for the overload below.
std::string Name(Point p) {
    const char* names[] = {"InUpdate", "InTimer", "InRoutine", "InTween"};
    return names[static_cast<int>(p)];
}
std::string Name(Change c) {
    const char* names[] = {"MoveUnderLater", "MoveUnderEarlier", "AddObject", "AddComponent",
                           "DestroyOwnObject", "DestroyLaterObject", "DestroyComponent", "FreeLaterObject",
                           "DeactivateLaterObject"};
    return names[static_cast<int>(c)];
}

// GoogleTest finds these by argument-dependent lookup and prints a failing case by name instead of
// as raw bytes.
void PrintTo(Point p, std::ostream* os) { *os << Name(p); }
void PrintTo(Change c, std::ostream* os) { *os << Name(c); }

class TreeChangeTest : public ::testing::TestWithParam<Case> {
protected:
    // Members are initialized in this order: the engine must exist before its objects, and the
    // actor joins A before a test can add a recorder there.
    Engine engine;
    SceneObject& a = engine.CreateObject("A");
    SceneObject& b = engine.CreateObject("B");
    SceneObject& c = engine.CreateObject("C");
    Actor& actor = a.AddComponent<Actor>();

    // The name is set after AddComponent returns, so Start, which copies it into the routine, must
    // not run until a later step.
    Recorder& Record(SceneObject& o, std::string name) {
        auto& r = o.AddComponent<Recorder>();
        r.name = std::move(name);
        return r;
    }

    /// The calls made in one frame, counted by entry.
    std::map<std::string, int> Frame() {
        // Cleared before the step and not after, so that callers can still read the order of the
        // calls from g_calls; the returned map holds only counts.
        g_calls.clear();
        engine.StepFixed();
        std::map<std::string, int> counts;
        for (auto& call : g_calls) ++counts[call];
        return counts;
    }

    void SetUp() override { g_calls.clear(); }
    void TearDown() override { g_calls.clear(); }
};

// Each live component runs exactly once a frame; a destroyed one gets no call after its destroy,
// and from the next frame the updates follow the changed tree's order.
TEST_P(TreeChangeTest, KeepsThePassExact) {
    const auto [point, change] = GetParam();
    Record(a, "A");
    Record(b, "B");
    Recorder& recC = Record(c, "C");
    actor.point = point;

    std::vector<std::string> gone;   // recorders the change destroys
    std::vector<std::string> added;  // recorders the change creates
    std::vector<std::string> order = {"A", "B", "C"};  // the updates in the frame after
    switch (change) {
        case Change::MoveUnderALaterSibling:
            // Updates run parent before child, siblings in order. With A under C the roots are B
            // and C, which gives B, C, A; the next case puts C under A and gives A, C, B.
            actor.change = [&] { a.SetParent(c); };
            order = {"B", "C", "A"};
            break;
        case Change::MoveUnderAnEarlierSibling:
            actor.change = [&] { c.SetParent(a); };
            order = {"A", "C", "B"};
            break;
        case Change::AddObject:
            actor.change = [&] { Record(engine.CreateObject("D"), "D"); };
            added = {"D"};
            order = {"A", "B", "C", "D"};
            break;
        case Change::AddComponent:
            actor.change = [&] { Record(b, "B2"); };
            added = {"B2"};
            order = {"A", "B", "B2", "C"};
            break;
        case Change::DestroyOwnObject:
            actor.change = [&] { engine.Destroy(a); };
            gone = {"A"};
            order = {"B", "C"};
            break;
        case Change::DestroyLaterObject:
            actor.change = [&] { engine.Destroy(c); };
            gone = {"C"};
            order = {"A", "B"};
            break;
        case Change::DestroyComponent:
            actor.change = [&] { engine.Destroy(recC); };
            gone = {"C"};
            order = {"A", "B"};
            break;
        case Change::FreeLaterObject:  // gone from memory, not only from the tree
            actor.change = [&] {
                // After the flush the fixture's c and recC refer to freed objects, so the checks
                // below work from names and recorded calls only.
                engine.Destroy(c);
                engine.Flush();
            };
            gone = {"C"};
            order = {"A", "B"};
            break;
        case Change::DeactivateLaterObject:  // its timers and routines end too
            actor.change = [&] { c.SetActive(false); };
            gone = {"C"};
            order = {"A", "B"};
            break;
    }

    Frame();  // frame 1: everything starts
    // Ties the constant to the steps here: 3 - 2 = 1 after one frame, so the change falls in the
    // third call of Frame.
    ASSERT_EQ(engine.FrameCount(), kChangeFrame - 2);
    std::map<std::string, int> before = Frame();
    for (const char* r : {"A", "B", "C"})
        for (const char* kind : {".update", ".timer", ".routine", ".tick"})
            ASSERT_EQ(before[std::string(r) + kind], 1) << r << kind;

    const std::map<std::string, int> during = Frame();
    ASSERT_EQ(during.count("change"), 1u) << "the change ran in its frame";
    const auto changeAt = std::find(g_calls.begin(), g_calls.end(), "change");
    // Looks only from the change onward, since a recorder may rightly have run earlier in the same
    // frame. The search at position 0 matches a prefix, so "C." finds "C.tick" but not "change".
    for (const std::string& r : gone)
        for (auto it = changeAt; it != g_calls.end(); ++it)
            EXPECT_NE(it->rfind(r + ".", 0), 0u) << r << " was called after its destroy: " << *it;
    // Survivors must still total one call of each kind, whether it came before or after the
    // change. Those in gone are skipped, as their count depends on the point at which the change
    // ran.
    for (const char* r : {"A", "B", "C"}) {
        if (std::find(gone.begin(), gone.end(), r) != gone.end()) continue;
        for (const char* kind : {".update", ".timer", ".routine", ".tick"})
            EXPECT_EQ(during.count(std::string(r) + kind) ? during.at(std::string(r) + kind) : 0, 1)
                << r << kind << " in the frame of the change";
    }
    for (const std::string& r : added)
        EXPECT_EQ(during.count(r + ".update"), 0u) << "a new component starts in the next frame";

    const std::map<std::string, int> after = Frame();
    // By now added recorders must behave like the first three, and those in gone must be silent in
    // all four kinds.
    std::vector<std::string> live = {"A", "B", "C"};
    live.insert(live.end(), added.begin(), added.end());
    for (const std::string& r : live) {
        const bool isGone = std::find(gone.begin(), gone.end(), r) != gone.end();
        for (const char* kind : {".update", ".timer", ".routine", ".tick"}) {
            const int n = after.count(r + kind) ? after.at(r + kind) : 0;
            EXPECT_EQ(n, isGone ? 0 : 1) << r << kind << " in the frame after";
        }
    }
    // The suffix ".update" has 7 characters, so "B2.update" is cut to "B2". The actor records no
    // update and so does not appear in the order.
    std::vector<std::string> updates;
    for (const std::string& call : g_calls)
        if (call.ends_with(".update")) updates.push_back(call.substr(0, call.size() - 7));
    EXPECT_EQ(updates, order) << "the order of the updates in the frame after";
}

// Crosses 4 points with 9 changes, giving 36 cases.
INSTANTIATE_TEST_SUITE_P(
    Each, TreeChangeTest,
    ::testing::Combine(::testing::Values(Point::Update, Point::Timer, Point::Routine, Point::TweenPass),
                       ::testing::Values(Change::MoveUnderALaterSibling, Change::MoveUnderAnEarlierSibling,
                                         Change::AddObject, Change::AddComponent, Change::DestroyOwnObject,
                                         Change::DestroyLaterObject, Change::DestroyComponent,
                                         Change::FreeLaterObject, Change::DeactivateLaterObject)),
    [](const ::testing::TestParamInfo<Case>& p) {
        // Test names must be unique and free of punctuation; joining both parts gives, for
        // example, "AddObjectInTimer".
        return Name(std::get<1>(p.param)) + Name(std::get<0>(p.param));
    });

struct Target : Behaviour<Target> {
    static constexpr const char* TypeName = "Target";
    int pings = 0;
    void Ping() { ++pings; }
    static void Describe(TypeBuilder<Target>& b) { b.Handler("Ping", &Target::Ping); }
};

TEST(TreeChangeHandlerTest, ADestroyedComponentTakesNoMoreNotificationsThatFrame) {
    Engine engine;
    SceneObject& o = engine.CreateObject("O");
    auto& t = o.AddComponent<Target>();
    EXPECT_TRUE(t.CallHandler("Ping"));
    // No flush or step follows, so t can still be read here: the second call is refused, and pings
    // stays at the 1 from before the destroy.
    engine.Destroy(t);
    EXPECT_FALSE(t.CallHandler("Ping"));
    EXPECT_EQ(t.pings, 1);
    EXPECT_FALSE(t.IsLive());
}

}  // namespace
}  // namespace bv
