#pragma once
// Shared set-up of the stand-in tests: a world of bare objects with input, its user database in
// a fresh temporary folder (removed again) and the event log beside it. Each test installs the
// stand-ins it tries.
#include <cstddef>
#include <filesystem>
#include <string>

#include "app/World.h"
#include "engine/scene/Engine.h"
#include "engine/store/Database.h"
#include "engine/ui/Input.h"
#include "platform/EventLog.h"
#include "support/TempFolder.h"

namespace bv::test {

struct StandInWorld {
    TempFolder folder{"platform"};
    World world{Setup(folder.Root())};
    Engine& engine = world.GetEngine();
    Input& input = *world.GetInput();
    Database& db = *world.Db();
    EventLog events{folder.Root() / "data" / "events.db"};

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.StepFixed();
    }
    /// Presses an object's button through the pointer, as a finger does: down in the next
    /// frame, up (the click) in the one after.
    bool Tap(const std::string& name) {
        SceneObject* o = engine.Find(name);
        if (!o || !input.PressButton(*o)) return false;
        Frames(2);
        return true;
    }
    std::size_t Count(const std::string& service, const std::string& call) {
        return events.Find(service, call).size();
    }

private:
    static WorldSetup Setup(const std::filesystem::path& root) {
        WorldSetup setup;
        setup.storeFile = root / "data" / "brimvault.db";
        setup.input = true;
        return setup;
    }
};

}  // namespace bv::test
