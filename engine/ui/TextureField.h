#pragma once
#include "engine/assets/Texture.h"
#include "engine/scene/Reflection.h"

namespace bv {

/// Texture fields are written in data files as a resource path below Resources, without
/// extension ("Maps/map01"), or null for none. A path that names no texture is a load error.
template <>
struct FieldTraits<TexturePtr> {
    static void Load(TexturePtr& v, const Json& j, LoadContext& ctx);
    static Json Dump(const TexturePtr& v) { return v ? Json(v->Name()) : Json(nullptr); }
};

}  // namespace bv
