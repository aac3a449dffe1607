#pragma once
#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace bv {

/// A typed report from one component to the components that listen for it: the listener
/// connects one of its own member functions, signal.Connect<&GameLayer::OnRollEnded>(*this),
/// usually when it starts. Emit calls the listeners at once, in the order they connected, so
/// a report lands in the very frame and step it is made in.
///
/// As with every other call the engine makes, a listener that is waiting to be destroyed is
/// not called; one that has gone is dropped.
template <class... Args>
class Signal {
public:
    template <auto Fn, class C>
    void Connect(C& listener) {
        static_assert(std::is_base_of_v<Component, C>, "listeners are components");
        slots_.push_back({Ref<Component>(listener), [](Component& c, Args... args) { (static_cast<C&>(c).*Fn)(args...); }});
    }

    void Emit(Args... args) {
        // A listener may connect others while this runs; they hear the next report.
        const std::size_t count = slots_.size();
        bool gone = false;
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = slots_[i].listener.Get();
            if (!c) {
                gone = true;
                continue;
            }
            if (!c->PendingDestroy()) slots_[i].call(*c, args...);
        }
        if (gone) std::erase_if(slots_, [](const Slot& s) { return !s.listener; });
    }

private:
    struct Slot {
        Ref<Component> listener;
        void (*call)(Component&, Args...);
    };
    std::vector<Slot> slots_;
};

}  // namespace bv
