/*
 * Turns a JSON entry of object path, component type and handler name into a weak reference plus a
 * name, and runs it later. Load looks all three up, so a misspelt name fails with a LoadError
 * while the file is read and not when the event fires. Firing goes through the component by name,
 * or through the function pointer when one is set.
 */
#include "engine/scene/EventDelegate.h"

#include "engine/core/Json.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace bv {

bool EventDelegate::Fire() const {
    Component* c = target.Get();
    if (!c) return false;
    if (!call) return c->CallHandler(handler);
    if (c->PendingDestroy()) return false;
    Engine::Guard(c, "handler", [&] { call(*c); });
    return true;
}

void FireAll(const std::vector<EventDelegate>& list) {
    // A handler may change the list's owner; walk a copy.
    auto copy = list;
    for (auto& d : copy) d.Fire();
}

void FieldTraits<EventDelegate>::Load(EventDelegate& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) throw LoadError("expected {\"target\", \"component\", \"handler\"}, found " + JsonKindName(j));
    // contains is asked first, since operator[] on a const Json must not be given a missing key.
    for (const char* key : {"target", "component", "handler"})
        if (!j.contains(key) || !j[key].is_string()) throw LoadError(std::string("handler entry needs a string \"") + key + "\"");
    SceneObject& o = ctx.ResolveObject(j["target"].get<std::string>());
    const std::string type = j["component"].get<std::string>();
    const std::string handler = j["handler"].get<std::string>();
    // Type names must match exactly, and the first match is taken.
    for (auto& c : o.Components()) {
        if (c->Type().name != type) continue;
        if (!c->Type().FindHandler(handler))
            throw LoadError("unknown handler '" + handler + "' of " + type);
        v.target = c.get();
        v.handler = handler;
        return;
    }
    throw LoadError("object '" + j["target"].get<std::string>() + "' has no " + type);
}

void FieldTraits<EventDelegate>::Dump(const EventDelegate& v, Json& out) {
    Component* c = v.target.Get();
    if (!c) {
        out = nullptr;
        return;
    }
    out = Json{{"target", c->Object().name}, {"component", c->Type().name}, {"handler", v.handler}};
}

}  // namespace bv
