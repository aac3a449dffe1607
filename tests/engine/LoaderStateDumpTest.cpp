/*
 * Builds a small scene by hand and compares the JSON from DumpState with what is expected, part by
 * part. Components of a type marked SingleInstance appear under their type name, scene objects
 * under "tree", and those below the persistent root under "overlays". Later dumps of the same
 * scene show how disabling a component or destroying a referenced object changes the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/StateDump.h"
#include "engine/core/Json.h"
#include "engine/scene/Engine.h"

namespace bv {
namespace {

class Keeper : public Behaviour<Keeper> {
public:
    static constexpr const char* TypeName = "Keeper";
    int floor = 3;
    std::string title = "tower";
    Ref<SceneObject> target;
    // SingleInstance gives the type its own key in the dump; Plain does not ask for it and gets
    // none. The DumpOnly value is computed from the object: a floor of 3 gives 6.
    static void Describe(TypeBuilder<Keeper>& b) {
        b.SingleInstance()
            .Field("floor", &Keeper::floor)
            .Field("title", &Keeper::title)
            .Field("target", &Keeper::target)
            .DumpOnly("double", [](const Keeper& k) { return k.floor * 2; });
    }
};

class Plain : public Behaviour<Plain> {
public:
    static constexpr const char* TypeName = "Plain";
    int n = 1;
    static void Describe(TypeBuilder<Plain>& b) { b.Field("n", &Plain::n); }
};

TEST(StateDumpTest, SingleInstancesByTypeAndTheTreeWithOverlays) {
    Engine engine;
    SceneObject& top = engine.CreateObject("Top");
    top.localPosition = {1, 2, 3};
    SceneObject& board = top.CreateChild("Board");
    board.SetActive(false);
    SceneObject& keeper = top.CreateChild("Keeper");
    auto& k = keeper.AddComponent<Keeper>();
    k.target = &board;
    keeper.AddComponent<Plain>();
    SceneObject& doomed = engine.CreateObject("Doomed");
    doomed.AddComponent<Keeper>().floor = 99;  // a second one: the first live one is dumped
    // No frame is stepped before the dump, yet the expected tree has no Doomed: an object marked
    // for destruction is left out at once.
    engine.Destroy(doomed);
    SceneObject& overlay = engine.CreateObject("AdOverlay", &engine.PersistentRoot());
    overlay.localPosition = {0, 5, 0};

    Json state = DumpState(engine, "Main");

    ASSERT_TRUE(state.contains("Keeper"));
    // The whole object is compared, so an extra key fails too. The reference is written as the
    // target's name, not as its path Top/Board.
    EXPECT_EQ(state["Keeper"], (Json{{"floor", 3}, {"title", "tower"}, {"target", "Board"}, {"double", 6}}));
    EXPECT_FALSE(state.contains("Plain"));
    const Json expectedTree = {
        {"name", "Main"},
        {"active", true},
        {"position", {0.0, 0.0, 0.0}},
        {"children",
         {{{"name", "Top"},
           {"active", true},
           {"position", {1.0, 2.0, 3.0}},
           {"children",
            {{{"name", "Board"}, {"active", false}, {"position", {0.0, 0.0, 0.0}}, {"children", Json::array()}},
             {{"name", "Keeper"}, {"active", true}, {"position", {0.0, 0.0, 0.0}}, {"children", Json::array()}}}}}}}};
    EXPECT_EQ(state["tree"], expectedTree) << state["tree"].dump(2);
    EXPECT_EQ(state["overlays"],
              (Json::array({{{"name", "AdOverlay"}, {"active", true}, {"position", {0.0, 5.0, 0.0}}, {"children", Json::array()}}})));

    // A disabled single instance is not live, and a destroyed target dumps as null.
    k.SetEnabled(false);
    EXPECT_FALSE(DumpState(engine, "Main").contains("Keeper"));
    k.SetEnabled(true);
    // The step after this lets the destruction finish before the reference is dumped.
    engine.Destroy(board);
    engine.StepFixed();
    EXPECT_TRUE(DumpState(engine, "Main")["Keeper"]["target"].is_null());
}

}  // namespace
}  // namespace bv
