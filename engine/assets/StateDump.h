#pragma once
#include <string>

#include "engine/core/JsonFwd.h"

namespace bv {

class Component;
class Engine;
class SceneObject;

struct FieldInfo;

/// One declared field of a component as the state dump writes it (null for a field that is
/// not dumped).
Json DumpField(const FieldInfo& field, const Component& c);

/// The declared fields of a component by name, written by the same declarations that
/// templates are read with.
Json DumpFields(const Component& c);

/// One object and everything below it: {"name", "active", "position": [x, y, z], "children"}.
/// Objects waiting to be destroyed are left out.
Json DumpTree(const SceneObject& o);

/// The game's state as one JSON object: a key per live single-instance component type with
/// its fields, "tree" (the scene, under the scene's name) and "overlays" (the objects that
/// live across scenes).
Json DumpState(Engine& engine, const std::string& sceneName);

}  // namespace bv
