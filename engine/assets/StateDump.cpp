/*
 * Reads the live object tree into JSON. DumpTree and Children call each other to walk downwards,
 * while DumpState adds the fields of single-instance components and runs Children over the scene
 * root and the persistent root. Nothing here changes the objects it visits.
 */
#include "engine/assets/StateDump.h"

#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace bv {

Json DumpFields(const Component& c) {
    Json fields = Json::object();
    // A field declared without a dump function is left out, not written as null.
    for (const FieldInfo& f : c.Type().fields)
        if (f.dump) fields[f.name] = f.dump(c);
    return fields;
}

namespace {
Json Children(const SceneObject& o) {
    Json children = Json::array();
    for (auto& child : o.Children())
        if (!child->PendingDestroy()) children.push_back(DumpTree(*child));
    return children;
}
}  // namespace

Json DumpTree(const SceneObject& o) {
    return Json{{"name", o.name},
                {"active", o.ActiveSelf()},
                {"position", FieldTraits<Vec3>::Dump(o.localPosition)},
                {"children", Children(o)}};
}

Json DumpState(Engine& engine, const std::string& sceneName) {
    Json state = Json::object();
    engine.VisitLive([&](SceneObject& o) {
        for (auto& c : o.Components()) {
            const TypeInfo& type = c->Type();
            // The first live instance visited supplies the entry; a later one of the same type is
            // skipped because its key is already there.
            if (!type.singleInstance || !c->IsLive() || state.contains(type.name)) continue;
            state[type.name] = DumpFields(*c);
        }
        return true;
    });
    state["tree"] = Json{{"name", sceneName},
                         {"active", true},
                         {"position", FieldTraits<Vec3>::Dump(engine.SceneRoot().localPosition)},
                         {"children", Children(engine.SceneRoot())}};
    state["overlays"] = Children(engine.PersistentRoot());
    return state;
}

}  // namespace bv
