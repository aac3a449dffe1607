#pragma once
#include "engine/scene/Engine.h"
#include "engine/scene/Handle.h"

namespace bv {

/// The current scene's T, looked up on first use and kept in `cache` while it lives (a dead
/// one is looked up again). Null without a current engine or without a T in it.
template <class T>
T* SceneInstance(Ref<T>& cache) {
    if (!cache)
        if (Engine* engine = Engine::TryCurrent()) cache = engine->FindComponent<T>();
    return cache.Get();
}

}  // namespace bv
