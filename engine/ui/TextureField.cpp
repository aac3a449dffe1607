/*
 * Loads a texture field from the path in its JSON, and dumps it as the texture's name.
 */
#include "engine/ui/TextureField.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Json.h"

namespace bv {

void FieldTraits<TexturePtr>::Load(TexturePtr& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) throw LoadError("expected a texture path, found " + JsonKindName(j));
    const std::string path = j.get<std::string>();
    TexturePtr t = ctx.Assets().LoadTexture(path);
    if (!t) throw LoadError("unknown texture '" + path + "' (no Resources/" + path + ".svg or .png)");
    // Replaced only after a successful load, so a path that throws leaves the earlier texture in
    // place.
    v = std::move(t);
}

void FieldTraits<TexturePtr>::Dump(const TexturePtr& v, Json& out) { out = v ? Json(v->Name()) : Json(nullptr); }

}  // namespace bv
