#pragma once
#include "engine/assets/Texture.h"
#include "engine/scene/FieldTraits.h"

namespace bv {

/// Texture fields are written in data files as a resource path below Resources, without
/// extension ("Maps/map01"), or null for none. A path that names no texture is a load error.
template <>
struct FieldTraits<TexturePtr> {
    static void Load(TexturePtr& v, const Json& j, LoadContext& ctx);
    static void Dump(const TexturePtr& v, Json& out);
};

}  // namespace bv
