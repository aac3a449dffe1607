/*
 * Resolves where the assets and the font come from and starts the game one of two ways: headless,
 * where the session lives here and is stepped until done, or shown, where RunShown takes ownership
 * of it.
 */
#include "app/App.h"

#include <memory>

#include "app/AssetFolder.h"
#include "app/FrameLoop.h"
#include "app/GameSession.h"

#ifndef BV_INSTALLED_ASSETS
#define BV_INSTALLED_ASSETS "../share/brimvault/assets"
#endif

namespace bv {

std::filesystem::path AssetFolderOf(const Options& options) {
    return FindAssetFolder(options.assetsDir, ExecutableFolder(), BV_INSTALLED_ASSETS);
}

std::optional<std::filesystem::path> BuiltFontFile() {
#ifdef BV_SYSTEM_FONT
    return std::filesystem::path(BV_SYSTEM_FONT);
#else
    return std::nullopt;
#endif
}

namespace {

/// The headless loop: one step after the other, as fast as they run, without a wall clock.
int RunHeadless(GameSession& session) {
    while (!session.Done()) session.StepFixed();
    return session.Finish();
}

}  // namespace

int RunGame(const Options& options, std::vector<ScriptCommand> script) {
    if (options.headless) {
        GameSession session(options, std::move(script));
        return RunHeadless(session);
    }
    // PrepareShown takes its options by mutable reference, hence the copy. It must run before the
    // session is built from them.
    Options shown = options;
    PrepareShown(shown);
    return RunShown(std::make_unique<GameSession>(shown, std::move(script)));
}

}  // namespace bv
