/*
 * Turns a local rectangle and a world transform into one quad of the draw list, dropping those
 * with nothing to show. Scale goes into the rectangle, while position and rotation travel
 * separately in the quad.
 */
#include "engine/ui/DrawContext.h"

namespace bv {

void DrawContext::Add(const Transform2D& world, RectF local, const TexturePtr& texture, RectF source, Color color) {
    if (!texture || color.a <= 0.0f || local.w <= 0.0f || local.h <= 0.0f) return;
    DrawQuad q;
    q.texture = texture;
    q.origin = world.position;
    q.rotation = world.rotation;
    q.source = source;
    q.color = {color.r * shade, color.g * shade, color.b * shade, color.a};
    q.rect = {local.x * world.scale.x, local.y * world.scale.y, local.w * world.scale.x, local.h * world.scale.y};
    if (q.rect.w < 0) {
        // Keeps the same span with a positive size: x 20 with width -40 becomes x -20 with width
        // 40.
        q.rect.x += q.rect.w;
        q.rect.w = -q.rect.w;
        q.flipX = true;
    }
    if (q.rect.h < 0) {
        q.rect.y += q.rect.h;
        q.rect.h = -q.rect.h;
        q.flipY = true;
    }
    if (q.rect.w == 0.0f || q.rect.h == 0.0f) return;
    out.push_back(std::move(q));
}

}  // namespace bv
