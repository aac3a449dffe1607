#pragma once
// The game's world put together in one place, in the order its parts need each other: the
// asset folder, the component types, the saved keys, what it draws on, the outside services,
// the engine, and the input and draw pass on top. The game, the balance tool, the benchmarks,
// the fuzzers and the tests each say only what they replace.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Rect.h"
#include "platform/Platform.h"

namespace bv {

class AssetDatabase;
class AudioSystem;
class ComponentRegistry;
class Database;
class Engine;
class Input;
class KeyValueStore;
class Renderer;
class SdlRenderer;
class TemplateLoader;
class UiDrawer;

/// Every engine and game component type and the stand-ins' haptics counter, registered once
/// for the process.
const ComponentRegistry& GameComponents();

struct WorldSetup {
    /// The asset folder; empty for a world of bare objects (no assets, no templates)...
    std::filesystem::path assets;
    /// ...or a database of it that the caller opened and keeps for longer than the world (the
    /// game's, which checks the pictures beside the boot screen).
    AssetDatabase* assetDatabase = nullptr;
    /// How the assets are readied.
    enum class Assets {
        /// Each read when first asked for.
        AsNeeded,
        /// For a game that shows itself (which checks every picture and has the clips read
        /// ahead once its first frame shows): pictures are decoded as the screens that show
        /// them are about to come.
        Shown,
        /// For a game drawn now and then (headless, for its screenshots): as Shown, but each
        /// picture decoded when first asked for, none ahead.
        ShownNowAndThen,
        /// Never drawn, on one engine after another: pictures only sized, never decoded, and
        /// kept across engines.
        Undrawn,
    } assetUse = Assets::AsNeeded;
    /// The labels' font from outside the asset folder (a build that uses the system's shared
    /// copy); none: the folder's own.
    std::optional<std::filesystem::path> fontFile;

    /// What the world draws on.
    enum class Output {
        /// Nothing: only the size is known.
        None,
        /// Pixels in memory, drawn in software.
        Offscreen,
        /// A window on the desktop (`screen` is its size).
        Window,
    } output = Output::None;
    PixelSize screen{1080, 1920};
    /// A window that opens covering the screen.
    bool fullscreen = false;
    /// When the draw pass draws (Offscreen and Window only).
    enum class Draw {
        /// No draw pass.
        Never,
        /// At the end of every step.
        EveryStep,
        /// The first frame, then when its owner asks (a loop drawing what its steps came to, a
        /// test measuring a frame).
        OnDemand,
    } draw = Draw::Never;

    /// The saved keys in a database file of the world's own (made when missing)...
    std::filesystem::path storeFile;
    /// ...or in a store the caller keeps (the app's, beside its stand-ins). Neither: no store.
    KeyValueStore* store = nullptr;

    /// The outside services, installed while the world lives: the app's stand-ins or fakes.
    PlatformServices services;
    /// Sound for the assets and the engine; none: silent.
    AudioSystem* audio = nullptr;
    /// Input from the window, and a finger for scripts and tests.
    bool input = false;
    /// The random generator's seed, when the run fixes one.
    std::optional<std::uint32_t> seed;
};

/// One world. Its engine goes first and its services last; the outside services and the sound
/// let go of the engine only once it and every component are gone.
class World {
public:
    explicit World(const WorldSetup& setup);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& GetEngine() { return *engine_; }
    /// A fresh engine with its own input and draw pass; the old one, with every object it
    /// held, is gone before the new one is made (one engine is current at a time).
    Engine& NewEngine();
    /// Ends the engine and every object in it; NewEngine makes the next.
    void EndEngine();
    /// Loads a scene of the asset folder into the engine (throws LoadError).
    void LoadScene(const std::string& name);
    /// `n` steps of 1/60 s.
    void Frames(int n);

    AssetDatabase& Assets() { return *assets_; }
    TemplateLoader& Loader() { return *loader_; }
    /// What the engine draws on (a renderer that draws nothing when the output is None).
    Renderer& Output() { return *renderer_; }
    /// The drawing renderer of an Offscreen or Window output; null for None.
    SdlRenderer* Drawn() { return drawn_; }
    /// The draw pass; null when the setup has none.
    UiDrawer* Drawer() { return drawer_.get(); }
    /// Null when the setup asked for no input.
    Input* GetInput() { return input_.get(); }
    /// The world's own database, when it keeps the saved keys in a file; null otherwise.
    Database* Db() { return db_.get(); }
    KeyValueStore* Store() { return store_; }

private:
    WorldSetup setup_;
    std::unique_ptr<AssetDatabase> ownAssets_;
    AssetDatabase* assets_ = nullptr;
    std::unique_ptr<TemplateLoader> loader_;
    std::unique_ptr<Renderer> renderer_;
    SdlRenderer* drawn_ = nullptr;
    std::unique_ptr<Database> db_;
    std::unique_ptr<KeyValueStore> ownStore_;
    KeyValueStore* store_ = nullptr;
    /// Installs the outside services for as long as the engine may call them, and detaches the
    /// sound from the engine once that is gone: made before the engine, gone after it.
    struct Links {
        AudioSystem* audio = nullptr;
        explicit Links(const WorldSetup& setup);
        Links(const Links&) = delete;
        Links& operator=(const Links&) = delete;
        ~Links();
    } links_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<UiDrawer> drawer_;
};

}  // namespace bv
