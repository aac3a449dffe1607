#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Reflection.h"

namespace bv {

class Component;

/// The component types that data files may name, by type name.
///
/// A type may add a check that runs once its fields are filled from a file, for what one
/// field alone cannot know (a sprite name is only valid with its atlas):
///     void CheckLoaded(LoadContext& ctx) const;   // throws LoadError
class ComponentRegistry {
public:
    using Check = std::function<void(const Component&, LoadContext&)>;

    struct Entry {
        const TypeInfo* type = nullptr;
        Check check;  // may be empty
    };

    template <class T>
    void Register() {
        Check check;
        if constexpr (requires(const T& t, LoadContext& ctx) { t.CheckLoaded(ctx); })
            check = [](const Component& c, LoadContext& ctx) { static_cast<const T&>(c).CheckLoaded(ctx); };
        Add(TypeOf<T>(), std::move(check));
    }
    /// Registering the same type twice is harmless; two different types of one name are a bug.
    void Add(const TypeInfo& type, Check check = {});

    const Entry* Find(std::string_view typeName) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace bv
