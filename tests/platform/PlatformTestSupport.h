#pragma once
// Shared set-up of the stand-in tests: an engine with input, a user database in a fresh
// temporary folder (removed again) and the event log beside it.
#include <cstddef>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/store/Database.h"
#include "engine/ui/Input.h"
#include "platform/EventLog.h"
#include "support/TempFolder.h"

namespace bv::test {

struct StandInWorld {
    TempFolder folder{"platform"};
    Engine engine;
    Input input{engine};
    Database db{folder.Root() / "data" / "brimvault.db"};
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
};

}  // namespace bv::test
