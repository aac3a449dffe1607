// One fuzzed file, built both as a template (out of sight, as the loader checks one) and as a
// scene, against a copy of the game's assets with every engine and game component type.
#include <cstddef>
#include <cstdint>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/types/EngineTypes.h"
#include "fuzz/FuzzFolder.h"
#include "game/GameTypes.h"
#include "platform/local/HapticsCounter.h"

namespace {

struct World {
    bv::fuzz::FuzzFolder folder{"templates"};
    bv::ComponentRegistry registry;
    World() {
        folder.CopyAssets();
        bv::RegisterEngineTypes(registry);
        bv::RegisterGameTypes(registry);
        registry.Register<bv::HapticsCounter>();
        bv::Log::SetEchoToStderr(false);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    world.folder.Write("assets/templates/Fuzz.json", data, size);
    world.folder.Write("assets/scenes/Fuzz.json", data, size);
    bv::AssetDatabase assets(world.folder.Root() / "assets");
    bv::Engine engine;
    engine.services.assets = &assets;
    bv::TemplateLoader loader(assets, world.registry);
    try {
        loader.CheckTemplate("Fuzz", engine);
    } catch (const bv::LoadError&) {
    }
    try {
        loader.LoadScene("Fuzz", engine);
    } catch (const bv::LoadError&) {
    }
    return 0;
}
