/*
 * Writes template and scene files into a test folder, loads them through TemplateLoader and
 * inspects the objects that result. The component types here describe their fields to the
 * registry, the loader fills those fields from JSON, and values noted in Awake show what was in
 * place when an object woke. The order under test is that fields and references are filled first
 * and active objects wake afterwards. The failure tests load faulty files and check that the
 * LoadError says where the fault is and that no half-built objects stay in the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EventDelegate.h"
#include "engine/tween/Tweener.h"
#include "tests/engine/AssetTestFolder.h"

namespace bv {
namespace {

enum class Mood { Calm = 0, Angry = 1 };

}  // namespace

// The unnamed namespace is closed first, because a specialisation must be declared in a namespace
// that encloses its template. It also has to come before Probe's description, which uses Mood as a
// field.
template <>
struct EnumNames<Mood> {
    // Indexed by the enum's value: "angry" is at 1, which is Mood::Angry, so the order here must
    // follow the enumerators.
    static constexpr std::array<const char*, 2> names{"calm", "angry"};
};

namespace {

/// One field of every kind the loader fills, and a record of what Awake saw.
class Probe : public Behaviour<Probe> {
public:
    static constexpr const char* TypeName = "Probe";
    bool flag = false;
    int count = 0;
    Mood mood = Mood::Calm;
    float speed = 0;
    std::string label;
    Vec2 size;
    Vec3 offset;
    Color tint;
    std::vector<int> steps;
    Ref<SceneObject> other;
    Ref<Probe> peer;
    std::vector<EventDelegate> onPing;
    TemplateRef spawn;
    ClipPtr sound;

    int pings = 0;
    // Stays at -1 until Awake runs. No template here sets count to -1, so the two cases cannot be
    // confused.
    int countAtAwake = -1;
    bool peerAtAwake = false;
    void Ping() { ++pings; }

    // The names given here are the keys a file may use. pings is DumpOnly, so a file that tries to
    // set it is refused, and Handler lets an onPing entry name Ping.
    static void Describe(TypeBuilder<Probe>& b) {
        b.Field("flag", &Probe::flag)
            .Field("count", &Probe::count)
            .Field("mood", &Probe::mood)
            .Field("speed", &Probe::speed)
            .Field("label", &Probe::label)
            .Field("size", &Probe::size)
            .Field("offset", &Probe::offset)
            .Field("tint", &Probe::tint)
            .Field("steps", &Probe::steps)
            .Field("other", &Probe::other)
            .Field("peer", &Probe::peer)
            .Field("onPing", &Probe::onPing)
            .Field("spawn", &Probe::spawn)
            .Field("sound", &Probe::sound)
            .DumpOnly("pings", [](const Probe& p) { return p.pings; })
            .Handler("Ping", &Probe::Ping);
    }

protected:
    // Copies what it finds instead of checking it, so a test can compare the moment of waking with
    // the state afterwards.
    void Awake() override {
        countAtAwake = count;
        peerAtAwake = static_cast<bool>(peer);
    }
};

/// A picture named by atlas and sprite, checked once both are filled.
class Pic : public Behaviour<Pic> {
public:
    static constexpr const char* TypeName = "Pic";
    std::string atlas;
    std::string spriteName;
    static void Describe(TypeBuilder<Pic>& b) { b.Field("atlas", &Pic::atlas).Field("spriteName", &Pic::spriteName); }
    // Needs both fields, so it cannot run while they are still being read one by one. The atlas is
    // tested first, so a wrong atlas is reported as such and not as a missing sprite. The text
    // thrown holds the fault alone; the loader puts the file, the object path and the type in
    // front, as in "R: Pic: unknown sprite 'nothing' in atlas 'ui'".
    void CheckLoaded(LoadContext& ctx) const {
        if (!ctx.Assets().HasAtlas(atlas)) throw LoadError("unknown atlas '" + atlas + "'");
        if (!ctx.Assets().HasSprite(atlas, spriteName))
            throw LoadError("unknown sprite '" + spriteName + "' in atlas '" + atlas + "'");
    }
};

/// A type that only code can make.
class Abstractish : public Component {
public:
    static constexpr const char* TypeName = "Abstractish";
    const TypeInfo& Type() const override { return TypeOf<Abstractish>(); }

protected:
    // Being protected, this constructor is out of the registry's reach, although the type can
    // still be registered. A file that names it therefore gets "cannot be created" and not
    // "unknown component type".
    Abstractish() = default;
};

class LoaderTest : public ::testing::Test {
protected:
    LoaderTest() {
        registry.Register<Probe>();
        registry.Register<Pic>();
        registry.Register<TweenAlpha>();
        registry.Register<Abstractish>();
        engine.services.assets = &db;
        folder.WriteSvg("atlases/ui/button.svg", 10, 10);
        folder.WriteWav("sounds/click.wav", 800);
        // Used by the tests whose probes name Child in spawn. The count of 7 tells its probe from
        // an unfilled one, which has 0.
        folder.Write("templates/Child.json", R"({"name": "Child", "components": [{"type": "Probe", "count": 7}]})");
    }

    // Each call within a test needs a name of its own: the loader keeps the files it has read, so
    // a second file under the same name would not be seen. The object returned hangs under the
    // scene root.
    SceneObject& Build(const std::string& name, const std::string& json) {
        folder.Write("templates/" + name + ".json", json);
        return loader.Instantiate(name, engine.SceneRoot());
    }

    // Members are built in this order and destroyed in reverse, and the order matters: db takes
    // the folder's path, the loader is made from db and registry, and the engine holds a pointer
    // to db, which must outlive it.
    test::AssetTestFolder folder;
    AssetDatabase db{folder.Root()};
    ComponentRegistry registry;
    Engine engine;
    TemplateLoader loader{db, registry};
};

TEST_F(LoaderTest, FillsEveryKindOfFieldIncludingReferencesToLaterObjects) {
    // The root's probe refers to B/Late, which stands later in the file, so these references can
    // be resolved only once the objects below the root exist. Paths start at the template's own
    // root, not at the scene root.
    SceneObject& root = Build("Holder", R"({
      "name": "Holder",
      "position": [1, 2, 3], "scale": [2, 2, 1], "rotation": [0, 0, 45],
      "components": [{"type": "Probe",
        "flag": true, "count": -5, "mood": "angry", "speed": 2.5, "label": "hi", "size": [3, 4],
        "offset": [5, 6], "tint": "#ff000080", "steps": [1, 2, 3],
        "other": "B/Late", "peer": "B/Late",
        "onPing": [{"target": "B/Late", "component": "Probe", "handler": "Ping"}],
        "spawn": "Child", "sound": "click"}],
      "children": [
        {"name": "A", "active": false, "components": [{"type": "TweenAlpha", "enabled": false, "to": 0.5}]},
        {"name": "B", "children": [{"name": "Late", "components": [{"type": "Probe", "label": "late"}]}]}
      ]})");

    EXPECT_EQ(root.name, "Holder(Clone)");
    EXPECT_EQ(root.Parent(), &engine.SceneRoot());
    EXPECT_EQ(root.localPosition, (Vec3{1, 2, 3}));
    EXPECT_EQ(root.localScale, (Vec3{2, 2, 1}));
    EXPECT_EQ(root.localRotation, (Vec3{0, 0, 45}));
    Probe* p = root.GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -5);
    EXPECT_EQ(p->mood, Mood::Angry);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->size, (Vec2{3, 4}));
    // The file gives two numbers for this Vec3, and z stays 0.
    EXPECT_EQ(p->offset, (Vec3{5, 6, 0}));
    EXPECT_FLOAT_EQ(p->tint.r, 1.0f);
    // The last two hex digits of the colour are its alpha: 80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(p->tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(p->steps, (std::vector<int>{1, 2, 3}));
    SceneObject* late = root.FindChild("B/Late");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(p->other.Get(), late);
    EXPECT_EQ(p->peer.Get(), late->GetComponent<Probe>());
    EXPECT_EQ(p->peer->label, "late");
    EXPECT_EQ(p->spawn.name, "Child");
    ASSERT_TRUE(p->sound);
    EXPECT_EQ(p->sound->Name(), "click");
    // Firing goes through the handler the loader bound by name, so the count rising on Late's
    // probe shows which object the delegate reached.
    FireAll(p->onPing);
    EXPECT_EQ(late->GetComponent<Probe>()->pings, 1);
    // Fields were in place before anything woke.
    EXPECT_EQ(p->countAtAwake, -5);
    EXPECT_TRUE(p->peerAtAwake);

    SceneObject* a = root.FindChild("A");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->ActiveSelf());
    // The object is inactive and its component disabled, yet the component exists and has its
    // value of 0.5: neither flag skips the filling of fields.
    auto* tween = a->GetComponent<TweenAlpha>();
    ASSERT_NE(tween, nullptr);
    EXPECT_FALSE(tween->Enabled());
    EXPECT_FLOAT_EQ(tween->to, 0.5f);
}

TEST_F(LoaderTest, TemplateSavedInactiveIsConfiguredBeforeItWakes) {
    SceneObject& root = Build("Popup", R"({"name": "Popup", "active": false,
        "components": [{"type": "Probe", "count": 1}]})");
    EXPECT_EQ(root.name, "Popup(Clone)");
    EXPECT_FALSE(root.ActiveSelf());
    Probe* p = root.GetComponent<Probe>();
    // Still the starting value: an inactive object is built and filled but not woken, which leaves
    // the caller room to set fields first.
    EXPECT_EQ(p->countAtAwake, -1);
    p->count = 42;
    // Awake runs inside this call; no frame is stepped before the next check reads 42.
    root.SetActive(true);
    EXPECT_EQ(p->countAtAwake, 42);
}

TEST_F(LoaderTest, TemplateReferencesInstantiateThroughTheCurrentLoader) {
    SceneObject& root = Build("Spawner", R"({"name": "Spawner", "components": [{"type": "Probe", "spawn": "Child"}]})");
    // No loader is passed: the field holds a template name, and the current loader turns it into
    // an object. The child wakes within this call, with the 7 from its file already in place.
    SceneObject& child = root.GetComponent<Probe>()->spawn.Instantiate(root);
    EXPECT_EQ(child.name, "Child(Clone)");
    EXPECT_EQ(child.Parent(), &root);
    EXPECT_EQ(child.GetComponent<Probe>()->count, 7);
    EXPECT_EQ(child.GetComponent<Probe>()->countAtAwake, 7);
    // A template that names itself is checked once, without recursing.
    SceneObject& self = Build("Self", R"({"name": "Self", "components": [{"type": "Probe", "spawn": "Self"}]})");
    EXPECT_EQ(self.GetComponent<Probe>()->spawn.name, "Self");
}

TEST_F(LoaderTest, SceneReplacesTheCurrentOneAndResolvesPathsFromTopLevelObjects) {
    Ref<SceneObject> old(engine.CreateObject("Old"));
    // Paths in a scene start at its top-level objects, so "Second/Inner" is looked up beside First
    // and not below it. Second comes later in the file and is inactive, and both references still
    // have to resolve.
    folder.Write("scenes/Main.json", R"({"name": "Main", "objects": [
        {"name": "First", "components": [{"type": "Probe", "other": "Second/Inner", "peer": "Second/Inner"}]},
        {"name": "Second", "active": false, "children": [{"name": "Inner", "components": [{"type": "Probe"}]}]}
      ]})");
    loader.LoadScene("Main", engine);
    EXPECT_EQ(loader.SceneName(), "Main");
    SceneObject* first = engine.SceneRoot().FindChild("First");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveInHierarchy());
    SceneObject* inner = engine.SceneRoot().FindChild("Second/Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(inner->ActiveInHierarchy());
    EXPECT_EQ(first->GetComponent<Probe>()->other.Get(), inner);
    // Inner's probe never wakes, but it has to exist and be linked before First does.
    EXPECT_TRUE(first->GetComponent<Probe>()->peerAtAwake);
    EXPECT_EQ(inner->GetComponent<Probe>()->countAtAwake, -1);  // never woke: its parent is inactive
    EXPECT_TRUE(old);  // goes at the end of the frame
    engine.StepFixed();
    EXPECT_FALSE(old);

    // A scene that cannot be read leaves the current one alone.
    EXPECT_THROW(loader.LoadScene("Nope", engine), LoadError);
    // The failed load threw before it touched the scene, so First survives and the scene name
    // below stays the old one.
    EXPECT_NE(engine.SceneRoot().FindChild("First"), nullptr);
    EXPECT_EQ(loader.SceneName(), "Main");
}

TEST_F(LoaderTest, AScreensSpritesAreThoseItsFilesNameWithTheirNumberedSiblings) {
    // fx_dot begins with the same letter as f0 to f2 but has no number after it, so it must not
    // count as a sibling of f1.
    for (const char* sprite : {"panel", "button_pressed", "f0", "f1", "f2", "fx_dot", "unused"})
        folder.WriteSvg(std::string("atlases/ui/") + sprite + ".svg", 4, 4);
    for (const char* sprite : {"n_dice0", "n_dice1", "n_frontdice1", "n_frontdice6", "s_dice0"})
        folder.WriteSvg(std::string("atlases/dice/") + sprite + ".svg", 4, 4);
    // Sprite and Button are not registered in this fixture, so the sprites have to be gathered
    // from the JSON without building components. Gone has no file, which must not stop the rest.
    // The label repeats the panel's own template name, and the walk still has to end with each
    // sprite listed once.
    folder.Write("templates/Panel.json", R"({"name": "Panel",
        "components": [{"type": "Sprite", "atlas": "ui", "spriteName": "panel"}, {"type": "Button", "pressed": "button_pressed"}],
        "children": [
          {"name": "Digit", "components": [{"type": "Sprite", "atlas": "ui", "spriteName": "f1"}]},
          {"name": "Spawner", "components": [{"type": "Probe", "spawn": "Die", "label": "Panel"}]},
          {"name": "Broken", "components": [{"type": "Probe", "spawn": "Gone"}]}
        ]})");
    folder.Write("templates/Die.json",
                 R"({"name": "Die", "components": [{"type": "Sprite", "atlas": "dice", "spriteName": "n_frontdice6"}]})");
    folder.Write("scenes/Main.json", R"({"name": "Main", "objects": [
        {"name": "Back", "components": [{"type": "Sprite", "atlas": "ui", "spriteName": "button"}]},
        {"name": "Screens", "components": [{"type": "Probe", "spawn": "Panel"}]}]})");
    // Sorts, so the order of the result does not matter, but keeps duplicates, so a sprite
    // reported twice fails the comparison.
    const auto names = [](std::vector<SpritePath> sprites) {
        std::vector<std::string> out;
        for (const SpritePath& s : sprites) out.push_back(s.atlas + "/" + s.sprite);
        std::sort(out.begin(), out.end());
        return out;
    };
    // The digit comes with its siblings and the die's face (from the template the panel names)
    // with the die's other pictures of its look; a picture named by no file (ui/unused, the
    // other look's dice/s_dice0, the scene's own ui/button) is not the template's.
    const std::vector<std::string> panel{"dice/n_dice0", "dice/n_dice1", "dice/n_frontdice1", "dice/n_frontdice6",
                                         "ui/button_pressed", "ui/f0", "ui/f1", "ui/f2", "ui/panel"};
    EXPECT_EQ(names(loader.TemplateSprites("Panel")), panel);
    // A scene's own, not those of the screens it names.
    EXPECT_EQ(names(loader.SceneSprites("Main")), std::vector<std::string>{"ui/button"});
    // Unlike LoadScene, these two calls answer a missing file or a path that climbs out of the
    // folder with an empty list and not with an exception.
    EXPECT_TRUE(loader.TemplateSprites("Gone").empty());
    EXPECT_TRUE(loader.SceneSprites("../Main").empty());
}

TEST_F(LoaderTest, EveryFaultNamesTheFileTheObjectAndTheName) {
    // Valid JSON with an unregistered type, for the case below in which the fault sits in a
    // template that another one names.
    folder.Write("templates/Bad.json", R"({"name": "Bad", "components": [{"type": "Ghost"}]})");
    struct Case {
        std::string what;
        std::string json;
        std::vector<std::string> expected;  // besides the file name
    };
    // 9999999999 is a whole number but lies above 2147483647, the most a 32-bit int holds. The
    // case with Pong has an empty target, which stands for the template's root; the root has a
    // Probe, so the lookup gets as far as the handler's name. When a named template is itself
    // broken, the message nests: the file being loaded comes first, then the broken one with its
    // own object and fault.
    const std::vector<Case> cases = {
        {"unknown component type", R"({"name": "R", "children": [{"name": "Kid", "components": [{"type": "Nope"}]}]})",
         {"R/Kid", "unknown component type 'Nope'"}},
        {"unknown field", R"({"name": "R", "components": [{"type": "Probe", "cuont": 1}]})",
         {"R: Probe: unknown field 'cuont'"}},
        {"read-only field", R"({"name": "R", "components": [{"type": "Probe", "pings": 1}]})", {"Probe.pings"}},
        {"unknown key on an object", R"({"name": "R", "chlidren": []})", {"R: unknown key 'chlidren'"}},
        {"object without a name", R"({"name": "R", "children": [{"active": true}]})", {"R: ", "\"name\""}},
        {"bad field value", R"({"name": "R", "components": [{"type": "Probe", "count": "three"}]})",
         {"R: Probe.count: expected a whole number"}},
        {"number out of range", R"({"name": "R", "components": [{"type": "Probe", "count": 9999999999}]})",
         {"Probe.count", "out of range"}},
        {"bad colour", R"({"name": "R", "components": [{"type": "Probe", "tint": "red"}]})", {"Probe.tint", "bad colour"}},
        {"bad position", R"({"name": "R", "position": [1]})", {"R: position"}},
        {"bad enabled flag", R"({"name": "R", "components": [{"type": "Probe", "enabled": 1}]})", {"Probe.enabled"}},
        {"unknown handler", R"({"name": "R", "components": [{"type": "Probe",
            "onPing": [{"target": "", "component": "Probe", "handler": "Pong"}]}]})",
         {"Probe.onPing", "unknown handler 'Pong'"}},
        {"handler on a missing component", R"({"name": "R", "children": [{"name": "K"}], "components": [{"type": "Probe",
            "onPing": [{"target": "K", "component": "Probe", "handler": "Ping"}]}]})",
         {"Probe.onPing", "'K' has no Probe"}},
        {"unknown sprite", R"({"name": "R", "components": [{"type": "Pic", "atlas": "ui", "spriteName": "nothing"}]})",
         {"R: Pic: unknown sprite 'nothing' in atlas 'ui'"}},
        {"unknown atlas", R"({"name": "R", "components": [{"type": "Pic", "atlas": "nope", "spriteName": "button"}]})",
         {"unknown atlas 'nope'"}},
        {"object path that does not exist", R"({"name": "R", "components": [{"type": "Probe", "other": "A/Missing"}]})",
         {"Probe.other", "no object at path 'A/Missing'"}},
        {"component reference to an object without it", R"({"name": "R", "children": [{"name": "K"}],
            "components": [{"type": "Probe", "peer": "K"}]})",
         {"Probe.peer", "'K' has no Probe"}},
        {"bad resource path", R"({"name": "R", "components": [{"type": "Probe", "sound": "../sounds/click"}]})",
         {"Probe.sound", "refused", "'..' segment"}},
        {"unknown clip", R"({"name": "R", "components": [{"type": "Probe", "sound": "boom"}]})",
         {"Probe.sound", "unknown sound clip 'boom'"}},
        {"missing template", R"({"name": "R", "components": [{"type": "Probe", "spawn": "Nowhere"}]})",
         {"Probe.spawn", "missing template 'Nowhere'"}},
        {"bad template name", R"({"name": "R", "components": [{"type": "Probe", "spawn": "/etc/x"}]})",
         {"Probe.spawn", "absolute"}},
        {"broken template named by the file", R"({"name": "R", "components": [{"type": "Probe", "spawn": "Bad"}]})",
         {"Probe.spawn", "templates/Bad.json: Bad: unknown component type 'Ghost'"}},
        {"type only code can make", R"({"name": "R", "components": [{"type": "Abstractish"}]})",
         {"'Abstractish' cannot be created"}},
        {"not JSON", R"({"name": "R", )", {"not valid JSON"}},
    };
    Log::SetEchoToStderr(false);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        // The index gives each case a file of its own, so the loader cannot answer with one it
        // read earlier.
        const std::string name = "Case" + std::to_string(i);
        try {
            Build(name, c.json);
            // Records the failure without leaving the test, so the remaining cases still run and
            // the echo is switched back on after the loop.
            ADD_FAILURE() << "loaded without an error";
        } catch (const LoadError& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the message opens with the file's path.
            EXPECT_EQ(message.rfind("templates/" + name + ".json: ", 0), 0u) << message;
            for (auto& part : c.expected) EXPECT_NE(message.find(part), std::string::npos) << message;
        }
    }
    Log::SetEchoToStderr(true);
    // Nothing half built is left behind.
    engine.StepFixed();
    // Read after a step, because destroyed objects go only at the end of a frame.
    EXPECT_TRUE(engine.SceneRoot().Children().empty());
}

TEST_F(LoaderTest, SceneFaultsNameTheSceneFile) {
    struct Case {
        std::string json;
        std::string expected;
    };
    // An empty path finds nothing in a scene, while in a template it stands for the root object.
    // With "objectz" the needed array is absent as well, but the unknown key is the fault that
    // gets reported.
    const Case cases[] = {
        {R"({"name": "S", "objects": [{"name": "Top", "components": [{"type": "Nope"}]}]})",
         "scenes/S.json: Top: unknown component type 'Nope'"},
        {R"({"name": "S", "objects": [{"name": "Top", "components": [{"type": "Probe", "other": ""}]}]})",
         "scenes/S.json: Top: Probe.other: no object at path ''"},
        {R"({"name": "S", "objectz": []})", "scenes/S.json: unknown key 'objectz'"},
        {R"({"name": "S"})", "scenes/S.json: a scene needs an \"objects\" array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        folder.Write("scenes/S.json", c.json);
        TemplateLoader fresh(db, registry);  // files are cached per loader
        try {
            fresh.LoadScene("S", engine);
            ADD_FAILURE() << "loaded without an error";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    // Here there is no file at all, and the error still has to name the path that was looked for.
    try {
        loader.LoadScene("Missing", engine);
        ADD_FAILURE() << "loaded without an error";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("scenes/Missing.json"), std::string::npos) << e.what();
    }
}

TEST_F(LoaderTest, ALoadErrorInAGameCallbackIsKeptForTheFrontEnd) {
    SceneObject& root = Build("Spawner", R"({"name": "Spawner", "components": [{"type": "Probe", "spawn": "Child"}]})");
    // The load above succeeded, so no error is kept yet; what is found later must come from the
    // failing call.
    EXPECT_FALSE(loader.FatalError());
    folder.Write("templates/Late.json", R"({"name": "Late", "components": [{"type": "Ghost"}]})");
    // No assertion that could return early stands between the two switches, so the echo does not
    // stay off after a failed check.
    Log::SetEchoToStderr(false);
    // The engine only logs what escapes a callback; the loader remembers it.
    Engine::Guard(nullptr, "test", [&] { loader.Instantiate("Late", root); });
    Log::SetEchoToStderr(true);
    ASSERT_TRUE(loader.FatalError());
    // Guard kept the exception from reaching the test, so the message is read from the loader,
    // complete with file, object and type.
    EXPECT_NE(loader.FatalError()->find("templates/Late.json: Late: unknown component type 'Ghost'"), std::string::npos);
}

}  // namespace
}  // namespace bv
