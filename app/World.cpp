/*
 * Builds a world by turning one WorldSetup into members made in dependency order: assets, template
 * loader, renderer, store, then the links to sound and services, and last an engine. Where the
 * setup hands in its own asset database or store, that one is used and none is opened here. The
 * engine part can be replaced many times through NewEngine, while the rest stays for the world's
 * life and is handed to each new engine.
 */
#include "app/World.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Random.h"
#include "engine/mixer/AudioSystem.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/store/Database.h"
#include "engine/store/KeyValueStore.h"
#include "engine/types/EngineTypes.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiDrawer.h"
#include "game/GameTypes.h"
#include "platform/local/HapticsCounter.h"

namespace bv {

const ComponentRegistry& GameComponents() {
    // Built on the first call and shared by every world after it, so the reference stays good for
    // each loader that is given it.
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        RegisterEngineTypes(r);
        RegisterGameTypes(r);
        // The stand-ins' haptics counts, shown in the state dump.
        r.Register<HapticsCounter>();
        return r;
    }();
    return registry;
}

namespace {

std::unique_ptr<AssetDatabase> OpenAssets(const WorldSetup& setup) {
    if (setup.assetDatabase || setup.assets.empty()) return nullptr;
    return std::make_unique<AssetDatabase>(setup.assets);
}

// Runs inside the constructor's initializer list, so the database has its sound, font and decoding
// mode before the loader is made from it. Null passes through, for a world without assets.
AssetDatabase* ReadyAssets(AssetDatabase* assets, const WorldSetup& setup) {
    if (!assets) return nullptr;
    assets->AttachAudio(setup.audio);
    if (setup.fontFile) assets->UseFontFile(*setup.fontFile);
    switch (setup.assetUse) {
        case WorldSetup::Assets::AsNeeded:
        case WorldSetup::Assets::Shown: break;
        case WorldSetup::Assets::ShownNowAndThen: assets->DecodeWhenAsked(); break;
        case WorldSetup::Assets::Undrawn:
            assets->KeepTextures();
            assets->SkipPixels();
            break;
    }
    return assets;
}

std::unique_ptr<Renderer> MakeOutput(const WorldSetup& setup) {
    switch (setup.output) {
        case WorldSetup::Output::None: break;
        case WorldSetup::Output::Offscreen: return CreateOffscreenRenderer(setup.screen.w, setup.screen.h);
        case WorldSetup::Output::Window: {
            auto window = CreateWindowRenderer("Brimvault", setup.screen.w, setup.screen.h);
            // As F11 would: the window keeps its size to come back to, with or without a
            // window manager.
            if (setup.fullscreen) window->SetFullscreen(true);
            return window;
        }
    }
    // Reached only for None, which still needs a renderer that knows the screen size.
    return std::make_unique<NullRenderer>(setup.screen);
}

}  // namespace

World::Links::Links(const WorldSetup& setup) : audio(setup.audio) { Platform::Install(setup.services); }

// Members go in reverse order, so the engine, input and drawer are already gone when this runs.
World::Links::~Links() {
    if (audio) audio->Detach();
    Platform::Install({});
}

// The initializers follow the order of the members in the class, and later ones read earlier ones:
// loader_ needs assets_, and ownStore_ needs db_.
World::World(const WorldSetup& setup)
    : setup_(setup),
      ownAssets_(OpenAssets(setup)),
      assets_(ReadyAssets(setup.assetDatabase ? setup.assetDatabase : ownAssets_.get(), setup)),
      loader_(assets_ ? std::make_unique<TemplateLoader>(*assets_, GameComponents()) : nullptr),
      renderer_(MakeOutput(setup)),
      db_(setup.store || setup.storeFile.empty() ? nullptr : std::make_unique<Database>(setup.storeFile)),
      ownStore_(db_ ? std::make_unique<KeyValueStore>(*db_) : nullptr),
      store_(setup.store ? setup.store : ownStore_.get()),
      links_(setup) {
    // Seeded once, before the first engine; a later NewEngine carries on the same random sequence.
    if (setup.seed) Random::Seed(*setup.seed);
    if (setup.output != WorldSetup::Output::None) drawn_ = static_cast<SdlRenderer*>(renderer_.get());
    NewEngine();
}

World::~World() { EndEngine(); }

// The drawer and input were made from the engine, so they go before it. Calling this twice does no
// harm, as resetting an empty pointer does nothing.
void World::EndEngine() {
    drawer_.reset();
    input_.reset();
    engine_.reset();
}

Engine& World::NewEngine() {
    EndEngine();
    engine_ = std::make_unique<Engine>();
    // The services are filled in before the input and drawer are made on this engine.
    engine_->services.assets = assets_;
    engine_->services.renderer = renderer_.get();
    engine_->services.store = store_;
    if (setup_.audio) setup_.audio->Attach(*engine_);
    if (setup_.input) input_ = std::make_unique<Input>(*engine_);
    if (drawn_ && setup_.draw != WorldSetup::Draw::Never) {
        drawer_ = std::make_unique<UiDrawer>(*engine_, *drawn_);
        drawer_->SetOnDemand(setup_.draw == WorldSetup::Draw::OnDemand);
    }
    return *engine_;
}

// Needs a setup with assets, since loader_ is null without them, and a live engine: after
// EndEngine, call NewEngine first.
void World::LoadScene(const std::string& name) { loader_->LoadScene(name, *engine_); }

void World::Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->StepFixed();
}

}  // namespace bv
