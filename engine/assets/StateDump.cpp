/*
 * Writes live objects and components out as JSON, each field through the dump function its type
 * declares. Children and DumpTree call each other to go down the hierarchy, while DumpState visits
 * the live objects for their components and then adds the two root trees.
 */
#include "engine/assets/StateDump.h"

#include "engine/core/Json.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace bv {

Json DumpField(const FieldInfo& field, const Component& c) {
    Json value;
    if (field.dump) field.dump(c, value);
    return value;
}

Json DumpFields(const Component& c) {
    Json fields = Json::object();
    // A field without a dump function gets no key here, where DumpField would give null for it.
    for (const FieldInfo& f : c.Type().fields)
        if (f.dump) fields[f.name] = DumpField(f, c);
    return fields;
}

namespace {
Json Children(const SceneObject& o) {
    Json children = Json::array();
    for (auto& child : o.Children())
        if (!child->PendingDestroy()) children.push_back(DumpTree(*child));
    return children;
}

Json Position(const SceneObject& o) {
    Json position;
    FieldTraits<Vec3>::Dump(o.localPosition, position);
    return position;
}
}  // namespace

Json DumpTree(const SceneObject& o) {
    return Json{{"name", o.name}, {"active", o.ActiveSelf()}, {"position", Position(o)}, {"children", Children(o)}};
}

Json DumpState(Engine& engine, const std::string& sceneName) {
    Json state = Json::object();
    engine.VisitLive([&](SceneObject& o) {
        for (auto& c : o.Components()) {
            const TypeInfo& type = c->Type();
            // The first live component of a type takes the key; later ones of that type are passed
            // over.
            if (!type.singleInstance || !c->IsLive() || state.contains(type.name)) continue;
            state[type.name] = DumpFields(*c);
        }
        return true;
    });
    // Written out by hand, not through DumpTree, so that the root bears the scene's name.
    state["tree"] = Json{{"name", sceneName},
                         {"active", true},
                         {"position", Position(engine.SceneRoot())},
                         {"children", Children(engine.SceneRoot())}};
    state["overlays"] = Children(engine.PersistentRoot());
    return state;
}

}  // namespace bv
