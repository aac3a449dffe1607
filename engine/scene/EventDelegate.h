#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Reflection.h"

namespace bv {

/// A call of a handler on a component: wired in a data file by name, as
/// {"target": "object/path", "component": "TypeName", "handler": "Name"}, or in code by the
/// member function itself, EventDelegate::To<&GameLayer::CompleteShowPopupGameOver>(layer).
struct EventDelegate {
    Ref<Component> target;
    /// The declared handler a data file names; empty for one wired in code.
    std::string handler;
    /// The member function one wired in code runs.
    void (*call)(Component&) = nullptr;

    template <auto Fn, class C>
    static EventDelegate To(C& target) {
        using D = typename detail::MemberClass<Fn>::type;
        static_assert(std::is_base_of_v<D, C>, "a member function of the target");
        EventDelegate d;
        d.target = &target;
        d.call = [](Component& c) { (static_cast<D&>(c).*Fn)(); };
        return d;
    }

    /// Runs the handler, as every engine call, not on a target about to go; false when the
    /// target has gone or is going.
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
