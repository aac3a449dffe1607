// One fuzzed file, built both as a template (out of sight, as the loader checks one) and as a
// scene, against a copy of the game's assets with every engine and game component type.
#include <cstddef>
#include <cstdint>

#include "app/World.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzFolder.h"

namespace {

struct Folder {
    bv::fuzz::FuzzFolder folder{"templates"};
    Folder() {
        folder.CopyAssets();
        bv::Log::SetEchoToStderr(false);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Folder copy;
    copy.folder.Write("assets/templates/Fuzz.json", data, size);
    copy.folder.Write("assets/scenes/Fuzz.json", data, size);
    bv::WorldSetup setup;
    setup.assets = copy.folder.Root() / "assets";
    bv::World world(setup);
    try {
        world.Loader().CheckTemplate("Fuzz", world.GetEngine());
    } catch (const bv::LoadError&) {
    }
    try {
        world.LoadScene("Fuzz");
    } catch (const bv::LoadError&) {
    }
    return 0;
}
