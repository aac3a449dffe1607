/*
 * Adds the game's own component types to the caller's registry, one Register call each, and keeps
 * no state. Each type's header is included because its class is the template argument, so a new
 * component needs both an include and a line here.
 */
#include "game/GameTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/combat/BulletDice.h"
#include "game/combat/Dice.h"
#include "game/combat/DiceManager.h"
#include "game/combat/DieMonster.h"
#include "game/combat/ExplosionEffect.h"
#include "game/combat/HitNumbers.h"
#include "game/combat/HpBar.h"
#include "game/combat/HpBarReadout.h"
#include "game/combat/Monster.h"
#include "game/combat/RollFlourish.h"
#include "game/flow/GameManager.h"
#include "game/home/HomeLayer.h"
#include "game/home/ShopPopupLayer.h"
#include "game/home/StockReadout.h"
#include "game/home/TowerProgress.h"
#include "game/play/Confetti.h"
#include "game/play/DiceKindButtons.h"
#include "game/play/GameLayer.h"
#include "game/play/GameOverPanelLayout.h"
#include "game/play/PopupClearance.h"
#include "game/play/RollPrompt.h"
#include "game/services/AceSpriteChanger.h"
#include "game/services/FadeController.h"
#include "game/services/InitManager.h"
#include "game/services/LogManager.h"
#include "game/services/ScreenManager.h"
#include "game/services/SettingsPopupLayer.h"
#include "game/services/SoundManager.h"

namespace bv {

// One line per type, grouped by folder.
void RegisterGameTypes(ComponentRegistry& registry) {
    // combat
    registry.Register<BulletDice>();
    // Separate from BulletDice although a die can carry both: this one tumbles on the pan, the
    // other flies the launched copy.
    registry.Register<Dice>();
    // CombatLinks finds this one by GetComponent on the object the play screen refers to.
    registry.Register<DiceManager>();
    registry.Register<DieMonster>();
    registry.Register<ExplosionEffect>();
    registry.Register<HitNumbers>();
    registry.Register<HpBar>();
    registry.Register<HpBarReadout>();
    // BulletDice::Arrive strikes this component when a launched die lands.
    registry.Register<Monster>();
    registry.Register<RollFlourish>();
    // flow
    registry.Register<GameManager>();
    // home
    registry.Register<HomeLayer>();
    registry.Register<ShopPopupLayer>();
    registry.Register<StockReadout>();
    registry.Register<TowerProgress>();
    // play
    registry.Register<Confetti>();
    registry.Register<DiceKindButtons>();
    // Combat code reaches this one through GameLayer::Instance(), and copes with there being none.
    registry.Register<GameLayer>();
    registry.Register<GameOverPanelLayout>();
    registry.Register<PopupClearance>();
    registry.Register<RollPrompt>();
    // services
    registry.Register<AceSpriteChanger>();
    registry.Register<FadeController>();
    registry.Register<InitManager>();
    registry.Register<LogManager>();
    registry.Register<ScreenManager>();
    registry.Register<SettingsPopupLayer>();
    // BulletDice plays its bomb sound through a static call on this class, not through a component
    // lookup.
    registry.Register<SoundManager>();
}

}  // namespace bv
