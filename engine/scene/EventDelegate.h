#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Reflection.h"

namespace bv {

/// A call of a declared handler on a component, wired in a data file as
/// {"target": "object/path", "component": "TypeName", "handler": "Name"}.
struct EventDelegate {
    Ref<Component> target;
    std::string handler;

    /// Runs the handler; false when the target has gone.
    bool Fire() const;
};

template <>
struct FieldTraits<EventDelegate> {
    static void Load(EventDelegate& v, const Json& j, LoadContext& ctx);
    static void Dump(const EventDelegate& v, Json& out);
};

/// Runs every delegate of a list, in order.
void FireAll(const std::vector<EventDelegate>& list);

}  // namespace bv
