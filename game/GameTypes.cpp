#include "game/GameTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/flow/FadeController.h"
#include "game/flow/GameManager.h"
#include "game/services/InitManager.h"
#include "game/services/LogManager.h"
#include "game/services/ScreenManager.h"
#include "game/services/SoundManager.h"
#include "platform/local/HapticsCounter.h"

namespace bv {

// One line per type, grouped by folder.
void RegisterGameTypes(ComponentRegistry& registry) {
    // flow
    registry.Register<FadeController>();
    registry.Register<GameManager>();
    // services
    registry.Register<InitManager>();
    registry.Register<LogManager>();
    registry.Register<ScreenManager>();
    registry.Register<SoundManager>();
    // platform stand-ins shown in the state dump
    registry.Register<HapticsCounter>();
}

}  // namespace bv
