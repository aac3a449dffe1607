#pragma once
#include <functional>
#include <vector>

#include "engine/assets/PicturePaths.h"
#include "engine/render/CanvasLayout.h"
#include "engine/render/DrawQuad.h"
#include "engine/ui/Transform2D.h"

namespace bv {

class AssetDatabase;
class Button;
class Engine;
class SceneObject;

/// Draw order of the UI, which is also the order in which the pointer looks for its target
/// (the last one drawn is on top): the scene's objects, then the persistent ones (overlays
/// above everything); a parent before its children; siblings by their widget's depth, lower
/// first, keeping tree order for equal depths. Inactive objects and objects waiting for
/// destruction are skipped with their subtrees.
void VisitInDrawOrder(Engine& engine, const std::function<void(SceneObject&, const Transform2D&)>& fn);

/// The frame's quads, in draw order, with the focus ring (when it shows) last.
void CollectDrawList(Engine& engine, const CanvasLayout& layout, AssetDatabase* assets, std::vector<DrawQuad>& out);

/// Has every picture that the shown sprites name decoded now, all at once on the picture
/// workers (ahead of other decodes waiting), so that the first frame of a screen only draws.
void DecodeShownSprites(Engine& engine, AssetDatabase& assets);

/// The pictures that the sprites under `root` name, shown or not yet (inactive objects too).
std::vector<SpritePath> SpritesUnder(const SceneObject& root);

/// The pointer's target at a canvas point: the topmost object whose live widget contains the
/// point and which has a live button (`button` set) or a widget that blocks the pointer
/// (`button` null). Both null when nothing takes the point.
struct PointerHit {
    SceneObject* object = nullptr;
    Button* button = nullptr;
};
PointerHit HitTest(Engine& engine, Vec2 canvasPoint);

/// The sibling sort key: the depth of the object's first widget (0 without one).
int DrawDepth(const SceneObject& o);

}  // namespace bv
